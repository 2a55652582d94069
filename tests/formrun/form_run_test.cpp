// zk_form as a program: the fixture form of this folder on a small SQLite
// company, each kind of step, the exit statuses, the transcript and the SQL
// trace; once through a real zk_server with the client's login, and a detail
// save through a zk_server on PostgreSQL.

#include "data/schema/company_init.h"
#include "data/session/db_session.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/test_env.h"
#include "tests/server/server_process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zk::test {
namespace {

struct Outcome {
    int status = -1;
    QString out;
    QString err;
    QStringList lines; // of the transcript
};

class FormRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        connection = QStringLiteral("Provider=SQLite;Data Source=") + File("company.db");
        db.SetConnectionString(connection);
        QString message;
        ASSERT_TRUE(db.Open() &&
                    InitCompanyDatabase(db, CompanySetup{QStringLiteral("测试公司")}, message))
            << message.toStdString() << db.errorText.toStdString();
        ASSERT_TRUE(db.RunScript(QStringLiteral(
            "CREATE TABLE t_item(uid_0 INTEGER PRIMARY KEY, name_0 TEXT, note_0 TEXT, "
            "qty_1 INTEGER DEFAULT 0);"
            "INSERT INTO t_item(uid_0,name_0,note_0) VALUES(1,'螺栓',NULL),(2,'螺母','b'),"
            "(3,'垫圈','c');"
            "CREATE TABLE t_class(uid_0 INTEGER PRIMARY KEY, pUid_0 INTEGER, name_0 TEXT);"
            "INSERT INTO t_class VALUES(1,0,'五金'),(2,1,'紧固件'),(3,0,'电子');"
            "CREATE TABLE t_line(uid_0 INTEGER PRIMARY KEY AUTOINCREMENT, order_uid_0 INTEGER, "
            "item_uid_0 INTEGER, qty_1 INTEGER)")))
            << db.errorText.toStdString();
        db.Close();
    }

    QString File(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    static QString Form()
    {
        return SourceDir() + QStringLiteral("/formrun/fixtures/steps_form.xml");
    }

    // zk_form run on the fixture form with these steps and extra arguments.
    Outcome RunSteps(const QString& steps, QStringList extra = {},
                     const QStringList& target = {Form()})
    {
        QFile file(File("run.steps"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(steps.toUtf8());
        file.close();
        QStringList arguments{QStringLiteral("run")};
        arguments << target;
        if (!extra.contains(QStringLiteral("--server")))
            arguments << QStringLiteral("--db") << connection;
        arguments << QStringLiteral("--steps") << File("run.steps") << extra;
        return RunProgram(arguments);
    }

    static Outcome RunProgram(const QStringList& arguments)
    {
        const RunResult result = test::RunBuiltProgram(QStringLiteral("zk_form"), arguments);
        return Outcome{result.status, result.out, result.err,
                       result.out.split(u'\n', Qt::SkipEmptyParts)};
    }

    QString Value(const QString& sql)
    {
        CDbSession session;
        session.SetConnectionString(connection);
        QString value;
        if (session.Open())
            session.IsFind(sql, value);
        return value;
    }

    QTemporaryDir dir;
    QString connection;
    CDbSession db;
};

TEST_F(FormRunTest, EveryKindOfStepDrivesTheFixtureForm)
{
    const Outcome run = RunSteps(QStringLiteral(R"(# INIT filled the grid and the tree
expect rows 20 3
expect cell 20 2 1 "螺母"
expect checked 30 1 on
# typing rules (upper case, six characters) and EN_CHANGE
type 1 "abcdefgh"
expect text 1 "ABCDEF"
expect text 2 "改:ABCDEF"
key 1 Return
expect text 3 "回车"
key 1 Tab
expect text 3 "离开"
set 2 "静静"
expect text 2 "静静"
select 20 2
click 4
expect cell 20 2 2 "b+"
expect sql "SELECT qty_1 FROM t_item ORDER BY uid_0" "0\n1\n0"
select 20 3
key 2 F5
expect sql "SELECT qty_1 FROM t_item ORDER BY uid_0" "0\n1\n1"
select 20 1 2
event 20 DCLICK
expect text 3 "双击1"
type 9 "乙"
expect text 3 "选了乙"
edit 20 3 1 "新垫圈"
expect cell 20 3 1 "新垫圈"
expect cell 20 3 2 "[新垫圈]"
tree 30 2
expect text 2 "树变了"
tick 30 3 on
expect checked 30 3 on
expect enabled 10 no
expect visible 8 no
expect visible 4 yes
click 7
expect messages 1
expect error "UPDATE t_missing"
select 20 1
answer yes
click 6
expect text 3 "删后"
expect sql "SELECT count(*) FROM t_item" "2"
dump 20
wait 20
close
expect sql "SELECT name_0 FROM t_item ORDER BY uid_0" "螺母\n垫圈"
)"));
    EXPECT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_EQ(run.lines.last(), QStringLiteral("25 passed, 0 failed"));
    EXPECT_TRUE(run.lines.contains(QStringLiteral("question [操作确认] 是否确认操作？ -> yes")));
    EXPECT_TRUE(run.lines.contains(QStringLiteral("ok 45: dump 20")));
    // The dump: the header, then the rows, between its step and the next.
    const qsizetype dump = run.lines.indexOf(QStringLiteral("ok 45: dump 20"));
    ASSERT_GT(dump, 4);
    EXPECT_EQ(run.lines.mid(dump - 4, 4),
              (QStringList{"名称\t备注", "螺栓\t", "螺母\tb+", "新垫圈\t[新垫圈]"}));
    // The row edited in place was saved by nothing (no save command ran), so the
    // database keeps its own name; the grid showed the edit.
    EXPECT_EQ(Value(QStringLiteral("SELECT note_0 FROM t_item WHERE uid_0=3")),
              QStringLiteral("c+"));
}

// The detail save form's third line names a material that does not exist: the
// run saves nothing; corrected, every line is written once, and a second click
// writes nothing more.
const QString kFailedThenCorrectedSave = QStringLiteral(R"(edit 20 3 2 "铁钉"
click 6
expect error "表格第3行,第2列（物料）,铁钉对应基础数据异常"
expect sql "SELECT count(*) FROM t_line" "0"
edit 20 3 2 "垫圈"
click 6
expect sql "SELECT order_uid_0,item_uid_0,qty_1 FROM t_line ORDER BY uid_0" "7\t1\t1\n7\t2\t2\n7\t3\t3"
click 6
expect sql "SELECT count(*) FROM t_line" "3"
)");

// A save whose third line fails is rolled back whole: the two lines before it
// are new again, so the corrected save writes every line exactly once. The
// form copies the items as new lines (reset_detail) when it opens.
TEST_F(FormRunTest, ARolledBackDetailSaveWritesEveryLineOnceWhenRepeated)
{
    const Outcome run =
        RunSteps(QStringLiteral("expect rows 20 3\n") + kFailedThenCorrectedSave, {},
                 {SourceDir() + QStringLiteral("/formrun/fixtures/detail_save_form.xml")});
    EXPECT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();
}

// The same save through zk_server on PostgreSQL, where new lines go at once: a
// line the engine refuses and a line whose look-up fails each leave nothing
// written, and the corrected save writes every line once.
TEST_F(FormRunTest, ARolledBackDetailSaveThroughTheServerOnPostgreSql)
{
    ZK_REQUIRE_PG();
    ServedDatabase served(Engine::PostgreSQL);
    CDbSession company;
    QString problem;
    ASSERT_TRUE(served.OpenCompany(company, problem)) << problem.toStdString();
    ASSERT_TRUE(company.RunScript(
        QStringLiteral("CREATE TABLE t_item(uid_0 INTEGER PRIMARY KEY, name_0 TEXT, note_0 TEXT, "
                       "qty_1 INTEGER DEFAULT 0);"
                       "INSERT INTO t_item(uid_0,name_0) VALUES(1,'螺栓'),(2,'螺母'),(3,'垫圈');"
                       "CREATE TABLE t_line(uid_0 SERIAL PRIMARY KEY, order_uid_0 INTEGER, "
                       "item_uid_0 INTEGER, qty_1 INTEGER)")))
        << company.errorText.toStdString();
    const Outcome run =
        RunSteps(QStringLiteral(R"(expect rows 20 3
edit 20 2 3 "多"
click 6
expect error "操作异常"
expect sql "SELECT count(*) FROM t_line" "0"
edit 20 2 3 "2"
)") + kFailedThenCorrectedSave,
                 {QStringLiteral("--server"), QStringLiteral("127.0.0.1:%1").arg(served.port()),
                  QStringLiteral("--key"), ServedDatabase::kKey},
                 {SourceDir() + QStringLiteral("/formrun/fixtures/detail_save_form.xml")});
    EXPECT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();
}

TEST_F(FormRunTest, AFailingExpectGivesExitOneAndAClearLine)
{
    const Outcome run = RunSteps(QStringLiteral("expect text 3 \"甲\"\nset 3 \"乙\\t丙\"\n"
                                                "expect text 3 \"乙\"\nexpect rows 20 3\n"
                                                "click 10\ntype 11 \"改\"\n"));
    EXPECT_EQ(run.status, 1) << run.out.toStdString();
    EXPECT_EQ(run.lines,
              (QStringList{"FAIL 1: expect text 3 \"甲\": \"\"", "ok 2: set 3 \"乙\\t丙\"",
                           "FAIL 3: expect text 3 \"乙\": \"乙\\t丙\"", "ok 4: expect rows 20 3",
                           "FAIL 5: click 10: 控件 10 已禁用",
                           "FAIL 6: type 11 \"改\": 控件 11 只读", "1 passed, 4 failed"}));
}

TEST_F(FormRunTest, BadInputGivesExitTwoWithTheLine)
{
    const Outcome bad = RunSteps(QStringLiteral("expect rows 20 3\n\nexpect rows 20 three\n"));
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.out.isEmpty()) << "nothing runs: " << bad.out.toStdString();
    EXPECT_TRUE(bad.err.contains(File("run.steps") + QStringLiteral(":3: three 不是整数")))
        << bad.err.toStdString();

    const QStringList badLines[] = {
        {QStringLiteral("run")},
        {QStringLiteral("go"), Form()},
        {QStringLiteral("run"), Form()},
        {QStringLiteral("run"), Form(), QStringLiteral("--db")},
        {QStringLiteral("run"), Form(), QStringLiteral("--uid"), QStringLiteral("5"),
         QStringLiteral("--db"), connection},
        {QStringLiteral("run"), Form(), QStringLiteral("--server"), QStringLiteral("host")},
        {QStringLiteral("run"), Form(), QStringLiteral("--db"), connection,
         QStringLiteral("--user"), QStringLiteral("admin")},
        {QStringLiteral("run"), Form(), QStringLiteral("--db"), connection,
         QStringLiteral("--colour"), QStringLiteral("red")},
    };
    for (const QStringList& arguments : badLines) {
        const Outcome run = RunProgram(arguments);
        EXPECT_EQ(run.status, 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("zk_form: ")) &&
                    run.err.contains(QStringLiteral("zk_form run FORM.xml|--uid N")))
            << run.err.toStdString();
    }
    const Outcome help = RunProgram({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("expect cell GRID ROW COL \"text\"")));
}

TEST_F(FormRunTest, AFormThatCannotOpenGivesExitThreeWithTheReason)
{
    const Outcome noMenu = RunSteps(QString(), {}, {QStringLiteral("--uid"), QStringLiteral("77")});
    EXPECT_EQ(noMenu.status, 3);
    EXPECT_TRUE(noMenu.err.contains(QStringLiteral("c_menu_dh 中没有 uid 为 77 的菜单")))
        << noMenu.err.toStdString();

    const Outcome noDatabase =
        RunProgram({QStringLiteral("run"), Form(), QStringLiteral("--db"),
                    QStringLiteral("Provider=SQLite;Data Source=") + File("missing/none.db")});
    EXPECT_EQ(noDatabase.status, 3);
    EXPECT_TRUE(noDatabase.err.contains(QStringLiteral("连接服务器出错")))
        << noDatabase.err.toStdString();

    const Outcome wrongPassword =
        RunSteps(QString(), {QStringLiteral("--user"), QStringLiteral("admin"),
                             QStringLiteral("--password"), QStringLiteral("654321")});
    EXPECT_EQ(wrongPassword.status, 3);
    EXPECT_TRUE(wrongPassword.err.contains(QStringLiteral("登录失败")))
        << wrongPassword.err.toStdString();
    // The failed attempt is recorded as the client records it.
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM log_client_login WHERE user_uid_0=0")),
              QStringLiteral("1"));
}

