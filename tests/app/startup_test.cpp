// The start-up pieces that need no server: the program-name check, the command line and
// the exit sequence.

#include "app/app_startup.h"
#include "app/main_app.h"
#include "app_fixture.h"
#include "tests/common/test_env.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace zk::test {
namespace {

TEST(StartUpTest, OnlyTheExactProgramNamePasses)
{
    // Only the exact spelling passes; a change of case, an extension, a suffix or an empty name
    // fails, each message starting with the rejected name.
    EXPECT_TRUE(ProgramNameProblem(QStringLiteral("Zk_ERP")).isEmpty());
    for (const char* name : {"zk_erp", "Zk_ERP.exe", "Zk_ERP2", ""}) {
        const QString problem = ProgramNameProblem(QString::fromLatin1(name));
        EXPECT_TRUE(problem.startsWith(
            QStringLiteral("主程序名不能改为 %1 须是默认的 Zk_ERP").arg(QString::fromLatin1(name))))
            << problem.toStdString();
    }
}

TEST(StartUpTest, CommandLine)
{
    // The first argument is the program; each option takes the following argument as its value.
    const StartOptions options = ParseStartOptions(
        {QStringLiteral("Zk_ERP"), QStringLiteral("--home"), QStringLiteral("/tmp/h"),
         QStringLiteral("--tour"), QStringLiteral("out"), QStringLiteral("--password"),
         QStringLiteral("pw")});
    EXPECT_TRUE(options.ok);
    EXPECT_EQ(options.home, QStringLiteral("/tmp/h"));
    EXPECT_EQ(options.tourDir, QStringLiteral("out"));
    EXPECT_EQ(options.password, QStringLiteral("pw"));
    // An option missing its value, or an unknown option, makes ok false.
    EXPECT_FALSE(ParseStartOptions({QStringLiteral("Zk_ERP"), QStringLiteral("--home")}).ok);
    EXPECT_FALSE(ParseStartOptions({QStringLiteral("Zk_ERP"), QStringLiteral("-x")}).ok);
}

TEST(StartUpTest, ExitEmptiesTheCacheAndRemovesTempAndUpdateWhenAsked)
{
    // Once without and once with the update cleanup requested.
    for (const bool cleanup : {false, true}) {
        ScopedHome home;
        QDir::setCurrent(home.path());
        for (const char* folder : {"temp", "update"}) {
            QDir(home.path()).mkdir(QString::fromLatin1(folder));
            QFile file(home.file(QString::fromLatin1(folder) + QStringLiteral("/a.bin")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        CMainApp app;
        // The program folder is the home, with a trailing slash.
        app.program_folder = home.path() + QStringLiteral("/");
        if (cleanup)
            app.sync->SetUpdateCleanup();
        app.form_cache.Store(QStringLiteral("11"), QStringLiteral("<html/>"));
        ExitInstance(app);
        // Exit empties the cache, removes temp every time and removes update only when
        // SetUpdateCleanup was called.
        EXPECT_EQ(app.form_cache.size(), 0);
        EXPECT_FALSE(QDir(home.file(QStringLiteral("temp"))).exists());
        EXPECT_EQ(QDir(home.file(QStringLiteral("update"))).exists(), !cleanup);
        // Leaves the home before ScopedHome removes it.
        QDir::setCurrent(QDir::tempPath());
    }
}

// The test program is not named "Zk_ERP": the start-up stops at the name check with the
// message under the program's title, and the exit sequence still removes "temp".
TEST(StartUpTest, AStartThatStopsAtTheNameCheckStillRunsTheExitSequence)
{
    ScopedHome home;
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("temp")));
    QFile left(home.file(QStringLiteral("temp/a.bin")));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();
    StartOptions options;
    options.home = home.path();
    BoxAnswerer boxes;
    {
        CMainApp app;
        // RunProgram returns 0 though the start stopped at the name check.
        EXPECT_EQ(RunProgram(app, options), 0);
    }
    ASSERT_EQ(boxes.texts.size(), 1);
    // The one box names the test program and has Zk_ERP as its title.
    EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("主程序名不能改为 zk_app_tests")));
    EXPECT_EQ(boxes.titles[0], QStringLiteral("Zk_ERP"));
    EXPECT_FALSE(QDir(home.file(QStringLiteral("temp"))).exists());
    QDir::setCurrent(QDir::tempPath());
}

} // namespace
} // namespace zk::test
