// zk_up: replaces Zk_ERP with the new program that the start-up synchronisation put into
// "update/" beside it, and starts it again.
//
//   zk_up          only starts Zk_ERP (exit status -1)
//   zk_up -d       asks the user, stops the running Zk_ERP of this folder, replaces its
//                  file and starts it again (exit status 0)
//
// ZK_UP_ANSWER=yes|no answers the question without a window (unattended roll-outs, the
// tests); messages then go to standard error only.
#include "upgrader/upgrade_steps.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

#include <cstdio>
#include <memory>

namespace {

// How long a stopped program may take to end before it is killed.
constexpr int kStopWaitMs = 10000;

QString Answer()
{
    return qEnvironmentVariable("ZK_UP_ANSWER").trimmed().toLower();
}

bool Unattended()
{
    return !Answer().isEmpty();
}

bool Confirm()
{
    if (Unattended())
        return Answer() == QStringLiteral("yes") || Answer() == QStringLiteral("y");
    return QMessageBox::question(
               nullptr, QStringLiteral("软件更新确认"),
               QStringLiteral("软件有新版本，新版本提供更好用的功能，是否确认更新软件？"),
               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void Report(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    if (!Unattended())
        QMessageBox::warning(nullptr, QStringLiteral("zk_up"), text);
}

} // namespace

int main(int argc, char** argv)
{
    // The boxes need the window system; an unattended run does without it.
    std::unique_ptr<QCoreApplication> application;
    if (Unattended())
        application = std::make_unique<QCoreApplication>(argc, argv);
    else
        application = std::make_unique<QApplication>(argc, argv);
    // The question's Yes and No in Chinese (qtbase_zh_CN, when installed).
    QTranslator chinese;
    if (chinese.load(QStringLiteral("qtbase_zh_CN"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&chinese);
    using namespace zk::upgrade;
    const UpgradePaths paths = PathsBeside(QCoreApplication::applicationDirPath());

    if (argc < 2) {
        StartProgram(paths.target);
        return -1;
    }
    if (!Confirm())
        return 0;
    for (const pid_t pid : FindProgramProcesses(paths.target))
        StopProcess(pid, kStopWaitMs);
    const int error = ReplaceProgram(paths.source, paths.target);
    if (error != 0) {
        Report(UpgradeErrorText(error));
        return 0;
    }
    if (!StartProgram(paths.target))
        Report(QStringLiteral("新程序不能启动: ") + paths.target);
    return 0;
}