TEST_F(FormRunTest, AQuestionAnsweredNoStopsTheScript)
{
    const Outcome run = RunSteps(QStringLiteral("select 20 1\nanswer no\nclick 6\n"
                                                "expect messages 1\nexpect text 3 \"\"\n"
                                                "expect rows 20 3\n"
                                                "select 20 2\nclick 6\nanswer cancel\n"));
    EXPECT_EQ(run.status, 1) << run.out.toStdString();
    // No answer: the default button (OK) and the transcript says so; an answer
    // that no question took fails the run.
    EXPECT_EQ(
        run.lines.mid(2),
        (QStringList{"question [操作确认] 是否确认操作？ -> no", "ok 3: click 6",
                     "ok 4: expect messages 1", "ok 5: expect text 3 \"\"",
                     "ok 6: expect rows 20 3", "ok 7: select 20 2",
                     "question [操作确认] 是否确认操作？ -> ok (default: no answer given)",
                     "ok 8: click 6", "ok 9: answer cancel",
                     "FAIL 9: answer cancel: 没有问题或对话框用到这个回答", "3 passed, 1 failed"}));
    EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(uid_0) FROM t_item")),
              QStringLiteral("1,3"));
}

TEST_F(FormRunTest, TheTraceListsTheStatementsOfOneClickWithTheirTranslations)
{
    const Outcome run = RunSteps(QStringLiteral("select 20 2\nclick 4\n"),
                                 {QStringLiteral("--trace"), File("trace.tsv")});
    ASSERT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();
    QFile file(File("trace.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("time\tsession\tform\tcontrol\tevent\toperation\tsql\t"
                                            "translated\tms\trows\terror"));
    QStringList click;
    QString update;
    for (const QString& line : lines) {
        const QStringList f = line.split(u'\t');
        ASSERT_EQ(f.size(), 11) << line.toStdString();
        if (f[2] == u"步骤夹具" && f[3] == u"4" && f[4] == u"CLICK") {
            click.append(f[5]);
            if (f[6].startsWith(QStringLiteral("UPDATE t_item")))
                update = line;
            EXPECT_EQ(f[1], QStringLiteral("direct"));
            EXPECT_TRUE(f[10].isEmpty()) << line.toStdString();
        }
    }
    // The transaction, the rights check, the run_sql statement and the refill.
    EXPECT_EQ(click, (QStringList{"BeginTrans", "IsFind", "Execute", "QueryTable", "CommitTrans"}));
    const QStringList f = update.split(u'\t');
    ASSERT_EQ(f.size(), 11);
    EXPECT_EQ(f[6], QStringLiteral("UPDATE t_item SET qty_1=qty_1+1, note_0=ISNULL(note_0,'')+'+' "
                                   "WHERE uid_0=2"));
    // The text SQLite ran: ISNULL and the + of texts are the legacy dialect's.
    EXPECT_TRUE(f[7].startsWith(QStringLiteral("UPDATE t_item SET "))) << f[7].toStdString();
    EXPECT_FALSE(f[7].contains(QStringLiteral("ISNULL("))) << f[7].toStdString();
    EXPECT_EQ(f[9], QStringLiteral("1")); // one row changed
}

