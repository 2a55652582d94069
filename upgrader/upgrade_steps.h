#pragma once

#include <QList>
#include <QString>

#include <sys/types.h>

namespace zk::upgrade {

// The steps of zk_up. Every path is built from the helper's own folder: the program it
// replaces is FOLDER/Zk_ERP, the new one FOLDER/update/Zk_ERP.

struct UpgradePaths {
    QString folder; // ends with "/"
    QString target; // the program that is replaced
    QString source; // the new program
};
UpgradePaths PathsBeside(const QString& helperFolder);

// The processes (other than this one) whose executable is `program`, compared by full
// path with upper and lower case alike; a program replaced while it runs still counts.
QList<pid_t> FindProgramProcesses(const QString& program);

// Asks the process to end (SIGTERM), waits up to waitMs for it to be gone, then kills it
// (SIGKILL) and waits a little more. True when it has ended.
bool StopProcess(pid_t pid, int waitMs);

// Copies source beside target and renames the copy over target, so that the old program
// stays whole until the new one is complete. 0, or the system's error number.
int ReplaceProgram(const QString& source, const QString& target);

// Starts the program in its folder, detached. False when it could not be started.
bool StartProgram(const QString& program);

// "升级出错: N\n,可以尝试手动复制update文件夹主程序到根目录覆盖原主程序。"
QString UpgradeErrorText(int error);

} // namespace zk::upgrade
