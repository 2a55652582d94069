/*
 * Timing helpers for the benchmarks: wall-clock or thread CPU time per call, the ratio of two
 * callables, and a one-line result report. Each measure first calls its function once untimed and
 * then takes the median over several runs, so a single slow run does not move the result. TimedRun
 * and the CPU loop repeat a call until at least minSeconds have passed and divide by the number of
 * calls, while PairedRatio times single calls. Report prints one "BENCH name value goal" line per
 * result and flushes it at once.
 */
#include "bench_harness.h"

#include <QDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace zk::bench {

namespace {

// The do-while always makes at least one call, even when minSeconds is 0; for example, 3 calls
// that finish after 0.6 s give 0.2 s per call.
double TimedRun(const std::function<void()>& fn, double minSeconds)
{
    using Clock = std::chrono::steady_clock;
    long calls = 0;
    const auto start = Clock::now();
    double elapsed = 0;
    do {
        fn();
        ++calls;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < minSeconds);
    return elapsed / static_cast<double>(calls);
}

// This is the calling thread's own CPU time, so time spent waiting or in other processes is not
// counted.
double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // For an odd count this is the exact middle value; for an even count it is the upper of the
    // two middle values, so 4 values give index 2.
    return values[values.size() / 2];
}

// ZK_BENCH_VERBOSE=1 shows both sides' median times, for comparing builds.
void ShowSides(const std::vector<double>& ta, const std::vector<double>& tb)
{
    if (std::getenv("ZK_BENCH_VERBOSE"))
        std::fprintf(stderr, "  a %.3f ms, b %.3f ms per call (medians)\n", Median(ta) * 1e3,
                     Median(tb) * 1e3);
}

} // namespace

double SecondsPerCall(const std::function<void()>& fn, double minSeconds, int runs)
{
    fn(); // warm-up: caches, lazy initialisation
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(TimedRun(fn, minSeconds));
    return Median(times);
}

double CpuSecondsPerCall(const std::function<void()>& fn, double minSeconds, int runs)
{
    fn();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        long calls = 0;
        const double start = ThreadCpuSeconds();
        double elapsed = 0;
        do {
            fn();
            ++calls;
            elapsed = ThreadCpuSeconds() - start;
        } while (elapsed < minSeconds);
        times.push_back(elapsed / static_cast<double>(calls));
    }
    return Median(times);
}

double Ratio(const std::function<void()>& a, const std::function<void()>& b, double minSeconds,
             int runs)
{
    // Both sides are warmed before either is timed, and their runs alternate so that drift over
    // time affects both alike.
    a();
    b();
    std::vector<double> ta, tb;
    for (int i = 0; i < runs; ++i) {
        ta.push_back(TimedRun(a, minSeconds));
        tb.push_back(TimedRun(b, minSeconds));
    }
    ShowSides(ta, tb);
    return Median(ta) / Median(tb);
}

double PairedRatio(const std::function<void()>& a, const std::function<void()>& b, int n)
{
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](const std::function<void()>& fn) {
        const auto start = Clock::now();
        fn();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    a();
    b();
    std::vector<double> ratios;
    std::vector<double> ta, tb;
    for (int i = 0; i < n; ++i) {
        double sa = 0, sb = 0;
        // The order of each pair alternates so that neither side always runs second on warm
        // caches; the median is taken over the per-pair ratios, not the two sides' totals.
        if (i % 2 == 0) {
            sa = seconds(a);
            sb = seconds(b);
        } else {
            sb = seconds(b);
            sa = seconds(a);
        }
        ratios.push_back(sa / sb);
        ta.push_back(sa);
        tb.push_back(sb);
    }
    ShowSides(ta, tb);
    return Median(ratios);
}

QString ScratchTemplate(const QString& name)
{
    const QString shm = QStringLiteral("/dev/shm");
    // /dev/shm is used when it exists, otherwise the temporary directory; the six X's are the
    // placeholder that temporary-file templates replace.
    return QDir(QDir(shm).exists() ? shm : QDir::tempPath())
        .filePath(name + QStringLiteral("-XXXXXX"));
}

void Report(const std::string& name, double value, const std::string& goal)
{
    // %.3g prints three significant digits, so 1.23456 appears as 1.23.
    std::printf("BENCH %s %.3g %s\n", name.c_str(), value, goal.c_str());
    std::fflush(stdout);
}

} // namespace zk::bench