TEST_F(FormRunTest, RunsThroughARealServerWithTheClientsLogin)
{
    ServerProcess server;
    ASSERT_TRUE(server.Start({QStringLiteral("--listen"), QStringLiteral("127.0.0.1"),
                              QStringLiteral("--port"), QStringLiteral("0"),
                              QStringLiteral("--key"), QStringLiteral("k3y"),
                              QStringLiteral("--db"), connection, QStringLiteral("--files"),
                              File("files"), QStringLiteral("--secret"), File("server.secret")}))
        << server.Log().toStdString();
    // The form is stored under menu uid 5, as zk_admin imports the demo's forms.
    const RunResult admin = test::RunBuiltProgram(
        QStringLiteral("zk_admin"),
        {QStringLiteral("--db"), connection, QStringLiteral("form"), QStringLiteral("import"),
         Form(), QStringLiteral("--uid"), QStringLiteral("5"), QStringLiteral("--name"),
         QStringLiteral("夹具"), QStringLiteral("--parent"), QStringLiteral("0"),
         QStringLiteral("--leaf"), QStringLiteral("1"), QStringLiteral("--order"),
         QStringLiteral("1"), QStringLiteral("--level"), QStringLiteral("0")});
    ASSERT_EQ(admin.status, 0) << admin.err.toStdString();
    const QString address = QStringLiteral("127.0.0.1:%1").arg(server.port());
    const Outcome run = RunSteps(
        QStringLiteral(
            "select 20 2\nclick 4\nexpect sql \"SELECT qty_1 FROM t_item WHERE uid_0=2\" \"1\"\n"),
        {QStringLiteral("--server"), address, QStringLiteral("--key"), QStringLiteral("k3y"),
         QStringLiteral("--user"), QStringLiteral("admin"), QStringLiteral("--password"),
         QStringLiteral("123456"), QStringLiteral("--trace"), File("trace.tsv")},
        {QStringLiteral("--uid"), QStringLiteral("5")});
    EXPECT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();
    // The client's login: the record of the login, the login time.
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM log_client_login WHERE user_uid_0=1")),
              QStringLiteral("1"));
    EXPECT_FALSE(Value(QStringLiteral("SELECT loginTime_0 FROM c_user WHERE uid_0=1")).isEmpty());
    QFile trace(File("trace.tsv"));
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(trace.readAll());
    EXPECT_TRUE(
        text.contains(QStringLiteral("\tserver\t步骤夹具\t4\tCLICK\tExecute\tUPDATE t_item")))
        << text.toStdString();
    // The open log names the menu item, as the main window opens it.
    EXPECT_EQ(Value(QStringLiteral("SELECT menu_name_0 FROM log_dh_open WHERE menu_uid_0=5")),
              QStringLiteral("夹具"));

    // A wrong key: the server refuses the handshake and the form cannot open.
    const Outcome refused = RunSteps(QString(), {QStringLiteral("--server"), address,
                                                 QStringLiteral("--key"), QStringLiteral("wrong")});
    EXPECT_EQ(refused.status, 3) << refused.out.toStdString();
}

