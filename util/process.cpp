/*
 * Runs shell command lines with a deadline and starts the upgrade helper. RunCommandWithin starts
 * /bin/sh in a process group of its own and waits in slices so that a callback can run between
 * them. It kills the whole group when time is up and decodes the merged output as UTF-8 or
 * GB18030; RunCommandCapture keeps only that output. StartUpgradeHelper finds the helper, makes
 * this program's file owner-writable and launches the helper detached at idle priority.
 */
#include "util/process.h"

#include "util/codec.h"
#include "util/program_folder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

namespace zk {

namespace {

// The highest nice value, the lowest scheduling priority; it is used both as the argument to nice
// and for setpriority.
constexpr int kIdleNice = 19;

const QString kHelperName = QStringLiteral("zk_up");

QString FindHelper()
{
    // The program folder is tried before the folder of the running executable; the first regular
    // executable file found wins, and empty means neither holds one.
    const QStringList folders = {ProgramFolder(), QFileInfo(ModuleFileName()).absolutePath()};
    for (const QString& folder : folders) {
        const QFileInfo candidate(QDir(folder).filePath(kHelperName));
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.absoluteFilePath();
    }
    return QString();
}

void MakeOwnFileWritable()
{
    const QString self = ModuleFileName();
    if (!self.isEmpty())
        QFile::setPermissions(self, QFile::permissions(self) | QFileDevice::WriteOwner);
}

} // namespace

QString RunCommandCapture(const QString& command, int timeoutMs)
{
    return RunCommandWithin(command, timeoutMs).output;
}

CommandRun RunCommandWithin(const QString& command, int timeoutMs,
                            const std::function<void()>& whileWaiting, int intervalMs)
{
    CommandRun run;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    // The shell leads a process group of its own, so that a timeout ends the
    // commands it started too, not just the shell.
    process.setChildProcessModifier([] { setpgid(0, 0); });
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    if (!process.waitForStarted())
        return run;
    run.started = true;
    QElapsedTimer clock;
    clock.start();
    bool finished = false;
    while (!finished) {
        // Without a callback one wait covers the whole remaining time (-1, unbounded, without a
        // timeout); with one, slices of at least 1 ms. Example: timeout 50 and interval 20 give
        // waits of 20, 20 and then the about 10 ms left.
        int slice = whileWaiting ? std::max(intervalMs, 1) : -1;
        if (timeoutMs >= 0) {
            const qint64 left = timeoutMs - clock.elapsed();
            if (left <= 0)
                break;
            slice = slice < 0 ? int(left) : int(std::min<qint64>(slice, left));
        }
        finished = process.waitForFinished(slice);
        // waitForFinished also returns false when the process has already ended, so the state
        // check keeps the loop from spinning until the deadline.
        if (!finished && process.state() == QProcess::NotRunning)
            finished = true;
        if (!finished && whileWaiting)
            whileWaiting();
    }
    // The negative pid sends SIGKILL to the shell's whole group, and the wait then reaps it;
    // exitCode stays -1 after a timeout or a crash.
    if (!finished) {
        ::kill(-static_cast<pid_t>(process.processId()), SIGKILL);
        process.waitForFinished();
        run.timedOut = true;
    } else if (process.exitStatus() == QProcess::NormalExit) {
        run.exitCode = process.exitCode();
    }
    // Read after the end, so it holds everything written, also by a killed command.
    run.output = FromUtf8OrGb18030(process.readAll());
    return run;
}

int StartUpgradeHelper(const QString& argument)
{
    const QString helper = FindHelper();
    if (helper.isEmpty())
        return -1;
    MakeOwnFileWritable();

    // "nice" starts the helper at idle priority from its first instruction;
    // without it the priority is lowered right after the start instead.
    const QString nice = QStandardPaths::findExecutable(QStringLiteral("nice"));
    QProcess process;
    process.setWorkingDirectory(ProgramFolder());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const QString helperArgument = QLatin1Char('-') + argument;
    if (nice.isEmpty()) {
        process.setProgram(helper);
        process.setArguments({helperArgument});
    } else {
        process.setProgram(nice);
        process.setArguments(
            {QStringLiteral("-n"), QString::number(kIdleNice), helper, helperArgument});
    }
    qint64 pid = 0;
    if (!process.startDetached(&pid))
        return -1;
    if (nice.isEmpty())
        setpriority(PRIO_PROCESS, static_cast<id_t>(pid), kIdleNice);
    return 1;
}

} // namespace zk
