/*
 * Runs form scripts whose session goes through the server link to a zk_server that owns the
 * company database, and checks that button rights, the open log, a run's transaction and its
 * rollback land in that database. Each test has its own ServedDatabase. OpenCompany also opens
 * `direct`, a session on the same company database, which the tests use to prepare tables and read
 * results. FormServerTest uses SQLite; FormServerPgTest uses PostgreSQL and checks ZK_REQUIRE_PG
 * before the base SetUp.
 */
#include "tests/data/pg_test_env.h"
#include "tests/runtime/form_fixture.h"
#include "tests/runtime/form_test_handlers.h"
#include "tests/server/server_process.h"
#include "util/codec.h"

#include <QFile>

namespace zk {
namespace {

// The usual set-up: the form's session works through the server link to a
// real zk_server, which owns the company database of the engine.
class FormServerBase : public ::testing::Test {
protected:
    explicit FormServerBase(test::Engine engine)
        : f(test::FormFixtureOptions{false})
        , served(engine)
    {
        test::AttachTestHandlers(f.registry);
        test::RecordedCalls().clear();
        // Emptied so that the form is not given the fixture's own SQLite file as a direct
        // connection.
        f.app.directConnection.clear();
        // A failure leaves its reason in problem, and SetUp asserts on ready with that text.
        ready = served.OpenCompany(direct, problem);
    }
    void SetUp() override { ASSERT_TRUE(ready) << problem.toStdString(); }

    // Reads through `direct`, because the rows the form writes are in the served database, not in
    // the fixture's.
    QString Value(const QString& sql)
    {
        QString value;
        direct.IsFind(sql, value);
        return value;
    }

    test::FormFixture f;
    test::ServedDatabase served;
    CDbSession direct;
    QString problem;
    bool ready = false;
};

class FormServerTest : public FormServerBase {
protected:
    FormServerTest()
        : FormServerBase(test::Engine::SQLite)
    {
    }
};

class FormServerPgTest : public FormServerBase {
protected:
    FormServerPgTest()
        : FormServerBase(test::Engine::PostgreSQL)
    {
    }
    void SetUp() override
    {
        ZK_REQUIRE_PG();
        FormServerBase::SetUp();
    }
};

// An order form whose button 3 runs `script` on CLICK; `more` adds controls.
QString OrderForm(const QString& script, const QString& more = QString())
{
    // arg(more, script) fills %1 and then %2, so the extra controls come before button 3.
    return QStringLiteral(
               "<html version='1.0' id='0'><head title='订单' pos='0,0,300,200'/><body><dialog>"
               "%1<button id='3' pos='10,50,90,80' value='保存'><ACTION><CLICK>%2"
               "</CLICK></ACTION></button></dialog></body></html>")
        .arg(more, script);
}

TEST_F(FormServerTest, RightsLogAndTransactionsGoThroughTheServer)
{
    // The group row refers to menu button uid 1, the first uid of the fresh table. State -2 hides
    // button 7 and adds it to forbidden_ids.
    direct.Execute(QStringLiteral("INSERT INTO c_menu_button(menu_uid_0,button_id_0) VALUES(5,7)"));
    direct.Execute(QStringLiteral("INSERT INTO c_menu_button_group(menu_button_uid_0,group_uid_0,"
                                  "sta_0) VALUES(1,1,-2)"));
    direct.Execute(QStringLiteral("CREATE TABLE t_order(uid_0 INTEGER PRIMARY KEY, name_0 TEXT)"));
    const QString definition =
        OrderForm(QStringLiteral("<UrlEncode values=\"INSERT INTO t_order(name_0) VALUES('甲')\"/>"
                                 "<md5/>"),
                  QStringLiteral("<button id='7' pos='10,10,90,40' value='删除'/>"));
    // Opened as menu 5 with a name, so the rights of menu 5 apply and the opening is logged under
    // that name.
    D_T1* form = f.Open(definition, QStringLiteral("5"), QStringLiteral("订单"));
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->Control(7)->isHidden());
    EXPECT_EQ(form->forbidden_ids, QStringLiteral(";7;"));
    EXPECT_EQ(Value(QStringLiteral("SELECT menu_name_0 FROM log_dh_open WHERE menu_uid_0=5")),
              QStringLiteral("订单"));

    // The insert commits on the server. md5 sets no message, so no box is expected.
    form->RunControlEvent(WindowIdOfElement(3), QStringLiteral("CLICK"));
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM t_order")), QStringLiteral("1"));
    EXPECT_TRUE(f.boxes.isEmpty()) << f.BoxTexts().join(u'|').toStdString();
}

TEST_F(FormServerTest, AFailedRunIsRolledBackOnTheServer)
{
    direct.Execute(QStringLiteral("CREATE TABLE t_order(uid_0 INTEGER PRIMARY KEY, name_0 TEXT)"));
    const QString definition =
        OrderForm(QStringLiteral("<UrlEncode values=\"INSERT INTO t_order(name_0) VALUES('甲')\"/>"
                                 "<md5 ok='0' error='库存不足'/>"));
    D_T1* form = f.Open(definition);
    ASSERT_TRUE(form);
    form->RunControlEvent(WindowIdOfElement(3), QStringLiteral("CLICK"));
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM t_order")), QStringLiteral("0"));
    EXPECT_EQ(f.BoxTexts(), QStringList{"库存不足"});
}

// A deferred constraint fails at the commit: the server's session refuses it, and the form
// reports the engine's reason instead of the script's success message.
TEST_F(FormServerPgTest, ACommitRefusedByTheServerIsAFailedRun)
{
    ASSERT_TRUE(direct.Execute(QStringLiteral("CREATE TABLE t_head(uid_0 int PRIMARY KEY)")));
    // The foreign key is checked only at the commit, so inserting head 42 with no t_head row
    // succeeds until then.
    ASSERT_TRUE(direct.Execute(QStringLiteral(
        "CREATE TABLE t_line(head_0 int REFERENCES t_head DEFERRABLE INITIALLY DEFERRED)")));
    const QString definition =
        OrderForm(QStringLiteral("<UrlEncode values='INSERT INTO t_line(head_0) VALUES(42)'/>"
                                 "<md5 message='保存成功'/>"));
    D_T1* form = f.Open(definition);
    ASSERT_TRUE(form);
    form->RunControlEvent(WindowIdOfElement(3), QStringLiteral("CLICK"));
    const QStringList shown = f.BoxTexts();
    ASSERT_EQ(shown.size(), 1);
    // The engine's text names an UPDATE: the box has the generic text and the first line.
    EXPECT_TRUE(shown[0].contains(QStringLiteral("提交事务出错"))) << shown[0].toStdString();
    // The log file keeps the engine's full text, which names the table, while the box carries only
    // the generic text.
    QFile log(D_T1::LogFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(FromGb18030(log.readAll()).contains(QStringLiteral("t_line")));
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM t_line")), QStringLiteral("0"));
}

} // namespace
} // namespace zk