// Pop-up forms: show_dialog with an inline pop-up and its extra parameter, a stored
// form with both, a form named by a query; an edit box's modal picker, inline and
// stored. The steps after the one that opens a pop-up act in it until it closes.
// Then cmd with its time-out.
TEST_F(FormRunTest, PopUpFormsAndShellCommandsThroughSteps)
{
    const QString fixtures = SourceDir() + QStringLiteral("/formrun/fixtures/");
    const RunResult admin = test::RunBuiltProgram(
        QStringLiteral("zk_admin"),
        {QStringLiteral("--db"), connection, QStringLiteral("form"), QStringLiteral("import"),
         fixtures + QStringLiteral("popup_stored.xml"), QStringLiteral("--uid"),
         QStringLiteral("12"), QStringLiteral("--name"), QStringLiteral("存储"),
         QStringLiteral("--parent"), QStringLiteral("0"), QStringLiteral("--leaf"),
         QStringLiteral("1"), QStringLiteral("--order"), QStringLiteral("1"),
         QStringLiteral("--level"), QStringLiteral("0")});
    ASSERT_EQ(admin.status, 0) << admin.err.toStdString();
    QTemporaryDir home;
    QFile cfg(home.filePath(QStringLiteral("cfg.ini")));
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.write("[CMD]\r\nTIMEOUT=1\r\n");
    cfg.close();

    const Outcome run = RunSteps(
        QStringLiteral(
            R"(# Inline pop-up 3 with its first extra parameter (7 disabled); the last column
# of row 2 is its value and goes into its box 2.
select 20 2
click 4
expect text 1 "b/甲/乙"
expect text 2 "b"
expect enabled 7 no
type 2 "改过"
click 9
expect text 3 "回写改过"
# The stored form of menu 12 with both extra parameters; control 3 gives the value.
click 6
expect text 3 "值回写改过"
expect enabled 1 no
expect visible 2 no
close
expect rows 20 3
# The form a query names from the selected row's name; no row: nothing opens.
select 20 2
click 7
expect text 1 "2//"
close
select 20 1
click 7
expect rows 20 3
# The pickers of the edit boxes are modal: inline, then stored and cancelled.
set 2 "K1"
browse 2
expect text 1 "K1"
click 9
expect text 3 "P-K1"
browse 8
expect enabled 1 no
close
expect text 8 ""
expect text 3 "P-K1"
# cmd: the selected row's uid in the command line; one that hangs is ended at the
# time-out of cfg.ini and the run is reported.
select 20 3
click 10
expect text 3 "命令3"
click 11
expect error "命令运行超过1秒，已被终止！"
expect text 3 "慢"
)"),
        {QStringLiteral("--home"), home.path()},
        {fixtures + QStringLiteral("web_dialog_form.xml")});
    EXPECT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.lines.contains(QStringLiteral("window [明细]"))) << run.out.toStdString();
    EXPECT_TRUE(run.lines.contains(QStringLiteral("window [存储弹出]"))) << run.out.toStdString();
    EXPECT_TRUE(run.lines.contains(QStringLiteral("window [选择]"))) << run.out.toStdString();
}

} // namespace
} // namespace zk::test
