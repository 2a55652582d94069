/*
 * Builds, for each app test, a temporary home holding a SQLite company database, a real zk_server
 * started on that database, cfg.ini pointing at the server, and a CMainApp already connected to
 * it. The fixture keeps its own CDbSession open on the same database file, which it uses to
 * arrange rows and check what the dialogs wrote. The app itself reaches the data only through the
 * server. BoxAnswerer and WaitUntil let a test run modal boxes and background loads without a
 * user. TearDown releases the app, the server, the session and the home in that order.
 */
#include "app_fixture.h"

#include "app/dialog_login.h"
#include "data/schema/company_init.h"
#include "runtime/codec/form_blob.h"
#include "util/ini.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QThread>
#include <QTimer>

namespace zk::test {

// Holding the QTimer in this struct lets the header declare it only by name.
struct BoxAnswerer::Timer {
    QTimer timer;
};

BoxAnswerer::BoxAnswerer()
    : timer_(std::make_unique<Timer>())
{
    // Every 50 ms, if the active modal widget is a QDialog, this joins its non-empty label texts
    // with newlines, records them and the window title, and accepts the box. The timer fires only
    // while events are processed, for example inside the box's own event loop, and it stops when
    // the BoxAnswerer is destroyed.
    QObject::connect(&timer_->timer, &QTimer::timeout, [this] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box)
            return;
        QStringList parts;
        for (QLabel* label : box->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                parts.append(label->text());
        texts.append(parts.join(QLatin1Char('\n')));
        titles.append(box->windowTitle());
        box->accept();
    });
    timer_->timer.start(50);
}

BoxAnswerer::~BoxAnswerer() = default;

// Each round processes events for up to 20 ms so that queued signals from worker threads get
// delivered, then sleeps 2 ms. The final check lets a condition that became true at the deadline
// still count.
bool WaitUntil(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < milliseconds) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return condition();
}

void AppFixture::SetUp()
{
    // The home comes first because it holds the database file, the server's files folder, its
    // secret and its log.
    home_ = std::make_unique<ScopedHome>();
    const QString connection =
        QStringLiteral("Provider=SQLite;Data Source=") + home_->file(QStringLiteral("company.db"));
    db_.SetConnectionString(connection);
    ASSERT_TRUE(db_.Open()) << db_.errorText.toStdString();
    QString message;
    CompanySetup setup;
    setup.company = QStringLiteral("示范贸易有限公司");
    ASSERT_TRUE(InitCompanyDatabase(db_, setup, message)) << message.toStdString();
    // clerk has group 2 and four authorisations, and its uid is kept for the tests. o'neil
    // exercises quoting. gone has no group and is then set to 停用, so it is left out of the user
    // list.
    NewUser clerk{QStringLiteral("clerk"), QStringLiteral("王店员"), QStringLiteral("pw1"),
                  QStringLiteral("2"), QStringLiteral("10,11,12,20")};
    ASSERT_TRUE(AddUser(db_, clerk, clerkUid_, message)) << message.toStdString();
    QString uid;
    ASSERT_TRUE(AddUser(db_,
                        {QStringLiteral("o'neil"), QStringLiteral("O'Neil"), QStringLiteral("pw2"),
                         QStringLiteral("2"), QStringLiteral("10")},
                        uid, message));
    ASSERT_TRUE(AddUser(db_,
                        {QStringLiteral("gone"),
                         QStringLiteral("离职"),
                         QStringLiteral("pw3"),
                         {},
                         QStringLiteral("10")},
                        uid, message));
    Exec(QStringLiteral("UPDATE c_user SET state_0='停用' WHERE id_0='gone'"));

    // Port 0 lets the server pick a free port, and PointConfigAt then reads the real one from
    // server_.
    ASSERT_TRUE(server_.Start({QStringLiteral("--port"), QStringLiteral("0"),
                               QStringLiteral("--key"), kKey, QStringLiteral("--db"), connection,
                               QStringLiteral("--files"), home_->file(QStringLiteral("files")),
                               QStringLiteral("--secret"), home_->file(QStringLiteral("secret")),
                               QStringLiteral("--log"), home_->file(QStringLiteral("server.log"))}))
        << server_.Log().toStdString();
    PointConfigAt();
    app_ = std::make_unique<CMainApp>();
    // program_folder must end with a slash.
    app_->program_folder = home_->path() + QStringLiteral("/");
    ASSERT_TRUE(app_->ConnectToServer());
}

void AppFixture::TearDown()
{
    // The app is released before the server stops, and the session is closed before the home that
    // holds the database file is removed.
    app_.reset();
    server_.Stop();
    db_.Close();
    home_.reset();
}

QString AppFixture::Query(const QString& sql)
{
    QString value;
    db_.IsFind(sql, value);
    return value;
}

void AppFixture::Exec(const QString& sql)
{
    ASSERT_TRUE(db_.Execute(sql)) << db_.errorText.toStdString();
}

void AppFixture::AddMenu(int uid, int parent, int level, bool leaf, int order, const QString& name)
{
    Exec(QStringLiteral("INSERT INTO c_menu_dh(uid_0,pUid_0,level_0,leaf_0,order_0,name_0) "
                        "VALUES(%1,%2,%3,%4,%5,'%6')")
             .arg(uid)
             .arg(parent)
             .arg(level)
             .arg(leaf ? 1 : 0)
             .arg(order)
             .arg(name));
    // For a leaf with uid 5 and name 订单, the stored form has id 5, title 订单 and one static text
    // 订单.
    if (leaf)
        StoreForm(uid, QStringLiteral("<html id='%1'><head title='%2' pos='0,0,400,300'/>"
                                      "<body><dialog>"
                                      "<static id='1' pos='10,10,200,30' value='%2'/>"
                                      "</dialog></body></html>")
                           .arg(uid)
                           .arg(name));
}

void AppFixture::StoreForm(int uid, const QString& xml)
{
    // Selects the menu row by uid and writes the encoded form text into its form_0 column. A
    // failure stops the test with the session's error text.
    ASSERT_TRUE(db_.UpdateBinaryRecord(
        QStringLiteral("SELECT form_0 FROM c_menu_dh WHERE uid_0=%1").arg(uid),
        {QStringLiteral("form_0")}, {EncodeFormText(xml)}))
        << db_.errorText.toStdString();
}

// A port of 0 writes the server's own port; PointConfigAt(1) writes PORT=1.
void AppFixture::PointConfigAt(int port)
{
    const QString ini = QStringLiteral("cfg.ini");
    WriteIni(ini, QStringLiteral("SERVER"), QStringLiteral("IP"), QStringLiteral("127.0.0.1"));
    WriteIni(ini, QStringLiteral("SERVER"), QStringLiteral("PORT"),
             QString::number(port ? port : server_.port()));
    WriteIni(ini, QStringLiteral("SERVER"), QStringLiteral("KEY"), kKey);
}

// Waits for the user list, types the id and password, and lets a BoxAnswerer accept any box
// TryLogin shows, so a failed login returns false instead of blocking.
bool AppFixture::LogIn(const QString& id, const QString& password)
{
    Dialog_Login login(*app_);
    if (!WaitUntil([&] { return login.UserListLoaded(); }))
        return false;
    login.UserCombo()->setEditText(id);
    login.PasswordEdit()->setText(password);
    BoxAnswerer boxes;
    return login.TryLogin();
}

} // namespace zk::test
