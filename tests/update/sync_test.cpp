// The start-up synchronisation against a real zk_vendor on loopback and a real zk_server
// on a company database: the freshness guard, discovery, the version report, the program
// update paths (web service and published version), signatures and the menu update.

#include "vendor_process.h"

#include "data/schema/company_init.h"
#include "data/session/db_session.h"
#include "runtime/codec/form_blob.h"
#include "tests/common/test_env.h"
#include "tests/server/server_process.h"
#include "update/program_signature.h"
#include "update/start_up_sync.h"
#include "util/codec.h"
#include "util/files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <memory>

namespace zk::test {
namespace {

// gtest streams failure text into a std::string-based report, so each QString detail is converted
// here before it goes after `<<`.
std::string Std(const QString& text)
{
    return text.toStdString();
}

// Bundles the pieces a run needs: one served company database, a session on it, one zk_vendor, and
// a throwaway program folder with its hand-over. Prepare must succeed before anything else is
// used. NewHome then resets the per-run state, so several Run calls in one test each start from an
// empty folder and zeroed counters.
class SyncFixture {
public:
    // Only the served database starts here. Its problem() text is checked later in Prepare, so a
    // failed start shows up as Prepare's return value rather than here.
    explicit SyncFixture(Engine engine)
        : served_(engine)
    {
    }

    // Empty when everything is up.
    QString Prepare()
    {
        // The steps depend on each other and run in this order. The session needs the served
        // database, tests write to c_app and c_menu_dh only after the schema exists, and Settings
        // reads the vendor's host only after Start. The first failing step returns its text, and
        // the steps after it are skipped.
        if (!served_.problem().isEmpty())
            return served_.problem();
        db_.SetConnectionString(served_.connection());
        if (!db_.Open())
            return db_.errorText + db_.errorDetail;
        QString message;
        CompanySetup setup;
        // The company name contains a space; the discovery test expects the vendor's stored record
        // to show it with a hyphen instead.
        setup.company = QStringLiteral("示范贸易 有限公司");
        if (!InitCompanyDatabase(db_, setup, message))
            return message;
        if (!vendor_.Start())
            return QStringLiteral("zk_vendor did not start: ") + vendor_.Log();
        // home_ and handOver_ are created only here. Until Prepare succeeds they stay null, and
        // Settings and Run would dereference them.
        NewHome();
        return QString();
    }

    // A fresh program folder (and hand-over) for the next run.
    void NewHome()
    {
        // Replacing the unique_ptr destroys the previous ScopedHome. Files a run left behind, such
        // as update/ or zk_up, therefore never reach the next case.
        home_ = std::make_unique<ScopedHome>();
        handOver_ = std::make_unique<SyncHandOver>();
        // Counters and captured text are cleared together with the folder, so each expectation
        // covers one run only.
        helperStarts = 0;
        messages.clear();
        logLines.clear();
    }

    SyncSettings Settings(const QString& own) const
    {
        SyncSettings settings;
        settings.programFolder = home_->path() + QStringLiteral("/");
        settings.ownVersion = own;
        settings.serverHost = QStringLiteral("127.0.0.1");
        // The zk_server of the company database is given directly; the vendor is reached only
        // through the discovery URLs below.
        settings.serverPort = served_.port();
        // One discovery URL on the vendor's loopback host. Tests that need a longer list, or none
        // at all, overwrite settings.discovery after this call.
        settings.discovery = {QStringLiteral("http://%1/service/readip.aspx").arg(vendor_.host())};
        return settings;
    }

    SyncEnd Run(const SyncSettings& settings)
    {
        SyncHooks hooks;
        // No helper is really launched: the hook counts its calls and reports success. Tests
        // assert on helperStarts and on the files left in update/.
        hooks.startHelper = [this] {
            ++helperStarts;
            return true;
        };
        // Messages and log lines are collected for assertions instead of being shown.
        hooks.showMessage = [this](const QString& text) { messages.append(text); };
        hooks.log = [this](const QString& line) { logLines.append(line); };
        return RunStartUpSync(settings, *handOver_, hooks);
    }

