// The login dialog against a real zk_server: the user list of its worker, a successful and
// a failed login with their records, and the ids that need escaping.

#include "app_fixture.h"

#include "app/dialog_login.h"
#include "runtime/app_state/login_sql.h"
#include "util/ini.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTcpServer>
#include <QTest>

namespace zk::test {
namespace {

// LoginTest only gives these cases their suite name and adds nothing to AppFixture.
class LoginTest : public AppFixture {};

QStringList Items(QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items.append(combo.itemText(i));
    return items;
}

TEST_F(LoginTest, ListsActiveUsersSortedAndPreselectsTheRememberedOne)
{
    struct Case {
        QString remembered;
        QString selected; // empty: nothing selected
    };
    // The remembered "CLE" still selects clerk. An unknown or empty remembered id leaves nothing
    // selected, with index -1.
    const Case cases[] = {{QStringLiteral("CLE"), QStringLiteral("clerk")},
                          {QStringLiteral("admin"), QStringLiteral("admin")},
                          {QStringLiteral("nobody"), QString()},
                          {QString(), QString()}};
    for (const Case& c : cases) {
        WriteIni(QStringLiteral("cfg.ini"), QStringLiteral("SERVER"), QStringLiteral("USER"),
                 c.remembered);
        Dialog_Login login(*app_);
        ASSERT_TRUE(WaitUntil([&] { return login.UserListLoaded(); }));
        // The list is sorted and holds admin (created by init), clerk and o'neil; the disabled
        // user gone is missing.
        EXPECT_EQ(Items(*login.UserCombo()),
                  (QStringList{QStringLiteral("admin"), QStringLiteral("clerk"),
                               QStringLiteral("o'neil")}))
            << "the inactive user is not listed";
        EXPECT_EQ(login.UserCombo()->currentText(), c.selected) << c.remembered.toStdString();
        EXPECT_EQ(login.UserCombo()->currentIndex() >= 0, !c.selected.isEmpty());
    }
    // Loading the list also fills the server address and port from cfg.ini and sets db_kind to
    // "2".
    EXPECT_EQ(app_->server_ip, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(app_->server_port, server_.port());
    EXPECT_EQ(app_->db_kind, QStringLiteral("2"));
}

TEST_F(LoginTest, SuccessFillsTheSessionAndWritesTheRecords)
{
    const QString tokenBefore = app_->init_reply;
    ASSERT_TRUE(LogIn(QStringLiteral("clerk"), QStringLiteral("pw1")));
    EXPECT_EQ(app_->userid, clerkUid_);
    EXPECT_EQ(app_->user_id, QStringLiteral("clerk"));
    EXPECT_EQ(app_->username, QStringLiteral("王店员"));
    EXPECT_EQ(app_->auth, QStringLiteral("10,11,12,20"));
    EXPECT_EQ(app_->groupid, QStringLiteral("2"));
    // The session keeps the LoginDigest of the password, 32 characters long, not the typed text.
    EXPECT_EQ(app_->password, LoginDigest(QStringLiteral("pw1")));
    EXPECT_EQ(app_->password.size(), 32);
    EXPECT_FALSE(app_->init_reply.isEmpty()) << "the handshake is repeated after the attempt";

    EXPECT_FALSE(
        Query(QStringLiteral("SELECT loginTime_0 FROM c_user WHERE id_0='clerk'")).isEmpty());
    EXPECT_EQ(Query(QStringLiteral("SELECT count(*) FROM log_client_login WHERE user_uid_0=%1 "
                                   "AND name_0='clerk' AND ip_1='127.0.0.1'")
                        .arg(clerkUid_)),
              QStringLiteral("1"));
    EXPECT_FALSE(Query(QStringLiteral("SELECT time_0 FROM log_client_login")).isEmpty());
    EXPECT_EQ(ReadIni(QStringLiteral("cfg.ini"), QStringLiteral("SERVER"), QStringLiteral("USER")),
              QStringLiteral("clerk"));
}

TEST_F(LoginTest, FailureWritesARecordWithUidZeroAndSaysSo)
{
    struct Case {
        QString id;
        QString password;
    };
    // The cases are a wrong password, a disabled user and an id shaped like an injection. Each
    // shows exactly one box with the wrong-credentials text, and user_id keeps the escaped form of
    // the typed id.
    const Case cases[] = {{QStringLiteral("clerk"), QStringLiteral("wrong")},
                          {QStringLiteral("gone"), QStringLiteral("pw3")},
                          {QStringLiteral("x' OR '1'='1"), QStringLiteral("x")}};
    for (const Case& c : cases) {
        Dialog_Login login(*app_);
        ASSERT_TRUE(WaitUntil([&] { return login.UserListLoaded(); }));
        login.UserCombo()->setEditText(c.id);
        login.PasswordEdit()->setText(c.password);
        BoxAnswerer boxes;
        EXPECT_FALSE(login.TryLogin()) << c.id.toStdString();
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("用户名或密码错误")));
        EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("123456")));
        EXPECT_EQ(app_->user_id, EscapeLoginId(c.id));
    }
    EXPECT_TRUE(app_->userid.isEmpty());
    // Each failure logs a row with user_uid_0 0, so there are three in all. The third row keeps
    // the typed id unescaped, and USER stays empty.
    EXPECT_EQ(Query(QStringLiteral("SELECT count(*) FROM log_client_login WHERE user_uid_0=0")),
              QStringLiteral("3"));
    EXPECT_EQ(Query(QStringLiteral("SELECT name_0 FROM log_client_login WHERE uid_0=3")),
              QStringLiteral("x' OR '1'='1"));
    EXPECT_TRUE(ReadIni(QStringLiteral("cfg.ini"), QStringLiteral("SERVER"), QStringLiteral("USER"))
                    .isEmpty());
}

