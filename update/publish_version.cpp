/*
 * Stores a new build of the program and its upgrade helper in the company database's c_app table,
 * then raises the version recorded there. One session is opened at the start and closed on every
 * return after it opened. Each step runs only if the one before succeeded, and the user hears the
 * outcome through the ask hook.
 */
#include "update/publish_version.h"

#include "data/session/db_session.h"
#include "util/dates.h"
#include "util/files.h"
#include "util/module_version.h"
#include "util/program_folder.h"

namespace zk {

namespace {

// %1 is the c_app row: 1 for the program, 2 for the helper.
const QString kRowSql =
    QStringLiteral("SELECT uid_0,ver_0,exe_0, date_exe_0,date_up_0 FROM c_app where uid_0=%1");

} // namespace

PublishFiles ThisProgramFiles()
{
    return {FileVersionText(), ModuleFileName(), ProgramFolder() + QStringLiteral("zk_up")};
}

void PublishVersion(CDbSession& session, const PublishFiles& files, const PublishHooks& hooks)
{
    // Messages show only when an ask hook is set, and their answer is ignored.
    const auto tell = [&hooks](const QString& text) {
        if (hooks.ask)
            hooks.ask(text, QString(), false);
    };
    if (!session.Open())
        return;
    QStringList values;
    if (!session.QueryFields(QStringLiteral("SELECT ver_0 FROM c_app where uid_0=1"),
                             {QStringLiteral("ver_0")}, values)) {
        session.Close();
        return;
    }
    // A version equal to or older than the stored ver_0 publishes nothing: "2.1" against a stored
    // "2.1" is not newer.
    if (CompareVersions(files.version, values.value(0)) <= 0) {
        tell(QStringLiteral("无新版本"));
        session.Close();
        return;
    }
    // Without an ask hook there is no confirmation, so nothing is published.
    if (!hooks.ask || !hooks.ask(QStringLiteral("确定发布本新版本软件，供其他用户升级吗？"),
                                 QStringLiteral("发布确认"), true)) {
        session.Close();
        return;
    }
    // Nothing is stored unless both files can be read whole.
    QByteArray program, helper;
    if (!ReadFileBytes(files.programPath, program) || program.isEmpty() ||
        !ReadFileBytes(files.helperPath, helper) || helper.isEmpty()) {
        // The path shown is the program's when its bytes are empty, otherwise the helper's.
        tell(QStringLiteral("读取程序文件失败，没有发布: ") +
             (program.isEmpty() ? files.programPath : files.helperPath));
        session.Close();
        return;
    }
    const QStringList field{QStringLiteral("exe_0")};
    if (!session.UpdateBinaryRecord(kRowSql.arg(1), field, {program})) {
        tell(QStringLiteral("发布新版本失败"));
        session.Close();
        return;
    }
    if (!session.UpdateBinaryRecord(kRowSql.arg(2), field, {helper})) {
        tell(QStringLiteral("发布新版本失败2"));
        session.Close();
        return;
    }
    // ver_0 changes only after both files are stored, so a workstation that compares ver_0 never
    // sees the new version before its files.
    const QString dbKind = session.GetDbType();
    if (hooks.dbKindRead)
        hooks.dbKindRead(dbKind);
    // Kind "1" stamps date_up_0 with getdate(); every other kind uses date().
    const QString statement =
        dbKind == QStringLiteral("1")
            ? QStringLiteral("UPDATE c_app SET ver_0='%1',date_exe_0='%2',date_up_0=getdate() "
                             "where uid_0=1")
            : QStringLiteral("UPDATE c_app SET ver_0='%1',date_exe_0='%2',date_up_0=date() where "
                             "uid_0=1");
    const bool ok =
        session.RunScript(statement.arg(files.version, FileTimeText(files.programPath)), true);
    tell(ok ? QStringLiteral("发布成功") : QStringLiteral("更新版本信息失败"));
    session.Close();
}

} // namespace zk