    QString Query(const QString& sql)
    {
        QString value;
        // The bool IsFind returns is ignored, so a query that finds no row gives an empty string,
        // and tests compare that as-is.
        db_.IsFind(sql, value);
        return value;
    }
    // The check uses EXPECT, not ASSERT, so one failed statement is reported with the session's
    // error text but does not stop the caller.
    void Exec(const QString& sql) { EXPECT_TRUE(db_.Execute(sql)) << Std(db_.errorText); }
    QByteArray Binary(const QString& sql)
    {
        QList<QByteArray> buffers;
        // Reads only form_0. value(0) gives an empty array when no buffer came back.
        db_.ReadBinary(sql, {QStringLiteral("form_0")}, buffers);
        return buffers.value(0);
    }
    QString Home(const QString& name) const { return home_->file(name); }
    // ReadFileBytes' result is ignored, so a missing file yields empty bytes; tests compare
    // against QByteArray() to assert that zk_up was not fetched.
    QByteArray FileBytes(const QString& name) const
    {
        QByteArray bytes;
        ReadFileBytes(Home(name), bytes);
        return bytes;
    }

    ServedDatabase served_;
    CDbSession db_;
    VendorProcess vendor_;
    std::unique_ptr<ScopedHome> home_;
    std::unique_ptr<SyncHandOver> handOver_;
    // Number of startHelper calls during the current run; NewHome sets it back to zero.
    int helperStarts = 0;
    QStringList messages, logLines;
};

class SyncTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If the database or the vendor fails to come up, the ASSERT stops the test before its
        // body runs.
        const QString problem = f.Prepare();
        ASSERT_TRUE(problem.isEmpty()) << Std(problem);
    }
    // This suite always runs on SQLite; SyncMenuTest below also covers PostgreSQL.
    SyncFixture f{Engine::SQLite};
};

TEST_F(SyncTest, AYoungMenuFileLeavesEverythingAlone)
{
    f.vendor_.Put(QStringLiteral("version.txt"), "9.9.9.9");
    QDir(f.home_->path()).mkdir(QStringLiteral("update"));
    QFile menu(f.Home(QStringLiteral("update/dh_menu.txt")));
    ASSERT_TRUE(menu.open(QIODevice::WriteOnly));
    // Backdated by 100 s only; the test expects a file this age to still count as young.
    menu.setFileTime(QDateTime::currentDateTime().addSecs(-100), QFileDevice::FileModificationTime);
    menu.close();

    EXPECT_EQ(f.Run(f.Settings(QStringLiteral("1.0.0.1"))), SyncEnd::Fresh);
    EXPECT_TRUE(f.vendor_.Log().isEmpty()) << Std(f.vendor_.Log());
    EXPECT_TRUE(f.handOver_->Get().db_kind.isEmpty());
    EXPECT_EQ(f.helperStarts, 0);
}

// The first discovery URL answers with 21 characters and is passed over. The second answers with
// the vendor host, and the run records its findings both locally and at the vendor.
TEST_F(SyncTest, DiscoveryPassesOverALongAnswerAndTheReportIsRecorded)
{
    f.vendor_.Put(QStringLiteral("files/long.txt"), QByteArray(21, '1'));
    SyncSettings settings = f.Settings(QStringLiteral("1.0.0.1"));
    // Order matters here: the long answer comes first, so passing it over is what lets the second
    // URL's host be used.
    settings.discovery = {
        QStringLiteral("http://%1/service/dl.aspx?id=long.txt").arg(f.vendor_.host()),
        QStringLiteral("http://%1/readip.aspx").arg(f.vendor_.host())};
    // Sets ver_1 of row 1, which the hand-over must report as menu_version "7".
    f.Exec(QStringLiteral("UPDATE c_app SET ver_1='7' WHERE uid_0=1"));

    EXPECT_EQ(f.Run(settings), SyncEnd::MenuCurrent);
    const SyncFindings found = f.handOver_->Get();
    EXPECT_EQ(found.vendor_host, f.vendor_.host());
    EXPECT_EQ(found.db_kind, QStringLiteral("2"));
    EXPECT_EQ(found.menu_version, QStringLiteral("7"));
    EXPECT_EQ(found.cpy, QStringLiteral("示范贸易 有限公司"));
    // 36 characters is the length of a hyphenated textual UUID.
    EXPECT_EQ(found.app_id.size(), 36);
    // A run that ends MenuCurrent leaves no update/ folder behind.
    EXPECT_FALSE(QDir(f.Home(QStringLiteral("update"))).exists());

    // The installations the vendor serves: the report with the company's name restored.
    QSqlDatabase book =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("book"));
    // A named connection to the vendor's own SQLite file; it is closed and removed at the end of
    // the test.
    book.setDatabaseName(f.vendor_.root() + QStringLiteral("/installations.db"));
    ASSERT_TRUE(book.open());
    {
        QSqlQuery query(book);
        ASSERT_TRUE(query.exec(QStringLiteral(
            "SELECT program_version, menu_version, materials, stock, db_type, company, app_id, "
            "reports FROM installations")));
        ASSERT_TRUE(query.next());
        QStringList row;
        // Eight values, in the order of the SELECT's columns.
        for (int i = 0; i < 8; ++i)
            row.append(query.value(i).toString());
        // The company equals found.cpy except that its space has become a hyphen; program and menu
        // versions, db_type and app_id match what the hand-over reports.
        EXPECT_EQ(row, (QStringList{QStringLiteral("1.0.0.1"), QStringLiteral("7"),
                                    QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("2"),
                                    QStringLiteral("示范贸易-有限公司"), found.app_id,
                                    QStringLiteral("1")}));
    }
    book.close();
    // The handle is dropped first: removeDatabase on a connection that a QSqlDatabase still refers
    // to leaves the connection in use.
    book = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("book"));
}