// An empty id and then an empty password each show one box titled Zk_ERP. No log_client_login row
// is written, so neither reaches a login attempt.
TEST_F(LoginTest, EmptyIdOrPasswordAsksAgainWithoutAnAttempt)
{
    Dialog_Login login(*app_);
    ASSERT_TRUE(WaitUntil([&] { return login.UserListLoaded(); }));
    BoxAnswerer boxes;
    login.UserCombo()->setEditText(QString());
    login.PasswordEdit()->setText(QStringLiteral("pw1"));
    EXPECT_FALSE(login.TryLogin());
    login.UserCombo()->setEditText(QStringLiteral("clerk"));
    login.PasswordEdit()->clear();
    EXPECT_FALSE(login.TryLogin());
    ASSERT_EQ(boxes.texts.size(), 2);
    EXPECT_EQ(boxes.texts[0], QStringLiteral("请输入或者选择用户名"));
    EXPECT_TRUE(boxes.texts[1].contains(QStringLiteral("123456")));
    EXPECT_EQ(boxes.titles, QStringList(2, QStringLiteral("Zk_ERP")));
    EXPECT_EQ(Query(QStringLiteral("SELECT count(*) FROM log_client_login")), QStringLiteral("0"));
}

// The remembered "o'n" is only part of an id. After the login, user_id holds the doubled quote,
// while the log row and cfg.ini keep the id as typed, and the next dialog preselects it.
TEST_F(LoginTest, AQuoteInTheLoginIdIsEscapedForTheQueryAndRememberedAsTyped)
{
    WriteIni(QStringLiteral("cfg.ini"), QStringLiteral("SERVER"), QStringLiteral("USER"),
             QStringLiteral("o'n"));
    ASSERT_TRUE(LogIn(QStringLiteral("o'neil"), QStringLiteral("pw2")));
    EXPECT_EQ(app_->user_id, QStringLiteral("o''neil"));
    EXPECT_EQ(app_->username, QStringLiteral("O'Neil"));
    EXPECT_EQ(Query(QStringLiteral("SELECT name_0 FROM log_client_login WHERE user_uid_0=%1")
                        .arg(app_->userid)),
              QStringLiteral("o'neil"));
    EXPECT_EQ(ReadIni(QStringLiteral("cfg.ini"), QStringLiteral("SERVER"), QStringLiteral("USER")),
              QStringLiteral("o'neil"));
    // And the next start finds the remembered id in the list.
    Dialog_Login again(*app_);
    ASSERT_TRUE(WaitUntil([&] { return again.UserListLoaded(); }));
    EXPECT_EQ(again.UserCombo()->currentText(), QStringLiteral("o'neil"));
}

TEST_F(LoginTest, AnUnreachableDatabaseIsReportedWhileTheListLoads)
{
    // With port 1 the list load still ends, but with an error box and an empty combo. The box can
    // come after the loaded flag is set, hence the second wait.
    PointConfigAt(1); // nothing listens on port 1
    Dialog_Login login(*app_);
    BoxAnswerer boxes;
    ASSERT_TRUE(WaitUntil([&] { return login.UserListLoaded(); }));
    WaitUntil([&] { return !boxes.texts.isEmpty(); }, 2000);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], QStringLiteral("数据库打开出错,请检查数据库!"));
    EXPECT_EQ(login.UserCombo()->count(), 0);
}

// A server that takes the connection but never answers: closing the login dialog does not
// wait for the list's worker, which would otherwise sit out the whole request time-out.
TEST_F(LoginTest, ClosingTheDialogDoesNotWaitForASilentServer)
{
    // The dialog is destroyed while its worker is still waiting for an answer, and the destructor
    // must return within five seconds.
    QTcpServer silent; // listens, never accepts: connections wait in its backlog
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    PointConfigAt(silent.serverPort());
    QElapsedTimer clock;
    {
        Dialog_Login login(*app_);
        QTest::qWait(300); // the worker is waiting for the server's answer by now
        EXPECT_FALSE(login.UserListLoaded());
        clock.start();
    }
    EXPECT_LT(clock.elapsed(), 5000);
}

} // namespace
} // namespace zk::test
