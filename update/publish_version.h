#pragma once

#include <QString>

#include <functional>

namespace zk {

class CDbSession;

// What publishing needs from the main window.
struct PublishHooks {
    // A message box; with yesNo a Yes/No question whose answer is true for Yes.
    std::function<bool(const QString& text, const QString& caption, bool yesNo)> ask;
    // Called with the database type text that publishing read (the application's db_kind).
    std::function<void(const QString& dbKind)> dbKindRead;
};

// What publishing stores: the running program, its version and its file time, and the
// upgrade helper beside it.
struct PublishFiles {
    QString version;     // the program's version
    QString programPath; // the program file
    QString helperPath;  // zk_up in the program folder
};

// The files of this installation: FileVersionText, ModuleFileName, ProgramFolder + "zk_up".
PublishFiles ThisProgramFiles();

// Publishes the program and the upgrade helper into c_app (row 1 the program with its
// version and times, row 2 the helper), so that every workstation of the company takes
// them at its next start. The session is opened here (the caller has configured it for
// the server) and closed at the end. The outcome goes to the user through `hooks.ask`:
// "无新版本", "发布新版本失败", "发布新版本失败2", "更新版本信息失败", "发布成功", or
// "读取程序文件失败" when a file cannot be read (nothing is stored then).
void PublishVersion(CDbSession& session, const PublishFiles& files, const PublishHooks& hooks);

} // namespace zk