TEST_F(SyncTest, TheNewestVersionDecidesTheProgramUpdate)
{
    // size is the program's total byte length, including the "ELF" prefix. helper expects one
    // helper start and the program in update/; fetchesHelper expects zk_up to hold the vendor's
    // helper.
    struct Case {
        const char* own;
        const char* newest;
        int size;
        bool helper; // the helper is started with the new program in update/
        bool fetchesHelper;
    };
    const Case cases[] = {
        {"1.2.3.4", "1.2.3.5", 1000, true, true},  // fourth part: no size check
        {"1.2.3.4", "1.2.4.0", 1000, false, true}, // a newer release must be a real program
        {"1.2.3.4", "1.2.4.0", 300001, true, true},
        {"1.2.3.4", "1.2.3.4", 300001, false, false}, // the database decides: nothing there
        {"1.2.10.0", "1.2.9.0", 300001, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.own) + " against " + c.newest);
        f.NewHome();
        // "ELF" plus size-3 filler bytes gives exactly c.size bytes, for example 300001.
        const QByteArray program = QByteArray("ELF") + QByteArray(c.size - 3, 'x');
        f.vendor_.Put(QStringLiteral("version.txt"), c.newest);
        // The vendor serves .exe names, and the test expects them saved without the extension, as
        // update/Zk_ERP and zk_up.
        f.vendor_.Put(QStringLiteral("files/Zk_ERP.exe"), program);
        f.vendor_.Put(QStringLiteral("files/zk_up.exe"), "new helper");
        const SyncEnd end = f.Run(f.Settings(QString::fromLatin1(c.own)));
        EXPECT_EQ(f.helperStarts, c.helper ? 1 : 0);
        // A run that starts the helper ends HelperStarted; every other case goes on to the menu
        // phase and ends MenuCurrent.
        EXPECT_EQ(end, c.helper ? SyncEnd::HelperStarted : SyncEnd::MenuCurrent);
        EXPECT_EQ(f.FileBytes(QStringLiteral("zk_up")),
                  c.fetchesHelper ? QByteArray("new helper") : QByteArray());
        if (c.helper) {
            EXPECT_EQ(f.FileBytes(QStringLiteral("update/Zk_ERP")), program);
            // The copy in update/ must carry the executable permission.
            EXPECT_TRUE(QFileInfo(f.Home(QStringLiteral("update/Zk_ERP"))).isExecutable());
        }
        // None of these cases shows a message.
        EXPECT_TRUE(f.messages.isEmpty());
    }
}

