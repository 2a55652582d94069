// zk_up end to end: the real helper replaces a running stand-in of Zk_ERP in a scratch
// program folder and starts it again; the question is answered through ZK_UP_ANSWER.

#include "tests/common/test_env.h"
#include "upgrader/upgrade_steps.h"
#include "util/files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace zk::test {
namespace {

// The result of one helper run; status keeps -1 when the helper did not finish within RunHelper's
// timeout, and err then stays empty.
struct Outcome {
    int status = -1;
    QString err;
};

class ZkUpTest : public ::testing::Test {
protected:
    // A fatal assertion here ends SetUp and gtest then skips the test body. The update folder is
    // made before Install writes into it, and zk_up is copied into the program folder because
    // RunHelper starts it from there.
    void SetUp() override
    {
        folder_ = dir_.filePath(QStringLiteral("app"));
        ASSERT_TRUE(QDir().mkpath(folder_ + QStringLiteral("/update")));
        ASSERT_TRUE(
            QFile::copy(BinDir() + QStringLiteral("/zk_up"), folder_ + QStringLiteral("/zk_up")));
        ASSERT_TRUE(ReadFileBytes(QStringLiteral(ZK_STANDIN), old_));
        // The new program: the same stand-in with a mark at its end.
        new_ = old_ + QByteArray("new version");
        // The old and new files differ only in their last bytes, so Target can tell which one is
        // installed by comparing whole contents.
        Install(folder_ + QStringLiteral("/Zk_ERP"), old_);
        Install(folder_ + QStringLiteral("/update/Zk_ERP"), new_);
    }

    void TearDown() override
    {
        // Every stand-in this test started, the restarted ones included.
        for (const QString& line : Starts()) {
            // The first space-separated field of "PID PATH"; toInt gives 0 for a malformed line,
            // and the guard keeps kill(0, …) from signalling the whole process group.
            const pid_t pid = line.section(QLatin1Char(' '), 0, 0).toInt();
            if (pid > 0)
                ::kill(pid, SIGKILL);
        }
        // Waits up to 5 s for each owned process, so each has ended before its QProcess is
        // destroyed.
        for (auto& process : running_)
            process->waitForFinished(5000);
    }

    // Adds the owner's execute bit so the file can be started as a program. A failed ASSERT_TRUE
    // returns only from this helper, not from the calling test.
    static void Install(const QString& path, const QByteArray& bytes)
    {
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    }

