/*
 * Carries out zk_up's steps on Linux. Running copies of a program are found by reading each
 * /proc/PID/exe link, are stopped with SIGTERM and then SIGKILL, and are polled through
 * /proc/PID/stat until gone. The new file is written to target + ".new", given permissions, synced
 * and renamed over the target, so the target stays whole until the copy is complete. Failures are
 * reported as errno values.
 */
#include "upgrader/upgrade_steps.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zk::upgrade {

namespace {

constexpr int kKillWaitMs = 5000;
constexpr int kPollMs = 20;
// Linux adds this to the exe link once the running file was unlinked or renamed over; stripping it
// lets a replaced program still match.
const QString kDeletedSuffix = QStringLiteral(" (deleted)");

bool Alive(pid_t pid)
{
    // A process that has ended but is not yet reaped is a zombie: it holds nothing.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // A stat file that cannot be opened means the process is gone.
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The command name in parentheses may hold ")" or spaces, so the last ")" is used; in "12 (a)
    // b) S 1" the state "S" sits two bytes after it. Z and X count as gone.
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && line.size() > close + 2 && line.at(close + 2) != 'Z' &&
           line.at(close + 2) != 'X';
}

bool WaitGone(pid_t pid, int waitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (Alive(pid)) {
        // A waitMs of 0 still checks once before giving up.
        if (clock.elapsed() >= waitMs)
            return false;
        QThread::msleep(kPollMs);
    }
    return true;
}

QString ExecutableOf(const QString& pidFolder)
{
    QString path = QFile::symLinkTarget(pidFolder + QStringLiteral("/exe"));
    if (path.endsWith(kDeletedSuffix))
        path.chop(kDeletedSuffix.size());
    return path;
}

} // namespace

UpgradePaths PathsBeside(const QString& helperFolder)
{
    QString folder = QDir::cleanPath(helperFolder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return {folder, folder + QStringLiteral("Zk_ERP"), folder + QStringLiteral("update/Zk_ERP")};
}

QList<pid_t> FindProgramProcesses(const QString& program)
{
    const QString wanted = QDir::cleanPath(program).toUpper();
    const pid_t self = getpid();
    QList<pid_t> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool number = false;
        const pid_t pid = static_cast<pid_t>(entry.toInt(&number));
        // Non-numeric entries such as "self" and this process itself are skipped.
        if (!number || pid == self)
            continue;
        const QString executable = ExecutableOf(QStringLiteral("/proc/") + entry);
        if (!executable.isEmpty() && executable.toUpper() == wanted)
            found.append(pid);
    }
    return found;
}

bool StopProcess(pid_t pid, int waitMs)
{
    // ESRCH means the process had already ended, which counts as success; any other failure, such
    // as EPERM, returns false.
    if (::kill(pid, SIGTERM) != 0)
        return errno == ESRCH;
    if (WaitGone(pid, waitMs))
        return true;
    ::kill(pid, SIGKILL);
    return WaitGone(pid, kKillWaitMs);
}

int ReplaceProgram(const QString& source, const QString& target)
{
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    const QByteArray copy = QFile::encodeName(target + QStringLiteral(".new"));
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    // The new program keeps the old one's permissions (an executable in any case).
    struct stat old {};
    // The old mode bits plus user read and execute, or 0755 when there is no target: 0644 becomes
    // 0744.
    const mode_t mode =
        (::stat(to.constData(), &old) == 0 ? (old.st_mode & 07777) : 0755) | S_IXUSR | S_IRUSR;
    const int out = ::open(copy.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0700);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = 0;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        // A read interrupted by a signal is retried, not treated as the end.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            error = got < 0 ? errno : 0;
            break;
        }
        // write may take only part of the buffer, so the rest is written until the whole chunk is
        // out.
        for (ssize_t done = 0; done < got && !error;) {
            const ssize_t put = ::write(out, buffer + done, size_t(got - done));
            if (put < 0 && errno != EINTR)
                error = errno;
            else if (put > 0)
                done += put;
        }
        if (error)
            break;
    }
    ::close(in);
    // fsync before the rename, so the name never points at a file whose data is still unwritten.
    if (!error && (::fchmod(out, mode) != 0 || ::fsync(out) != 0))
        error = errno;
    if (::close(out) != 0 && !error)
        error = errno;
    // The copy sits in the target's folder, so rename replaces the target in one step.
    if (!error && std::rename(copy.constData(), to.constData()) != 0)
        error = errno;
    // Any failure removes the partial copy; the target is not touched.
    if (error)
        ::unlink(copy.constData());
    return error;
}

bool StartProgram(const QString& program)
{
    return QProcess::startDetached(program, {}, QFileInfo(program).absolutePath());
}

QString UpgradeErrorText(int error)
{
    return QStringLiteral("升级出错: %1\n,可以尝试手动复制update文件夹主程序到根目录覆盖原主程序。")
        .arg(error);
}

} // namespace zk::upgrade
