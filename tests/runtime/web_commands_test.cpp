// The web and shell commands on a form of the form fixture: requests against a real
// HTTP server on loopback, shell command lines through /bin/sh, the source address
// from a grid row or a control, and their failures.

#include "runtime/commands/web_dialog_handlers.h"
#include "tests/common/local_web_server.h"
#include "tests/common/qstring_printer.h"
#include "tests/runtime/query_fixture.h"
#include "util/ini.h"

#include <QElapsedTimer>

#include <atomic>
#include <mutex>

namespace zk::test {
namespace {

// 1 address, 2 request data, 3 answer, 4 command output; grid 20 of goods.
const QString kBody =
    QStringLiteral("<textbox id='1' pos='10,10,310,30'/><textbox id='2' pos='10,40,310,60'/>"
                   "<textbox id='3' pos='10,70,310,90'/><textbox id='4' pos='10,100,310,120'/>"
                   "<table id='20' pos='400,10,800,300'><PARA><col_info>"
                   "<col id='1' title='编码' width='80'/><col id='2' title='网址' width='200'/>"
                   "</col_info></PARA></table>");

class WebCommandsTest : public QueryFormTest {
protected:
    void SetUp() override
    {
        QueryFormTest::SetUp();
        Sql(QStringLiteral(
            "CREATE TABLE c_site(uid_0 INTEGER PRIMARY KEY, code_0 TEXT, url_0 TEXT);"
            "INSERT INTO c_site VALUES(11,'A1','http://127.0.0.1:1/a');"
            "INSERT INTO c_site VALUES(12,'B2','http://127.0.0.1:1/b');"));
        Open(kBody);
        ASSERT_TRUE(Run(QStringLiteral("<select_info_table><para_info table_id='20' "
                                       "select='SELECT uid_0,code_0,url_0 FROM c_site ORDER BY "
                                       "uid_0'/></select_info_table>")));
    }