    // Reads the log anew on each call; SkipEmptyParts drops the empty piece after the final
    // newline, so each entry is one start.
    QStringList Starts() const
    {
        QByteArray text;
        ReadFileBytes(dir_.filePath(QStringLiteral("starts.log")), text);
        return QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Polls up to 500 times at 10 ms, about 5 s, and then checks once more, so a line written
    // during the last sleep still counts.
    bool WaitForStarts(int count) const
    {
        for (int i = 0; i < 500 && Starts().size() < count; ++i)
            QThread::msleep(10);
        return Starts().size() >= count;
    }

    QProcessEnvironment Environment(const QString& answer) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZK_STANDIN_LOG"),
                           dir_.filePath(QStringLiteral("starts.log")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (!answer.isEmpty())
            environment.insert(QStringLiteral("ZK_UP_ANSWER"), answer);
        return environment;
    }

    // Starts the program at `path` as Zk_ERP runs and waits for its line.
    QProcess* StartProgram(const QString& path)
    {
        const int before = static_cast<int>(Starts().size());
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(Environment(QString()));
        process->start(path, {});
        EXPECT_TRUE(process->waitForStarted(10000));
        EXPECT_TRUE(WaitForStarts(before + 1));
        // running_ owns the process, so the raw pointer returned stays valid until the fixture is
        // destroyed.
        running_.push_back(std::move(process));
        return running_.back().get();
    }

    // Runs the helper with at most 60 s to finish. On timeout the helper is killed and reaped, and
    // the default Outcome, with status -1, is returned.
    Outcome RunHelper(const QStringList& arguments, const QString& answer)
    {
        QProcess helper;
        helper.setProcessEnvironment(Environment(answer));
        helper.start(folder_ + QStringLiteral("/zk_up"), arguments);
        Outcome outcome;
        if (!helper.waitForFinished(60000)) {
            helper.kill();
            helper.waitForFinished();
            return outcome;
        }
        outcome.status = helper.exitCode();
        outcome.err = QString::fromUtf8(helper.readAllStandardError());
        return outcome;
    }

    // The current bytes of the installed program, for comparison with old_ or new_.
    QByteArray Target() const
    {
        QByteArray bytes;
        ReadFileBytes(folder_ + QStringLiteral("/Zk_ERP"), bytes);
        return bytes;
    }

    // Declared first, so it is destroyed after running_, once TearDown has already ended the
    // processes.
    QTemporaryDir dir_;
    QString folder_;
    QByteArray old_, new_;
    std::vector<std::unique_ptr<QProcess>> running_;
};

// With the answer "yes", the helper must stop the running program, install the new bytes with the
// execute bit kept, start the program once more and leave update/Zk_ERP in place.
TEST_F(ZkUpTest, YesStopsTheProgramReplacesItAndStartsTheNewOne)
{
    QProcess* program = StartProgram(folder_ + QStringLiteral("/Zk_ERP"));
    const Outcome outcome = RunHelper({QStringLiteral("-d")}, QStringLiteral("yes"));
    EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
    EXPECT_TRUE(program->waitForFinished(10000));
    EXPECT_EQ(Target(), new_);
    EXPECT_TRUE(QFileInfo(folder_ + QStringLiteral("/Zk_ERP")).isExecutable());
    ASSERT_TRUE(WaitForStarts(2));
    const QStringList starts = Starts();
    // A different pid shows that the second line comes from a new process and not from the first
    // one again.
    EXPECT_NE(starts.at(1).section(QLatin1Char(' '), 0, 0),
              starts.at(0).section(QLatin1Char(' '), 0, 0));
    EXPECT_EQ(starts.at(1).section(QLatin1Char(' '), 1),
              QDir(folder_).canonicalPath() + QStringLiteral("/Zk_ERP"));
    EXPECT_TRUE(QFile::exists(folder_ + QStringLiteral("/update/Zk_ERP")));
}

// With "no", the helper still exits 0, but the program keeps running, the file stays old and no
// second start is logged.
TEST_F(ZkUpTest, NoChangesNothing)
{
    QProcess* program = StartProgram(folder_ + QStringLiteral("/Zk_ERP"));
    EXPECT_EQ(RunHelper({QStringLiteral("-d")}, QStringLiteral("no")).status, 0);
    EXPECT_EQ(program->state(), QProcess::Running);
    EXPECT_EQ(Target(), old_);
    EXPECT_EQ(Starts().size(), 1);
}

// Run with no arguments, the test expects exit status 255, one start of the program and an
// unchanged file.
TEST_F(ZkUpTest, WithoutArgumentsItOnlyStartsTheProgram)
{
    EXPECT_EQ(RunHelper({}, QStringLiteral("yes")).status, 255);
    EXPECT_TRUE(WaitForStarts(1));
    EXPECT_EQ(Target(), old_);
}

TEST_F(ZkUpTest, AnotherFoldersProgramIsSpared)
{
    const QString other = dir_.filePath(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(other));
    Install(other + QStringLiteral("/Zk_ERP"), old_);
    QProcess* stranger = StartProgram(other + QStringLiteral("/Zk_ERP"));
    QProcess* program = StartProgram(folder_ + QStringLiteral("/Zk_ERP"));
    EXPECT_EQ(RunHelper({QStringLiteral("-d")}, QStringLiteral("yes")).status, 0);
    EXPECT_TRUE(program->waitForFinished(10000));
    EXPECT_EQ(stranger->state(), QProcess::Running);
}

// With the new program missing, the helper exits 0 and reports the error number 2 (ENOENT on
// Linux) on standard error. It stops the program but neither replaces nor restarts it.
TEST_F(ZkUpTest, AMissingNewProgramIsReportedWithTheSystemsErrorNumber)
{
    QFile::remove(folder_ + QStringLiteral("/update/Zk_ERP"));
    QProcess* program = StartProgram(folder_ + QStringLiteral("/Zk_ERP"));
    const Outcome outcome = RunHelper({QStringLiteral("-d")}, QStringLiteral("yes"));
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(outcome.err.contains(
        QStringLiteral("升级出错: 2\n,可以尝试手动复制update文件夹主程序到根目录覆盖原主程序。")))
        << outcome.err.toStdString();
    EXPECT_TRUE(program->waitForFinished(10000));
    EXPECT_EQ(Target(), old_);
    // Gives a restart time to show up in the log before the test checks that none happened.
    QThread::msleep(200);
    EXPECT_EQ(Starts().size(), 1); // not started again
}

TEST_F(ZkUpTest, TheProgramIsFoundByItsPathInEitherCase)
{
    QProcess* program = StartProgram(folder_ + QStringLiteral("/Zk_ERP"));
    const QString path = QDir(folder_).canonicalPath() + QStringLiteral("/Zk_ERP");
    for (const QString& spelling : {path, path.toUpper(), path.toLower()}) {
        const QList<pid_t> found = upgrade::FindProgramProcesses(spelling);
        EXPECT_EQ(found, QList<pid_t>{pid_t(program->processId())}) << spelling.toStdString();
    }
    EXPECT_TRUE(
        upgrade::FindProgramProcesses(dir_.filePath(QStringLiteral("other/Zk_ERP"))).isEmpty());
}

} // namespace
} // namespace zk::test
