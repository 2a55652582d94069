// cfg.ini [DEBUG] SQL_TRACE: the client traces its forms' statements to the file it names.

#include "app/app_startup.h"
#include "app/main_app.h"
#include "app_fixture.h"
#include "data/schema/company_init.h"
#include "runtime/form_window/form_window.h"
#include "tests/common/test_env.h"
#include "util/ini.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace zk::test {
namespace {

TEST(SqlTraceSettingTest, TheFormsOfTheClientTraceToTheConfiguredFile)
{
    ScopedHome home;
    const QString connection =
        QStringLiteral("Provider=SQLite;Data Source=") + home.file(QStringLiteral("company.db"));
    CDbSession db;
    db.SetConnectionString(connection);
    QString message;
    // The company database that the form will query through its direct connection.
    ASSERT_TRUE(db.Open() && InitCompanyDatabase(db, CompanySetup{QStringLiteral("甲")}, message));
    db.Close();
    // A relative name; the trace is then looked for in the home folder.
    WriteIni(home.file(QStringLiteral("cfg.ini")), QStringLiteral("DEBUG"),
             QStringLiteral("SQL_TRACE"), QStringLiteral("sql-trace.tsv"));
    StartOptions options;
    options.home = home.path();
    // The test program fails the program-name check, and that box must be answered.
    BoxAnswerer boxes; // the program-name check of the test program
    {
        CMainApp app;
        InitInstance(app, options);
        // The setting creates a tracer at start-up.
        ASSERT_TRUE(app.form_context.sqlTrace);
        app.userid = QStringLiteral("1");
        // The direct connection makes the traced statement show the session "direct".
        app.form_context.directConnection = connection;
        // The INIT action runs one query as the form opens, so one statement is traced.
        D_T1* form = OpenFormWindow(
            app.form_context,
            QStringLiteral("<html version='1.0' id='0'><head title='跟踪' pos='0,0,200,100'>"
                           "<ACTION><INIT><query_to_wnds target_ids='1' values=\"SELECT 'x'\"/>"
                           "</INIT></ACTION></head><body><dialog>"
                           "<textbox id='1' pos='10,10,100,30'/></dialog></body></html>"),
            QString(), QString(), QStringLiteral("7"), QStringLiteral("跟踪"), QString());
        ASSERT_TRUE(form);
        // The form is deleted and the app exits inside the scope, so the file is read only after
        // the app is gone.
        delete form;
        ExitInstance(app);
    }
    QFile trace(home.file(QStringLiteral("sql-trace.tsv")));
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(trace.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("time\tsession\tform")));
    // The INIT statement's row holds, tab-separated, the session, the form title, an empty field,
    // the event, the command QueryList and the SQL text.
    EXPECT_TRUE(text.contains(QStringLiteral("\tdirect\t跟踪\t\tINIT\tQueryList\tSELECT 'x'\t")))
        << text.toStdString();
    // Puts the working directory back on the temp folder before the home goes.
    QDir::setCurrent(QDir::tempPath());
}

TEST(SqlTraceSettingTest, NoSettingNoTrace)
{
    ScopedHome home;
    StartOptions options;
    options.home = home.path();
    BoxAnswerer boxes;
    CMainApp app;
    InitInstance(app, options);
    // Without SQL_TRACE no tracer is made.
    EXPECT_EQ(app.form_context.sqlTrace, nullptr);
    ExitInstance(app);
    QDir::setCurrent(QDir::tempPath());
}

} // namespace
} // namespace zk::test