    // A request command with these parameters; the error text it left.
    bool Request(const QString& name, const QString& params)
    {
        form->error_text.clear();
        return Run(QStringLiteral("<%1><para_info %2/></%1>").arg(name, params));
    }
};

// What a request sends and where its answer or its failure goes.
TEST_F(WebCommandsTest, RequestsSendTheDataAndWriteTheAnswer)
{
    std::mutex mutex;
    std::string seen;
    LocalWebServer web([&](httplib::Server& server) {
        const auto echo = [&](const httplib::Request& req, httplib::Response& res) {
            const std::lock_guard lock(mutex);
            seen = req.method + " " + req.target + " " + req.body;
            res.set_content("答复", "text/plain; charset=utf-8");
        };
        server.Get("/echo", echo);
        server.Post("/echo", echo);
    });
    SetText(2, QStringLiteral("q=1"));

    struct Case {
        const char* command;
        QString address;
        bool ok;
        std::string request; // what the server saw
        QString answer;      // control 3 afterwards
    };
    const QString echo = web.Url(QStringLiteral("/echo"));
    const QString missing = web.Url(QStringLiteral("/missing"));
    const Case cases[] = {
        {"get_html", echo, true, "GET /echo?q=1 ", QStringLiteral("答复")},
        {"get_html", echo + QStringLiteral("?a=b"), true, "GET /echo?a=b&q=1 ",
         QStringLiteral("答复")},
        {"post_html", echo, true, "POST /echo q=1", QStringLiteral("答复")},
        {"post_html", missing, false, "", QStringLiteral("网站服务器错误") + missing},
        {"post_html", QStringLiteral("ftp:/x"), false, "",
         QStringLiteral("ftp:/x不是有效有网络地址！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.address.toStdString());
        seen.clear();
        SetText(1, c.address);
        SetText(3, QStringLiteral("旧"));
        EXPECT_EQ(Request(QString::fromLatin1(c.command),
                          QStringLiteral("url_id='1' value_id='2' result_id='3'")),
                  c.ok);
        EXPECT_EQ(Text(3), c.answer);
        // A failure stops the script with the text it wrote.
        EXPECT_EQ(form->error_text, c.ok ? QString() : c.answer);
        const std::lock_guard lock(mutex);
        EXPECT_EQ(seen, c.request);
    }
}

// Where the address comes from, and what is said when there is none.
TEST_F(WebCommandsTest, TheAddressComesFromTheSelectedRowOrAControl)
{
    LocalWebServer web([](httplib::Server& server) {
        server.Get("/a", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("甲", "text/plain; charset=utf-8");
        });
    });
    Sql(QStringLiteral("UPDATE c_site SET url_0='%1' WHERE uid_0=12").arg(web.Url("/a")));
    ASSERT_TRUE(Run(QStringLiteral(
        "<select_info_table><para_info table_id='20' "
        "select='SELECT uid_0,code_0,url_0 FROM c_site ORDER BY uid_0'/></select_info_table>")));

    // No selected row, no grid and no control, no result control.
    struct Case {
        QString params;
        QString error;
    };
    const Case failures[] = {
        {QStringLiteral("table_id='20' col='2' result_id='3'"), QStringLiteral("请选择记录！")},
        {QStringLiteral("result_id='3'"),
         QStringLiteral("请选择记录或者录入关联索引的指定控件编号url_id！")},
        {QStringLiteral("url_id='1' result_id=''"), QStringLiteral("请指定控件编号result_id！")},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.params.toStdString());
        EXPECT_FALSE(Request(QStringLiteral("get_html"), c.params));
        EXPECT_EQ(form->error_text, c.error);
    }
    EXPECT_FALSE(Request(QStringLiteral("open_url"), QStringLiteral("table_id='20' col='2'")));
    EXPECT_EQ(form->error_text, QStringLiteral("请选择记录！"));

    Grid(20)->SelectRow(1);
    EXPECT_TRUE(
        Request(QStringLiteral("get_html"), QStringLiteral("table_id='20' col='2' result_id='3'")));
    EXPECT_EQ(Text(3), QStringLiteral("甲"));
    // The desktop could not open it (the fixture opens nothing): the address is named.
    // Column 0 is the row's uid.
    EXPECT_FALSE(Request(QStringLiteral("open_url"), QStringLiteral("table_id='20' col='0'")));
    EXPECT_EQ(form->error_text,
              QStringLiteral("打开链接(12)出错！\n链接格式是否正确？ 网络是否正常？"));
}

// post2_html keeps the cookies of its login for the requests after it; get_html and a
// new login do not see them.
TEST_F(WebCommandsTest, Post2HtmlGoesOnInTheSessionOfItsLogin)
{
    std::atomic<int> logins = 0;
    LocalWebServer web([&](httplib::Server& server) {
        server.Post("/login", [&](const httplib::Request&, httplib::Response& res) {
            res.set_header("Set-Cookie", "sid=" + std::to_string(++logins) + "; Path=/");
            res.set_content("登录", "text/plain; charset=utf-8");
        });
        server.Get("/who", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("cookie=" + req.get_header_value("Cookie"), "text/plain");
        });
    });
    const auto call = [&](const char* name, const QString& path, const QString& extra) {
        SetText(1, web.Url(path));
        EXPECT_TRUE(
            Request(QString::fromLatin1(name), QStringLiteral("url_id='1' result_id='3' ") + extra))
            << form->error_text.toStdString();
        return Text(3);
    };
    EXPECT_EQ(call("post2_html", "/login", "is_post='1' login='1'"), QStringLiteral("登录"));
    EXPECT_EQ(call("post2_html", "/who", "is_post='0'"), QStringLiteral("cookie=sid=1"));
    EXPECT_EQ(call("post2_html", "/who", "is_post='0'"), QStringLiteral("cookie=sid=1"));
    EXPECT_EQ(call("get_html", "/who", ""), QStringLiteral("cookie="));
    EXPECT_EQ(call("post2_html", "/login", "is_post='1' login='1'"), QStringLiteral("登录"));
    EXPECT_EQ(call("post2_html", "/who", "is_post='0'"), QStringLiteral("cookie=sid=2"));
}

// The command line: the selected row's uid, the conditions (escaped), the output into
// the target control.
TEST_F(WebCommandsTest, CmdRunsTheCommandLineAndShowsItsOutput)
{
    Grid(20)->SelectRow(1);
    SetText(2, QStringLiteral("它's"));
    EXPECT_TRUE(Run(QStringLiteral(
        "<cmd table_id='20' target_ids='4' values=\"echo {{id?uid}} {{p1}}; echo 错 1&gt;&amp;2\">"
        "<para_info_where><p value='2' where='[{{self}}]'/></para_info_where></cmd>")));
    EXPECT_EQ(Text(4), QStringLiteral("12 [它s]\n错\n"));

    // Without a selected row the placeholder would reach the shell as it stands.
    Grid(20)->SelectRow(1, false);
    form->error_text.clear();
    EXPECT_FALSE(
        Run(QStringLiteral("<cmd table_id='20' target_ids='4' values='echo {{id?uid}}'/>")));
    EXPECT_EQ(form->error_text, QStringLiteral("请选择记录！"));
}

// A command that does not end is ended at the time-out of cfg.ini; what it wrote so far
// is shown and the script stops with the reason.
TEST_F(WebCommandsTest, CmdEndsAHangingCommandAtItsTimeOut)
{
    EXPECT_EQ(ShellCommandTimeoutSeconds(), 30);
    ASSERT_TRUE(WriteIni(QStringLiteral("cfg.ini"), QStringLiteral("CMD"),
                         QStringLiteral("TIMEOUT"), QStringLiteral("1")));
    ASSERT_EQ(ShellCommandTimeoutSeconds(), 1);
    QElapsedTimer clock;
    clock.start();
    form->error_text.clear();
    EXPECT_FALSE(Run(QStringLiteral("<cmd target_ids='4' values='echo 开始; sleep 30'/>")));
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(Text(4), QStringLiteral("开始\n"));
    EXPECT_EQ(form->error_text, QStringLiteral("命令运行超过1秒，已被终止！"));
}

// close asks the form to close when the script ends; the commands of the old platform's extension
// libraries change nothing.
TEST_F(WebCommandsTest, CloseAndTheIgnoredCommands)
{
    for (const char* name : {"run_dll_method", "set_draw_method"}) {
        SetText(4, QStringLiteral("原样"));
        EXPECT_TRUE(Run(QStringLiteral("<%1 dll='a.dll' method='b'/>").arg(QLatin1String(name))));
        EXPECT_FALSE(form->close_requested);
        EXPECT_EQ(Text(4), QStringLiteral("原样"));
    }
    EXPECT_TRUE(Run(QStringLiteral("<close/>")));
    EXPECT_TRUE(form->close_requested);
    EXPECT_TRUE(form->close_by_destroy);
}

} // namespace
} // namespace zk::test