// The vendor reports exactly our own version, so the newer version published in c_app decides
// instead.
TEST_F(SyncTest, EqualVersionsTakeTheProgramPublishedInTheDatabase)
{
    f.vendor_.Put(QStringLiteral("version.txt"), "1.2.3.4");
    f.Exec(QStringLiteral("UPDATE c_app SET ver_0='1.2.3.9' WHERE uid_0=1"));
    // Published without a program: the one message, and the run goes on.
    EXPECT_EQ(f.Run(f.Settings(QStringLiteral("1.2.3.4"))), SyncEnd::MenuCurrent);
    // exe_0 is still empty, so there is one message, no helper start, and the run still ends
    // MenuCurrent.
    EXPECT_EQ(f.messages, QStringList{QStringLiteral("下载文件失败")});
    EXPECT_EQ(f.helperStarts, 0);

    // Row 1's exe_0 holds the program and row 2's holds the helper; the checks below expect them
    // in update/Zk_ERP and zk_up respectively.
    ASSERT_TRUE(f.db_.UpdateBinaryRecord(QStringLiteral("SELECT exe_0 FROM c_app WHERE uid_0=1"),
                                         {QStringLiteral("exe_0")},
                                         {QByteArray("published program")}));
    ASSERT_TRUE(f.db_.UpdateBinaryRecord(QStringLiteral("SELECT exe_0 FROM c_app WHERE uid_0=2"),
                                         {QStringLiteral("exe_0")},
                                         {QByteArray("published helper")}));
    // The result is the same with and without discovery URLs, so the published program path relies
    // on the database alone.
    for (const bool withVendor : {true, false}) {
        SCOPED_TRACE(withVendor ? "vendor answers" : "no vendor");
        f.NewHome();
        SyncSettings settings = f.Settings(QStringLiteral("1.2.3.4"));
        if (!withVendor)
            settings.discovery.clear();
        // The run ends PublishedStop after exactly one helper start.
        EXPECT_EQ(f.Run(settings), SyncEnd::PublishedStop);
        EXPECT_EQ(f.helperStarts, 1);
        EXPECT_EQ(f.FileBytes(QStringLiteral("update/Zk_ERP")), QByteArray("published program"));
        EXPECT_EQ(f.FileBytes(QStringLiteral("zk_up")), QByteArray("published helper"));
        EXPECT_TRUE(f.messages.isEmpty());
    }
    // A workstation that already runs the published version takes nothing.
    f.NewHome();
    f.Run(f.Settings(QStringLiteral("1.2.3.9")));
    EXPECT_EQ(f.helperStarts, 0);
}

