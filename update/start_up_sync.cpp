/*
 * Runs the start-up synchronisation in four phases through one StartUpSync object. Prepare reads
 * the installation's facts from the company database. DiscoverAndReport finds the vendor's web
 * server, reports this installation and learns the newest program and menu versions. UpdateProgram
 * replaces the program and starts the upgrade helper, and UpdateMenu stages the vendor's menu in
 * the database and swaps it in. The phases share their facts through member fields, so they must
 * run in Run's order. Each phase opens its own database session, work files go to the update
 * folder, and whatever the application also needs is written to the hand-over.
 */
#include "update/start_up_sync.h"

#include "data/http/http_client.h"
#include "data/session/db_session.h"
#include "data/session/link_server_ops.h"
#include "update/menu_texts.h"
#include "update/program_files.h"
#include "update/program_signature.h"
#include "update/sync_log.h"
#include "util/codec.h"
#include "util/files.h"
#include "util/module_version.h"
#include "util/process.h"
#include "util/split.h"
#include "util/sysinfo.h"
#include "util/url_coding.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace zk {

namespace {

// Longest discovery or version answer that is accepted; anything longer, such as an error page,
// counts as no answer.
constexpr int kLongestAnswer = 20;
// A dh_menu.txt in the update folder that is 1 to 300 seconds old makes Run end at once as Fresh;
// DownloadMenuFiles is what writes that file.
constexpr qint64 kFreshSeconds = 300;
// Size in bytes that a program downloaded on the three-part-newer path must exceed before the
// helper is started.
constexpr qint64 kSmallestProgram = 300000;
// Any app_0 of another length is treated as no app id.
constexpr int kAppIdLength = 36;

const QString kProgramId = QStringLiteral("Zk_ERP.exe");
const QString kHelperId = QStringLiteral("zk_up.exe");
const QString kProgramFile = QStringLiteral("Zk_ERP");
const QString kHelperFile = QStringLiteral("zk_up");
const QString kMenuFile = QStringLiteral("dh_menu.txt");
const QString kButtonFile = QStringLiteral("menu_button.txt");
const QString kUpSqlFile = QStringLiteral("up_sql.txt");
const QString kClearSqlFile = QStringLiteral("clear_sql.txt");

// A value of the query string: the text as UTF-8, percent-encoded where the URL needs it.
QString QueryValue(const QString& text)
{
    // toPercentEncoding encodes the UTF-8 bytes and leaves letters, digits and "-._~" alone: "a b"
    // becomes "a%20b".
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// A count for the version report: an error text or nothing counts as 0.
QString CountText(bool found, const QString& value)
{
    if (!found || value.isEmpty() || value.indexOf(QStringLiteral("异常")) > 0)
        return QStringLiteral("0");
    return value;
}

// Stop ends the run after the published-version check; Continue lets the menu phase follow.
enum class Published { Continue, Stop };

class StartUpSync {
public:
    // Only references are kept, so settings, hand-over and hooks must outlive the object;
    // RunStartUpSync ensures this by running a temporary.
    StartUpSync(const SyncSettings& settings, SyncHandOver& handOver, const SyncHooks& hooks)
        : s_(settings)
        , handOver_(handOver)
        , hooks_(hooks)
        , update_(settings.programFolder + QStringLiteral("update/"))
    {
    }

    SyncEnd Run();

private:
    bool Stopping() const { return hooks_.stopRequested && hooks_.stopRequested(); }
    void Log(const QString& line) const;
    bool OpenSession(CDbSession& session) const;
    QString Find(CDbSession& session, const QString& sql, bool* found = nullptr) const;

    bool Prepare();
    void DiscoverAndReport();
    QString VersionReportUrl() const;
    QString ServiceUrl(const QString& path) const
    {
        return QStringLiteral("http://") + host_ + path;
    }
    QString MenuFileUrl(const QString& name) const;

    // Phase 3; true when the run ends here.
    bool UpdateProgram(SyncEnd& end);
    bool FetchProgram(const QString& id, const QString& target);
    bool StartHelper() const;
    Published CheckPublishedVersion();

    SyncEnd UpdateMenu();
    bool DownloadMenuFiles();
    void BackUpMenu(CDbSession& session, QString& backup) const;
    void RunUpdateScript(CDbSession& session, const QString& file) const;
    void StageButtons(CDbSession& session) const;
    void StageMenu(CDbSession& session, const QStringList& lines) const;
    void StageForms(CDbSession& session, const QStringList& changed) const;
    bool SwapMenu(CDbSession& session);
    void RemoveUpdateFolder() const;

    const SyncSettings& s_;
    SyncHandOver& handOver_;
    const SyncHooks& hooks_;
    // programFolder and "update/" are joined without a separator, so programFolder must already
    // end with one.
    const QString update_;

    QString dbKind_, appId_, menuVersion_, company_;
    QString materialCount_ = QStringLiteral("0"), stockCount_ = QStringLiteral("0");
    QString host_;
    // Newest versions the vendor's service answered; they stay empty when no server was found or
    // an answer was too long.
    QString newestProgram_, newestMenu_;
};

void StartUpSync::Log(const QString& line) const
{
    if (hooks_.log)
        hooks_.log(line);
    else
        AppendSyncLog(s_.programFolder, line);
}

bool StartUpSync::OpenSession(CDbSession& session) const
{
    // Without a server host no session is opened and the caller sees failure.
    if (s_.serverHost.isEmpty())
        return false;
    session.UseServer();
    if (CServerLink* link = ServerLinkOf(session))
        link->SetServer(s_.serverHost, s_.serverPort);
    return session.Open();
}

// found, when given, tells a failed query apart from an empty value; the returned text is empty in
// both cases.
QString StartUpSync::Find(CDbSession& session, const QString& sql, bool* found) const
{
    QString value;
    const bool ok = session.IsFind(sql, value);
    if (found)
        *found = ok;
    return ok ? value : QString();
}

SyncEnd StartUpSync::Run()
{
    const qint64 age = FileAgeSeconds(update_ + kMenuFile);
    if (age >= 1 && age <= kFreshSeconds)
        return SyncEnd::Fresh;
    if (!Prepare())
        return SyncEnd::NoServer;
    if (Stopping())
        return SyncEnd::Stopped;
    DiscoverAndReport();
    if (Stopping())
        return SyncEnd::Stopped;
    // UpdateProgram sets end on each path that returns true, so this initial value is never
    // returned.
    SyncEnd end = SyncEnd::Stopped;
    if (UpdateProgram(end))
        return end;
    if (Stopping())
        return SyncEnd::Stopped;
    return UpdateMenu();
}

// Phase 1: what the company database says about the installation.
bool StartUpSync::Prepare()
{
    // Clearing first means the hand-over shows no previous id while this run works, and stays
    // empty if the database cannot be reached.
    handOver_.SetAppId(QString());
    CDbSession session;
    if (!OpenSession(session))
        return false;
    dbKind_ = session.GetDbType();
    appId_ = Find(session, QStringLiteral("SELECT app_0 FROM c_app WHERE uid_0=1"));
    menuVersion_ = Find(session, QStringLiteral("SELECT ver_1 FROM c_app WHERE uid_0=1"));
    company_ = Find(session, QStringLiteral("SELECT company_0 FROM c_app WHERE uid_0=1"));
    bool found = false;
    // The two counts go into the version report; a failed count is reported as "0".
    QString count = Find(session, QStringLiteral("SELECT count(1) FROM p_sto"), &found);
    stockCount_ = CountText(found, count);
    count = Find(session, QStringLiteral("SELECT count(1) FROM c_material"), &found);
    materialCount_ = CountText(found, count);
    session.Close();
    // A stored id of the wrong length is dropped before it reaches the hand-over or any URL.
    if (appId_.size() != kAppIdLength)
        appId_.clear();
    handOver_.SetDatabase(dbKind_, appId_, company_, menuVersion_);
    CreateFolder(update_);
    return true;
}

// Phase 2: the vendor's web server, the version report and the newest versions.
void StartUpSync::DiscoverAndReport()
{
    // Discovery addresses are asked in order, and the first short non-empty answer becomes the
    // host.
    for (const QString& address : s_.discovery) {
        if (Stopping())
            return;
        const QString answer = ShortAnswer(GetUrlText(address));
        if (!answer.isEmpty()) {
            host_ = answer;
            break;
        }
    }
    // Without a host both newest versions stay empty: UpdateProgram goes straight to the published
    // check, and UpdateMenu ends as MenuCurrent.
    if (host_.isEmpty())
        return;
    handOver_.SetVendorHost(host_);
    DownloadToFile(ServiceUrl(QStringLiteral("/service/dl.aspx?id=dll_info.ini")),
                   update_ + QStringLiteral("dll_info.ini"));
    // Requesting the report URL is itself the report; its answer is the newest program version.
    newestProgram_ = ShortAnswer(GetUrlText(VersionReportUrl()));
    newestMenu_ =
        ShortAnswer(GetUrlText(ServiceUrl(QStringLiteral("/service/v1.aspx?type=%1&app_id=%2")
                                              .arg(QueryValue(dbKind_), QueryValue(appId_)))));
}

QString StartUpSync::VersionReportUrl() const
{
    QString mac, hostName, ip;
    GetMacAddress(mac);
    GetHostNameAndIp(hostName, ip);
    QString company = company_;
    company.replace(QLatin1Char(' '), QLatin1Char('-'));
    // Example: "AB CD" becomes "AB-CD" before encoding. An empty or over-200-character name, or
    // one shorter than four characters once encoded, is sent as "test0".
    if (company.size() > 200)
        company.clear();
    company = UrlEncode(company);
    if (company.size() < 4)
        company = QStringLiteral("test0");
    const QString version =
        QStringList{s_.ownVersion, menuVersion_, materialCount_, stockCount_}.join(
            QLatin1Char('-'));
    return ServiceUrl(QStringLiteral("/service/v.aspx?e=Zk_ERP&v=%1&id=%2&name=%3&ip=%4&type=%5"
                                     "&c=%6&app=%7")
                          .arg(QueryValue(version), QueryValue(mac), UrlEncode(hostName),
                               QueryValue(ip), QueryValue(dbKind_), company, QueryValue(appId_)));
}

QString StartUpSync::MenuFileUrl(const QString& name) const
{
    return ServiceUrl(QStringLiteral("/service/dl.aspx?type=%1&app_id=%2&id=%3")
                          .arg(QueryValue(dbKind_), QueryValue(appId_), QueryValue(name)));
}

bool StartUpSync::StartHelper() const
{
    if (hooks_.startHelper)
        return hooks_.startHelper();
    // Without a hook the helper counts as started only when StartUpgradeHelper returns 1.
    return StartUpgradeHelper(QStringLiteral("d")) == 1;
}

// A program of the web service: downloaded beside its place, checked against the
// vendor's signature when the installation holds the vendor's key, and moved into place
// only then, so that a broken or foreign file never takes the place of a good one.
bool StartUpSync::FetchProgram(const QString& id, const QString& target)
{
    if (Stopping())
        return false;
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    const QString url = ServiceUrl(QStringLiteral("/service/dl.aspx?id=") + id);
    if (!DownloadToFile(url, part))
        return false;
    if (s_.verifyPrograms) {
        QByteArray bytes;
        // The signature comes from the same URL plus ".sig", so for the program it is
        // "/service/dl.aspx?id=Zk_ERP.exe.sig".
        const QString signature = GetUrlText(url + QStringLiteral(".sig"));
        // An empty vendor key rejects every download; the log line tells a missing signature apart
        // from a wrong one.
        const bool verified = !s_.vendorKey.isEmpty() && ReadFileBytes(part, bytes) &&
                              VerifyBytes(bytes, signature, s_.vendorKey);
        if (!verified) {
            QFile::remove(part);
            Log(signature.trimmed().isEmpty()
                    ? QStringLiteral("拒绝下载的程序 %1: 没有厂商签名").arg(id)
                    : QStringLiteral("拒绝下载的程序 %1: 厂商签名不符").arg(id));
            if (!s_.keyProblem.isEmpty())
                Log(s_.keyProblem);
            return false;
        }
    }
    return PlaceProgram(part, target);
}

// Phase 3. The program is replaced when the web service knows a newer one, or else when
// an administrator published a newer one in the database.
bool StartUpSync::UpdateProgram(SyncEnd& end)
{
    const QString& own = s_.ownVersion;
    const QString& newest = newestProgram_;
    // Falls back to the version published in the database; it returns true, with end set to
    // PublishedStop, when that check ends the run.
    const auto published = [this, &end] {
        if (CheckPublishedVersion() != Published::Stop)
            return false;
        end = SyncEnd::PublishedStop;
        return true;
    };
    if (newest.isEmpty())
        return published();
    // The helper is refreshed whenever the service's version is newer in any part, and its result
    // does not stop the program update.
    if (CompareVersions(own, newest) < 0)
        FetchProgram(kHelperId, s_.programFolder + kHelperFile);
    const QString program = update_ + kProgramFile;
    if (CompareThreeParts(newest, own) > 0) {
        CreateFolder(update_);
        if (FetchProgram(kProgramId, program) && QFileInfo(program).size() > kSmallestProgram &&
            StartHelper()) {
            Log(QStringLiteral("新版本 %1 已下载，启动升级程序").arg(newest));
            end = SyncEnd::HelperStarted;
            return true;
        }
        return false;
    }
    if (CompareVersions(own, newest) >= 0)
        return published();
    CreateFolder(update_);
    if (FetchProgram(kProgramId, program) && StartHelper()) {
        Log(QStringLiteral("新版本 %1 已下载，启动升级程序").arg(newest));
        end = SyncEnd::HelperStarted;
        return true;
    }
    return false;
}

// The version an administrator published in c_app (row 1 the program, row 2 zk_up).
Published StartUpSync::CheckPublishedVersion()
{
    CDbSession session;
    // Without a session the run ends as PublishedStop, so the menu phase is skipped too.
    if (!OpenSession(session))
        return Published::Stop;
    QStringList values;
    if (!session.QueryFields(QStringLiteral("SELECT ver_0 FROM c_app where uid_0=1"),
                             {QStringLiteral("ver_0")}, values))
        return Published::Continue;
    // Only a published ver_0 newer than the own version is taken.
    if (CompareVersions(s_.ownVersion, values.value(0)) >= 0) {
        session.Close();
        return Published::Continue;
    }
    const QStringList field{QStringLiteral("exe_0")};
    QList<QByteArray> files;
    if (!session.ReadBinary(
            QStringLiteral("SELECT exe_0 FROM c_app where uid_0=1 OR uid_0=2 order by uid_0"),
            field, files) ||
        files.value(0).isEmpty()) {
        // An unreadable or empty program row shows this path's one message and lets the run go on.
        if (hooks_.showMessage)
            hooks_.showMessage(QStringLiteral("下载文件失败"));
        session.Close();
        return Published::Continue;
    }
    // The server link carries one buffer per reply: the helper is read on its own.
    if (files.size() < 2)
        session.ReadBinary(QStringLiteral("SELECT exe_0 FROM c_app where uid_0=2"), field, files);
    session.Close();
    // The helper row is written only when it has bytes; the helper is started only if the program
    // was written to the update folder.
    if (!files.value(1).isEmpty())
        WriteProgram(s_.programFolder + kHelperFile, files.at(1));
    CreateFolder(update_);
    if (WriteProgram(update_ + kProgramFile, files.at(0)) && StartHelper())
        Log(QStringLiteral("数据库中发布的新版本 %1 已取出，启动升级程序").arg(values.value(0)));
    // Once the rows were read the run ends here, whatever the write or the helper start returned.
    return Published::Stop;
}

void StartUpSync::RemoveUpdateFolder() const
{
    // rmdir removes only an empty folder, so the contents are cleared first.
    ClearFolder(update_);
    QDir().rmdir(update_);
}

bool StartUpSync::DownloadMenuFiles()
{
    // Files are fetched in this order, and the first failure or stop request ends the loop.
    for (const QString& name : {kMenuFile, kButtonFile, kUpSqlFile, kClearSqlFile}) {
        if (Stopping() || !DownloadToFile(MenuFileUrl(name), update_ + name))
            return false;
        // Once dh_menu.txt is on disk, the application is told to remove the update folder at
        // exit, even if a later download fails; this file also drives Run's freshness check.
        if (name == kMenuFile)
            handOver_.SetUpdateCleanup();
    }
    return true;
}

void StartUpSync::BackUpMenu(CDbSession& session, QString& backup) const
{
    QStringList values;
    session.QueryFields(QStringLiteral("SELECT uid_0,level_0,leaf_0,order_0,pUid_0,name_0,"
                                       "update_user_uid_0,update_time_0  FROM c_menu_dh order by "
                                       "uid_0"),
                        kMenuFields, values);
    // The backup text is what ChangedMenuLines compares the new menu against; a copy goes to
    // dh_menu_old.txt in GB18030.
    backup = MenuBackupText(values);
    WriteFileBytes(update_ + QStringLiteral("dh_menu_old.txt"), ToGb18030(backup));
}

void StartUpSync::RunUpdateScript(CDbSession& session, const QString& file) const
{
    QString script;
    if (!ReadTextFileGbk(update_ + file, script))
        return;
    // Kind "2" runs the script through RunScriptAll, and every other kind through RunScript.
    if (dbKind_ == QStringLiteral("2"))
        session.RunScriptAll(script);
    else
        session.RunScript(script, true);
}

void StartUpSync::StageButtons(CDbSession& session) const
{
    QString text;
    ReadTextFileGbk(update_ + kButtonFile, text);
    // The staging table is emptied first so that it holds only this download's rows.
    session.Execute(EmptyTableSql(dbKind_, QStringLiteral("c_menu_button_down")));
    for (const QString& line : FileLines(text)) {
        session.InsertRecord(QStringLiteral("SELECT uid_0,menu_uid_0,button_id_0,value_0  FROM "
                                            "c_menu_button_down where uid_0<0"),
                             kButtonFields, LineFields(line));
    }
}

void StartUpSync::StageMenu(CDbSession& session, const QStringList& lines) const
{
    session.Execute(EmptyTableSql(dbKind_, QStringLiteral("c_menu_dh_down")));
    for (const QString& line : lines) {
        session.InsertRecord(QStringLiteral("SELECT uid_0,level_0,leaf_0,order_0,pUid_0,name_0,"
                                            "update_user_uid_0,update_time_0  FROM c_menu_dh_down "
                                            "where uid_0<0"),
                             kMenuFields, LineFields(line));
    }
}

// The downloaded forms of the changed rows; an empty (or missing) file leaves the row
// without a form in staging, so that the swap gives it back its stored one.
void StartUpSync::StageForms(CDbSession& session, const QStringList& changed) const
{
    for (const QString& line : changed) {
        const QString uid = MenuLineUid(line);
        if (uid.isEmpty())
            continue;
        QByteArray form;
        ReadFileBytes(update_ + uid + QStringLiteral("_form.dll"), form);
        const bool stored =
            form.isEmpty()
                ? session.Execute(
                      QStringLiteral("UPDATE c_menu_dh_down SET form_0=NULL where uid_0=%1")
                          .arg(uid))
                : session.UpdateBinaryRecord(
                      QStringLiteral("SELECT uid_0,form_0  FROM c_menu_dh_down where uid_0=%1")
                          .arg(uid),
                      {QStringLiteral("form_0")}, {form});
        // The first form that cannot be stored ends the staging of the remaining forms.
        if (!stored)
            return;
    }
}

// The swap runs in one transaction: a statement that fails after the menu was emptied
// must not leave the company without its menu.
bool StartUpSync::SwapMenu(CDbSession& session)
{
    const QStringList scripts = MenuSwapScripts(dbKind_, newestMenu_);
    // When there are no swap scripts for this kind and version, no transaction is started.
    if (scripts.isEmpty())
        return false;
    if (!session.BeginTrans())
        return false;
    for (const QString& script : scripts) {
        // The first failing script rolls back all earlier ones and is logged with the session's
        // error text.
        if (!session.RunScript(script, true)) {
            Log(QStringLiteral("菜单更新到版本 %1 失败，已撤销: %2 %3")
                    .arg(newestMenu_, session.errorText, session.errorDetail));
            session.RollbackTrans();
            return false;
        }
    }
    if (!session.CommitTrans())
        return false;
    Log(QStringLiteral("菜单已更新到版本 %1").arg(newestMenu_));
    return true;
}

// Phase 4: the menu set of the vendor replaces the installed one.
SyncEnd StartUpSync::UpdateMenu()
{
    // No menu answer, or the version already installed, means there is nothing to do; the folder
    // is removed.
    if (newestMenu_.isEmpty() || newestMenu_ == menuVersion_) {
        RemoveUpdateFolder();
        return SyncEnd::MenuCurrent;
    }
    // A failed download leaves the folder in place; the hand-over cleanup flag removes it at exit
    // once dh_menu.txt has arrived.
    if (!DownloadMenuFiles())
        return SyncEnd::MenuDownloadFailed;
    CDbSession session;
    if (!OpenSession(session)) {
        RemoveUpdateFolder();
        return SyncEnd::MenuAbandoned;
    }
    // The app id is read again and must match the one from Prepare; otherwise the menu, fetched
    // for that id, is abandoned.
    QString appId = Find(session, QStringLiteral("SELECT app_0 FROM c_app WHERE uid_0=1"));
    if (appId.size() != kAppIdLength)
        appId.clear();
    if (appId != appId_) {
        session.Close();
        return SyncEnd::MenuAbandoned;
    }
    QString backup;
    // The backup is taken before up_sql.txt runs, so the comparison sees the menu as it was
    // installed.
    BackUpMenu(session, backup);
    RunUpdateScript(session, kUpSqlFile);
    StageButtons(session);

    QString menuText;
    ReadTextFileGbk(update_ + kMenuFile, menuText);
    const QStringList lines = FileLines(menuText);
    const QStringList changed = ChangedMenuLines(lines, backup);
    // All forms of changed rows are downloaded before anything is staged into the menu tables. A
    // single failure abandons the menu, though up_sql.txt and the button staging have already run.
    for (const QString& line : changed) {
        const QString uid = MenuLineUid(line);
        if (uid.isEmpty())
            continue;
        if (Stopping() || !DownloadToFile(MenuFileUrl(uid + QStringLiteral("_form.dll")),
                                          update_ + uid + QStringLiteral("_form.dll"))) {
            session.Close();
            RemoveUpdateFolder();
            return SyncEnd::FormDownloadFailed;
        }
    }
    StageMenu(session, lines);
    StageForms(session, changed);
    // The swap's result is not checked: clear_sql.txt still runs and the run ends as MenuUpdated.
    SwapMenu(session);
    RunUpdateScript(session, kClearSqlFile);
    session.Close();
    RemoveUpdateFolder();
    return SyncEnd::MenuUpdated;
}

} // namespace

int CompareThreeParts(const QString& first, const QString& second)
{
    const auto three = [](const QString& version) {
        return version.section(QLatin1Char('.'), 0, 2);
    };
    return CompareVersions(three(first), three(second));
}

QString ShortAnswer(const QString& answer)
{
    QString text = answer;
    text.remove(QStringLiteral("\r\n"));
    text = text.trimmed();
    return text.size() > kLongestAnswer ? QString() : text;
}

SyncEnd RunStartUpSync(const SyncSettings& settings, SyncHandOver& handOver, const SyncHooks& hooks)
{
    return StartUpSync(settings, handOver, hooks).Run();
}

int SyncThreadEntry(const SyncSettings& settings, SyncHandOver& handOver, const SyncHooks& hooks)
{
    RunStartUpSync(settings, handOver, hooks);
    return 0;
}

} // namespace zk
