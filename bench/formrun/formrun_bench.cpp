// How long a step file of 20 steps on a demo form takes, from the start of the zk_form
// process to its exit: the time a form author's CI pays per form. The demo company is
// built once; the median of several runs is printed in milliseconds.
#include "bench/harness/bench_harness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The text is written unchanged to customers.steps and passed to zk_form with --steps; there is
// one step per line, twenty in all, which the reported name formrun_20_steps_ms counts.
const char kSteps[] = R"(expect rows 20 8
type 4 "华南"
click 5
expect rows 20 3
type 2 "深圳"
click 5
expect rows 20 1
select 20 1
answer no
click 6
expect messages 1
type 2 ""
type 4 "全部"
click 5
expect rows 20 8
select 20 2
expect cell 20 2 2 "杭州西湖商贸有限公司"
key 2 Tab
expect text 31 "当前 1/2 页 每页 8 条记录 合计 12 条记录"
expect sql "SELECT count(*) FROM c_customer" "12"
)";

constexpr int kRuns = 9;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    const QString bin = QStringLiteral(ZK_BENCH_BIN_DIR);
    QProcess build;
    // The script gets the binary directory and the company directory to build; a build that takes
    // over two minutes or exits non-zero stops the benchmark with 1 before anything is timed.
    build.start(QStringLiteral(ZK_BENCH_SOURCE_DIR "/demo/build_company.sh"),
                {bin, dir.filePath(QStringLiteral("company"))});
    if (!build.waitForFinished(120000) || build.exitCode() != 0) {
        std::fprintf(stderr, "bench_formrun: the demo company could not be built\n");
        return 1;
    }
    QFile steps(dir.filePath(QStringLiteral("customers.steps")));
    if (!steps.open(QIODevice::WriteOnly))
        return 1;
    steps.write(kSteps);
    steps.close();
    // Every run gets the same arguments and opens the same company.db.
    const QStringList arguments{QStringLiteral("run"),
                                QStringLiteral("--uid"),
                                QStringLiteral("11"),
                                QStringLiteral("--db"),
                                QStringLiteral("Provider=SQLite;Data Source=") +
                                    dir.filePath(QStringLiteral("company/company.db")),
                                QStringLiteral("--steps"),
                                steps.fileName()};
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QProcess run;
        QElapsedTimer clock;
        // The clock starts before QProcess::start, so each time covers launching, running and
        // exiting the process, with 60 s allowed.
        clock.start();
        run.start(bin + QStringLiteral("/zk_form"), arguments);
        if (!run.waitForFinished(60000) || run.exitCode() != 0) {
            std::fprintf(stderr, "bench_formrun: the step file failed:\n%s\n",
                         run.readAllStandardOutput().constData());
            return 1;
        }
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    // With kRuns of 9, index 9 / 2 = 4 of the sorted times is the fifth one, the exact median.
    std::sort(times.begin(), times.end());
    zk::bench::Report("formrun_20_steps_ms", times[times.size() / 2], "-");
    return 0;
}