TEST_F(SyncTest, AProgramMustCarryTheVendorsSignatureWhenTheKeyIsHeld)
{
    // Two fresh key pairs. Only vendorKeys' public key is applied; otherKeys signs a program that
    // must be refused.
    SigningKeys vendorKeys, otherKeys;
    ASSERT_TRUE(MakeSigningKeys(vendorKeys) && MakeSigningKeys(otherKeys));
    const QByteArray program = QByteArray("ELF") + QByteArray(4000, 'p');
    f.vendor_.Put(QStringLiteral("version.txt"), "1.2.3.5");
    f.vendor_.Put(QStringLiteral("files/Zk_ERP.exe"), program);
    f.vendor_.Put(QStringLiteral("files/zk_up.exe"), "helper");
    struct Case {
        const char* name;
        QByteArray signature; // empty: no .sig file
        const char* refusal;
    };
    const Case cases[] = {
        {"unsigned", {}, "没有厂商签名"},
        {"signed by another key", SignBytes(program, otherKeys.secretKey).toLatin1(),
         "厂商签名不符"},
        {"signed by the vendor", SignBytes(program, vendorKeys.secretKey).toLatin1(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.NewHome();
        // The vendor folder persists across cases, and NewHome renews only the program folder, so
        // the previous case's .sig is removed first.
        QFile::remove(f.vendor_.root() + QStringLiteral("/files/Zk_ERP.exe.sig"));
        if (!c.signature.isEmpty())
            f.vendor_.Put(QStringLiteral("files/Zk_ERP.exe.sig"), c.signature);
        SyncSettings settings = f.Settings(QStringLiteral("1.2.3.4"));
        // Applies the vendor's public key as hex; the second argument is left empty.
        ApplyVendorKey(settings, KeyToHex(vendorKeys.publicKey), QString());
        f.Run(settings);
        // zk_up.exe is never signed here: it is refused whenever the key is held.
        EXPECT_FALSE(QFile::exists(f.Home(QStringLiteral("zk_up"))));
        // In every case the log carries the same refusal for zk_up.exe that the "unsigned" case
        // expects for the program.
        EXPECT_TRUE(f.logLines.join('\n').contains(QStringLiteral("zk_up.exe: 没有厂商签名")));
        // Refused cases start no helper and leave no update/Zk_ERP, and the log shows "Zk_ERP.exe:
        // " followed by that case's refusal.
        if (c.refusal) {
            EXPECT_EQ(f.helperStarts, 0);
            EXPECT_FALSE(QFile::exists(f.Home(QStringLiteral("update/Zk_ERP"))));
            EXPECT_TRUE(f.logLines.join('\n').contains(QStringLiteral("Zk_ERP.exe: ") +
                                                       QString::fromUtf8(c.refusal)))
                << Std(f.logLines.join('\n'));
        } else {
            // Only the vendor-signed program is installed and the helper is started, even though
            // zk_up itself was refused.
            EXPECT_EQ(f.helperStarts, 1);
            EXPECT_EQ(f.FileBytes(QStringLiteral("update/Zk_ERP")), program);
        }
    }
}

// The menu phase on an engine: the installed menu, the vendor's new menu set and what the
// company database holds afterwards.
class SyncMenuTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        // PostgreSQL runs only when a test connection string is configured; SQLite always runs.
        if (GetParam() == Engine::PostgreSQL && PgTestConnectionString().isEmpty())
            GTEST_SKIP() << "ZK_TEST_PG is not set";
        // Built here rather than as a member, so a skipped test never starts a server or a vendor.
        f = std::make_unique<SyncFixture>(GetParam());
        const QString problem = f->Prepare();
        ASSERT_TRUE(problem.isEmpty()) << Std(problem);
        // The installed menu: root 1 with leaves 11, 12 and 14, buttons for 11 and 12 (12's sta_0
        // is -1), and menu version 3.
        AddMenu(1, 0, 0, 0, QStringLiteral("基础资料"), {});
        AddMenu(11, 1, 1, 1, QStringLiteral("客户资料"), kFormA);
        AddMenu(12, 1, 1, 1, QStringLiteral("物料资料"), kFormB);
        AddMenu(14, 1, 1, 1, QStringLiteral("旧功能"), kFormA);
        f->Exec(QStringLiteral("INSERT INTO c_menu_button(uid_0,menu_uid_0,button_id_0,value_0,"
                               "sta_0) VALUES(1,11,5,'新增',0),(2,12,6,'删除',-1)"));
        f->Exec(QStringLiteral("UPDATE c_app SET ver_1='3' WHERE uid_0=1"));
    }

    // order_0 repeats the uid (%1 is used twice). The update user and time are fixed, so
    // InstalledLine gives the same text on every engine.
    void AddMenu(int uid, int parent, int level, int leaf, const QString& name, const QString& form)
    {
        f->Exec(QStringLiteral("INSERT INTO c_menu_dh(uid_0,pUid_0,level_0,leaf_0,order_0,name_0,"
                               "update_user_uid_0,update_time_0) VALUES(%1,%2,%3,%4,%1,'%5',1,"
                               "'2024-05-01 08:30:00')")
                    .arg(uid)
                    .arg(parent)
                    .arg(level)
                    .arg(leaf)
                    .arg(name));
        // An empty form leaves form_0 unwritten, as for the root row.
        if (!form.isEmpty()) {
            // Forms are stored as EncodeFormText output, so tests compare against the same
            // encoding.
            EXPECT_TRUE(f->db_.UpdateBinaryRecord(
                QStringLiteral("SELECT form_0 FROM c_menu_dh WHERE uid_0=%1").arg(uid),
                {QStringLiteral("form_0")}, {EncodeFormText(form)}));
        }
    }

    // The installed row as the synchronisation's backup writes it.
    QString InstalledLine(int uid)
    {
        // Gives the eight fields joined by commas in menu-file order: uid, level, leaf, order,
        // parent, name, user, time. This lets PublishMenuSet copy rows 1 and 11 exactly as
        // installed.
        QStringList values;
        f->db_.QueryFields(QStringLiteral("SELECT uid_0,level_0,leaf_0,order_0,pUid_0,name_0,"
                                          "update_user_uid_0,update_time_0 FROM c_menu_dh WHERE "
                                          "uid_0=%1")
                               .arg(uid),
                           {QStringLiteral("uid_0"), QStringLiteral("level_0"),
                            QStringLiteral("leaf_0"), QStringLiteral("order_0"),
                            QStringLiteral("pUid_0"), QStringLiteral("name_0"),
                            QStringLiteral("update_user_uid_0"), QStringLiteral("update_time_0")},
                           values);
        return values.join(QLatin1Char(','));
    }

    // Publishes menu version 4 against the installed 3. Rows 1 and 11 are unchanged, 12 is renamed
    // with a new time, 13 is new and 14 is dropped. Every file is GB18030 with CRLF line ends.
    // upSql lets each test choose the script run during the update; clear_sql sets appName_0 so
    // the test can see that it ran.
    void PublishMenuSet(const QString& upSql)
    {
        VendorProcess& v = f->vendor_;
        v.Put(QStringLiteral("menu/version.txt"), "4");
        const QString menu = InstalledLine(1) + QStringLiteral("\r\n") + InstalledLine(11) +
                             QStringLiteral("\r\n") +
                             QStringLiteral("12,1,1,12,1,物料档案,1,2024-06-01 09:00:00\r\n"
                                            "13,1,1,13,1,库存预警,1,2024-06-01 09:00:00\r\n");
        v.Put(QStringLiteral("menu/dh_menu.txt"), ToGb18030(menu));
        v.Put(QStringLiteral("menu/menu_button.txt"),
              ToGb18030(QStringLiteral("1,11,5,新增\r\n2,12,6,删除\r\n3,13,7,导出\r\n")));
        v.Put(QStringLiteral("menu/up_sql.txt"), ToGb18030(upSql));
        v.Put(QStringLiteral("menu/clear_sql.txt"),
              ToGb18030(QStringLiteral("UPDATE c_app SET appName_0='菜单已更新' WHERE uid_0=1")));
        // Row 12 gets an empty form file and row 13 gets kFormC; no form file is published for row
        // 11.
        v.Put(QStringLiteral("menu/12_form.dll"), QByteArray());
        v.Put(QStringLiteral("menu/13_form.dll"), EncodeFormText(kFormC));
    }

    QStringList Menu()
    {
        QStringList names, values;
        // QueryTable fills values flat, uid then name for each row, ordered by uid_0.
        f->db_.QueryTable(QStringLiteral("SELECT uid_0,name_0 FROM c_menu_dh ORDER BY uid_0"),
                          names, values);
        return values;
    }

    // Three distinct forms, so each row's form can be traced back to its source.
    static inline const QString kFormA = QStringLiteral("<html id='a'/>");
    static inline const QString kFormB = QStringLiteral("<html id='b'/>");
    static inline const QString kFormC = QStringLiteral("<html id='c'/>");
    std::unique_ptr<SyncFixture> f;
};

TEST_P(SyncMenuTest, ANewMenuSetReplacesTheInstalledMenu)
{
    // The up script grants user 1 all four uids of the new menu.
    PublishMenuSet(QStringLiteral("UPDATE c_user SET auth_0='1,11,12,13' WHERE uid_0=1"));
    EXPECT_EQ(f->Run(f->Settings(QStringLiteral("1.0.0.1"))), SyncEnd::MenuUpdated)
        << Std(f->logLines.join('\n'));

    EXPECT_EQ(Menu(), (QStringList{QStringLiteral("1"), QStringLiteral("基础资料"),
                                   QStringLiteral("11"), QStringLiteral("客户资料"),
                                   QStringLiteral("12"), QStringLiteral("物料档案"),
                                   QStringLiteral("13"), QStringLiteral("库存预警")}));
    // Reads the stored form of one menu row as raw bytes, for comparison with EncodeFormText
    // output.
    const auto form = [this](int uid) {
        return f->Binary(QStringLiteral("SELECT form_0 FROM c_menu_dh WHERE uid_0=%1").arg(uid));
    };
    EXPECT_EQ(form(11), EncodeFormText(kFormA)); // unchanged row: its form stays
    EXPECT_EQ(form(12), EncodeFormText(kFormB)); // changed, empty form file: the old form back
    EXPECT_EQ(form(13), EncodeFormText(kFormC)); // new row: the downloaded form
    // SQL Server and PostgreSQL carry the button states over; the Jet script does not.
    EXPECT_EQ(f->Query(QStringLiteral("SELECT sta_0 FROM c_menu_button WHERE uid_0=2")),
              GetParam() == Engine::SQLite ? QStringLiteral("0") : QStringLiteral("-1"));
    // Button 3 exists only in the new button file.
    EXPECT_EQ(f->Query(QStringLiteral("SELECT value_0 FROM c_menu_button WHERE uid_0=3")),
              QStringLiteral("导出"));
    // After the update, ver_1 is 4, auth_0 comes from up_sql, appName_0 from clear_sql, and the
    // staging table c_menu_dh_down is left empty.
    EXPECT_EQ(f->Query(QStringLiteral("SELECT ver_1 FROM c_app WHERE uid_0=1")),
              QStringLiteral("4"));
    EXPECT_EQ(f->Query(QStringLiteral("SELECT auth_0 FROM c_user WHERE uid_0=1")),
              QStringLiteral("1,11,12,13"));
    EXPECT_EQ(f->Query(QStringLiteral("SELECT appName_0 FROM c_app WHERE uid_0=1")),
              QStringLiteral("菜单已更新"));
    EXPECT_EQ(f->Query(QStringLiteral("SELECT count(*) FROM c_menu_dh_down")), QStringLiteral("0"));
    EXPECT_FALSE(QDir(f->Home(QStringLiteral("update"))).exists());
    // update/ is gone and the hand-over reports that cleanup happened.
    EXPECT_TRUE(f->handOver_->UpdateCleanup());
    // Form files are requested only for rows that differ from the installed ones: 12 and 13, never
    // 11.
    const QString requests = f->vendor_.Log();
    EXPECT_TRUE(requests.contains(QStringLiteral("id=12_form.dll")));
    EXPECT_TRUE(requests.contains(QStringLiteral("id=13_form.dll")));
    EXPECT_FALSE(requests.contains(QStringLiteral("id=11_form.dll")));

    // The same menu version again: nothing is downloaded, "update/" goes.
    QDir(f->home_->path()).mkdir(QStringLiteral("update"));
    // Versions 4 and 4 now match, so the run ends MenuCurrent, and dh_menu.txt is requested only
    // once across both runs.
    EXPECT_EQ(f->Run(f->Settings(QStringLiteral("1.0.0.1"))), SyncEnd::MenuCurrent);
    EXPECT_EQ(f->vendor_.Log().count(QStringLiteral("id=dh_menu.txt")), 1);
    EXPECT_FALSE(QDir(f->Home(QStringLiteral("update"))).exists());
}

TEST_P(SyncMenuTest, AFailingSwapLeavesTheInstalledMenu)
{
    // The staging table of the buttons is gone: the swap fails after emptying c_menu_dh.
    PublishMenuSet(QStringLiteral("DROP TABLE c_menu_button_down"));
    // Dropping the buttons' staging table makes the swap fail. The run still ends MenuUpdated, but
    // the menu is back to rows 1, 11, 12 and 14 with their old names, ver_1 stays 3, and the log
    // reports the undo.
    EXPECT_EQ(f->Run(f->Settings(QStringLiteral("1.0.0.1"))), SyncEnd::MenuUpdated);
    EXPECT_EQ(Menu(), (QStringList{QStringLiteral("1"), QStringLiteral("基础资料"),
                                   QStringLiteral("11"), QStringLiteral("客户资料"),
                                   QStringLiteral("12"), QStringLiteral("物料资料"),
                                   QStringLiteral("14"), QStringLiteral("旧功能")}));
    EXPECT_EQ(f->Query(QStringLiteral("SELECT ver_1 FROM c_app WHERE uid_0=1")),
              QStringLiteral("3"));
    EXPECT_TRUE(f->logLines.join('\n').contains(QStringLiteral("已撤销")));
}

// Each instance is named after its engine.
INSTANTIATE_TEST_SUITE_P(Engines, SyncMenuTest,
                         ::testing::Values(Engine::SQLite, Engine::PostgreSQL), EngineParamName());

} // namespace
} // namespace zk::test
