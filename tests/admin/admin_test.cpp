// zk_admin through the real executable on SQLite and PostgreSQL: exit statuses, output and
// what it leaves in the database.
#include "data/schema/company_init.h"
#include "tests/common/test_env.h"
#include "tests/data/session_test_env.h"
#include "util/scramble.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace zk {
namespace {

using test::Engine;

// A status of -1 means the process did not finish within the wait or did not exit normally, so
// such a run never matches an expected 0, 1 or 2.
struct Result {
    int status = -1;
    QString out;
    QString err;
};

// Runs zk_admin from the test binary folder and collects its exit code, plus stdout and stderr
// decoded as UTF-8.
Result Admin(const QStringList& args)
{
    QProcess process;
    process.start(test::BinDir() + u"/zk_admin"_s, args);
    Result result;
    // If the process never started, or is still running after sixty seconds, the default Result
    // comes back with status -1 and no output.
    if (!process.waitForFinished(60000))
        return result;
    // After a crash the exit code means nothing, so -1 is stored in its place.
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

class AdminTest : public ::testing::TestWithParam<Engine> {
protected:
    // PostgreSQL cases first go through ZK_REQUIRE_PG. Each case then gets a fresh scratch
    // database, and an empty connection string stops the case there.
    void SetUp() override
    {
        if (GetParam() == Engine::PostgreSQL)
            ZK_REQUIRE_PG();
        database = std::make_unique<test::ScratchDatabase>(GetParam());
        ASSERT_FALSE(database->connection().isEmpty());
    }

    // Puts --db and this case's connection string before the command, so every command in a case
    // works on its own scratch database.
    Result Db(const QStringList& args)
    {
        return Admin(QStringList{u"--db"_s, database->connection()} + args);
    }

    std::unique_ptr<test::ScratchDatabase> database;
};

TEST_P(AdminTest, InitCreatesTheCompanyOnce)
{
    const Result init =
        Db({u"init"_s, u"--company"_s, u"示例公司"_s, u"--admin-password"_s, u"s3cret"_s});
    ASSERT_EQ(init.status, 0) << init.err.toStdString();
    // After init, c_app holds two rows: uid 1 with the company name and uid 2 with an empty
    // company, both with userCount 0. Query output has a tab-separated header line, then one line
    // per row, each ending in a newline.
    const Result app =
        Db({u"query"_s, u"SELECT uid_0, company_0, userCount_0 FROM c_app ORDER BY uid_0"_s});
    EXPECT_EQ(app.status, 0);
    EXPECT_EQ(app.out, u"uid_0\tcompany_0\tuserCount_0\n1\t示例公司\t0\n2\t\t0\n"_s);
    const Result admin = Db({u"query"_s, u"SELECT uid_0, id_0, pass_0 FROM view_c_user"_s});
    // The admin row stores the PasswordDigest of the given password, not the password itself.
    EXPECT_EQ(admin.out,
              u"uid_0\tid_0\tpass_0\n1\tadmin\t"_s + PasswordDigest(u"s3cret"_s) + u'\n');

    // Running init a second time on the same database exits 1, and its message names c_user.
    const Result again = Db({u"init"_s});
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(again.err.contains(u"c_user"_s));
}

TEST_P(AdminTest, AddsUsersAndRunsStatementsAsTheClient)
{
    ASSERT_EQ(Db({u"init"_s}).status, 0);
    // user add prints the new uid on stdout. Adding the same id "li" a second time exits 1.
    const Result added =
        Db({u"user"_s, u"add"_s, u"--id"_s, u"li"_s, u"--name"_s, u"李四"_s, u"--password"_s,
            u"pw"_s, u"--group"_s, u"2"_s, u"--auth"_s, u"1,2"_s});
    ASSERT_EQ(added.status, 0) << added.err.toStdString();
    const QString uid = added.out.trimmed();
    EXPECT_FALSE(uid.isEmpty());
    EXPECT_EQ(
        Db({u"user"_s, u"add"_s, u"--id"_s, u"li"_s, u"--name"_s, u"x"_s, u"--password"_s, u"x"_s})
            .status,
        1);

    // exec runs a script of statements separated by semicolons. The tab stored in name_0 comes
    // back from query as backslash-t, so a value cannot break the tab-separated layout.
    const Result script =
        Db({u"exec"_s, u"UPDATE c_user SET name_0='李\t四' WHERE id_0='li';"
                       "INSERT INTO log_dh_open(menu_uid_0,menu_name_0) values(1,'a')"_s});
    ASSERT_EQ(script.status, 0) << script.err.toStdString();
    const Result rows =
        Db({u"query"_s, u"SELECT uid_0, name_0, user_group_uid_0, auth_0 FROM c_user WHERE "
                        "id_0='li'"_s});
    EXPECT_EQ(rows.out,
              u"uid_0\tname_0\tuser_group_uid_0\tauth_0\n"_s + uid + u"\t李\\t四\t2\t1,2\n"_s);
    // A query that finds no rows prints nothing, not even the header line.
    EXPECT_EQ(Db({u"query"_s, u"SELECT uid_0 FROM c_user WHERE uid_0=0"_s}).out, QString());

    // A failing query exits 1 and prints "SQL出错", then the statement, then the engine's message on
    // further lines. A failing exec puts the statement straight after "执行操作出错" on the same line.
    const Result bad = Db({u"query"_s, u"SELECT missing FROM c_user"_s});
    EXPECT_EQ(bad.status, 1);
    EXPECT_TRUE(bad.err.startsWith(u"SQL出错\nSELECT missing FROM c_user\n"_s))
        << bad.err.toStdString();
    EXPECT_GT(bad.err.count(u'\n'), 2); // the engine's message follows
    const Result failed = Db({u"exec"_s, u"UPDATE nowhere SET x=1"_s});
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(failed.err.startsWith(u"执行操作出错UPDATE nowhere SET x=1\n"_s));
}

// The form tools: files hold UTF-8 XML, form_0 the encoded UTF-16 text.
TEST_P(AdminTest, FormToolsEncodeImportExportAndLint)
{
    QTemporaryDir dir;
    const QString xml = dir.filePath(u"form.xml"_s);
    const QString text = u"<html version='1.0' id='0'><head title='订单' pos='0'/></html>"_s;
    {
        QFile file(xml);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    const QString blob = dir.filePath(u"form.blob"_s);
    const QString back = dir.filePath(u"back.xml"_s);
    // encode turns the UTF-8 XML file into a blob and decode turns it back, and the round trip
    // must give the same text. Decoding a file that is not a blob exits 1. encode without an
    // output path is a usage error and exits 2.
    ASSERT_EQ(Admin({u"form"_s, u"encode"_s, xml, blob}).status, 0);
    ASSERT_EQ(Admin({u"form"_s, u"decode"_s, blob, back}).status, 0);
    QFile decoded(back);
    ASSERT_TRUE(decoded.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(decoded.readAll()), text);
    EXPECT_EQ(Admin({u"form"_s, u"decode"_s, xml, back}).status, 1) << "XML is no blob";
    EXPECT_EQ(Admin({u"form"_s, u"encode"_s, xml}).status, 2);

    // import stores the definition under the given uid with its name, leaf and order, and the
    // quote in the name must survive. export without a path prints the text plus a newline. With
    // --kind 2 and a path it writes the file instead. A missing uid exits 1; a uid that is not a
    // number exits 2.
    ASSERT_EQ(Db({u"init"_s}).status, 0);
    const Result imported = Db({u"form"_s, u"import"_s, xml, u"--uid"_s, u"500"_s, u"--name"_s,
                                u"O'Brien 订单"_s, u"--leaf"_s, u"1"_s, u"--order"_s, u"3"_s});
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    EXPECT_EQ(
        Db({u"query"_s, u"SELECT name_0, leaf_0, order_0 FROM c_menu_dh WHERE uid_0=500"_s}).out,
        u"name_0\tleaf_0\torder_0\nO'Brien 订单\t1\t3\n"_s);
    const Result exported = Db({u"form"_s, u"export"_s, u"--uid"_s, u"500"_s});
    EXPECT_EQ(exported.status, 0) << exported.err.toStdString();
    EXPECT_EQ(exported.out, text + u'\n');
    ASSERT_EQ(Db({u"form"_s, u"import"_s, xml, u"--uid"_s, u"7"_s, u"--kind"_s, u"2"_s}).status, 0);
    const QString out = dir.filePath(u"out.xml"_s);
    ASSERT_EQ(Db({u"form"_s, u"export"_s, u"--uid"_s, u"7"_s, u"--kind"_s, u"2"_s, out}).status, 0);
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), text);
    EXPECT_EQ(Db({u"form"_s, u"export"_s, u"--uid"_s, u"8"_s}).status, 1) << "no such row";
    EXPECT_EQ(Db({u"form"_s, u"import"_s, xml, u"--uid"_s, u"x"_s}).status, 2);

    const QString broken = dir.filePath(u"broken.xml"_s);
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "<html id='0'><head pos='0'/>\n<body><dialog><textbx id='1'/></dialog></body></html>");
    }
    // lint reports each unknown element with its line: textbx sits on the second line of
    // broken.xml, so the finding reads "2: …". A clean file prints nothing and exits 0, and lint
    // without a file exits 2.
    const Result clean = Admin({u"form"_s, u"lint"_s, xml});
    EXPECT_EQ(clean.status, 0);
    EXPECT_TRUE(clean.out.isEmpty());
    const Result findings = Admin({u"form"_s, u"lint"_s, broken});
    EXPECT_EQ(findings.status, 1);
    EXPECT_EQ(findings.out, u"2: 未知元素 <textbx>\n"_s);
    EXPECT_EQ(Admin({u"form"_s, u"lint"_s}).status, 2);
}

// form check prepares the statements of a definition against the company database: each
// that would fail is reported with its line and the database's message.
TEST_P(AdminTest, ChecksTheStatementsOfAForm)
{
    ASSERT_EQ(Db({u"init"_s}).status, 0);
    QTemporaryDir dir;
    const QString xml = dir.filePath(u"form.xml"_s);
    {
        QFile file(xml);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"xml(<html id='0'><head pos='0,0,400,300'/><body><dialog>
<button id='1' pos='10,10,80,30' txt='SELECT 这是按钮文字'>
<CLICK>
<query_to_table><para_info select="SELECT id_0, name_0 FROM c_user WHERE uid_0 = {{userid}} AND name_0 LIKE '%{{1}}%' AND loginTime_0 > '{{date}}'" to_table_id='5'/></query_to_table>
<run_sql>
<sql run_sql="UPDATE c_user SET nam_0 = '{{2}}' WHERE uid_0 = {{userid}}"/>
<sql run_sql="SELECT Format(loginTime_0, 'yyyy-mm-dd'), Eval('1') FROM c_user"/>
<sql run_sql="DECLARE @n int; SELECT @n = count(*) FROM c_user; IF @n > 0 UPDATE c_nothing SET a = @n"/>
<sql run_sql="INSERT INTO log_dh_open(menu_uid_0, open_user_id_0) VALUES ({{3}}, '{{userid}}')"/>
</run_sql>
</CLICK></button></dialog></body></html>)xml");
    }
    const Result check = Db({u"form"_s, u"check"_s, xml});
    EXPECT_EQ(check.status, 1) << check.err.toStdString();
    const QStringList lines = check.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << check.out.toStdString();
    EXPECT_TRUE(
        lines[0].startsWith(u"6: UPDATE c_user SET nam_0 = '{{2}}' WHERE uid_0 = {{userid}}: "_s));
    EXPECT_TRUE(lines[0].contains(u"nam_0"_s, Qt::CaseInsensitive));
    EXPECT_EQ(lines[1], u"7: SELECT Format(loginTime_0, 'yyyy-mm-dd'), Eval('1') FROM c_user: "
                        "不支持函数 Eval：它属于 Access/VBA 的运行环境，数据库中无法求值"_s);
    EXPECT_TRUE(lines[2].startsWith(u"8: DECLARE @n int;"_s));
    EXPECT_TRUE(lines[2].contains(u"c_nothing"_s));

    const QString clean = dir.filePath(u"clean.xml"_s);
    {
        QFile file(clean);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html id='0'><head pos='0'/><body><dialog><button id='1' pos='0,0,1,1'><CLICK>"
                   "<run_sql><sql run_sql=\"SELECT count(*) FROM c_user WHERE id_0 = '{{1}}'\"/>"
                   "</run_sql></CLICK></button></dialog></body></html>");
    }
    // A form whose statements all prepare exits 0 with empty output. check without a file exits 2.
    const Result ok = Db({u"form"_s, u"check"_s, clean});
    EXPECT_EQ(ok.status, 0) << ok.out.toStdString();
    EXPECT_TRUE(ok.out.isEmpty());
    EXPECT_EQ(Db({u"form"_s, u"check"_s}).status, 2);
}

// Every AdminTest case runs once per engine, and the case names come from EngineParamName.
INSTANTIATE_TEST_SUITE_P(Engines, AdminTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         test::EngineParamName());

// sql translate shows what the backend runs for a legacy statement.
TEST(AdminCommandLine, TranslatesStatementsForEitherTarget)
{
    // For SQLite, TOP 1 becomes a trailing LIMIT 1, the single-quoted alias becomes a
    // double-quoted identifier and the double-quoted literal becomes single-quoted.
    const QString legacy = u"SELECT TOP 1 name_0 AS '名称' FROM c_goods WHERE code_0 = \"a\""_s;
    const Result sqlite = Admin({u"sql"_s, u"translate"_s, u"--to"_s, u"sqlite"_s, legacy});
    EXPECT_EQ(sqlite.status, 0);
    EXPECT_EQ(sqlite.out, u"SELECT name_0 AS \"名称\" FROM c_goods WHERE code_0 = 'a' LIMIT 1\n"_s);
    // For PostgreSQL, Int over a division becomes floor over a double precision cast, and a bare
    // column used as a condition is wrapped in zk_true.
    const Result pg = Admin({u"sql"_s, u"translate"_s, u"--to"_s, u"postgres"_s,
                             u"SELECT Int(qty_0 / 2) FROM t WHERE flag_0"_s});
    EXPECT_EQ(
        pg.out,
        u"SELECT floor(CAST(qty_0 AS double precision) / 2) FROM t WHERE zk_true(flag_0)\n"_s);
    // In a T-SQL batch, DECLARE and SET are echoed as comments and @n becomes parameter ?1 cast to
    // INTEGER. An unknown target or a missing --to exits 2.
    const Result batch = Admin({u"sql"_s, u"translate"_s, u"--to"_s, u"sqlite"_s,
                                u"DECLARE @n int SET @n = 2 DELETE FROM t WHERE k = @n"_s});
    EXPECT_EQ(batch.out, u"-- T-SQL batch, run statement by statement:\n-- DECLARE @n int\n"
                         "-- SET @n = SELECT 2\nDELETE FROM t WHERE k = CAST(?1 AS INTEGER);  "
                         "-- ?1 = @n\n"_s);
    EXPECT_EQ(Admin({u"sql"_s, u"translate"_s, u"--to"_s, u"oracle"_s, u"SELECT 1"_s}).status, 2);
    EXPECT_EQ(Admin({u"sql"_s, u"translate"_s, u"SELECT 1"_s}).status, 2);
}

TEST(AdminCommandLine, RejectsBadArgumentsWithUsage)
{
    const QString db = u"Provider=SQLite;Data Source=/nonexistent/dir/x.db"_s;
    // Each of these is a usage error: no command, an unknown command, an unknown option, init
    // without --db, --db without a value, and scramble with no value or with two values.
    for (const QStringList& args : QList<QStringList>{{},
                                                      {u"bogus"_s},
                                                      {u"--frob"_s, u"init"_s},
                                                      {u"init"_s},
                                                      {u"--db"_s},
                                                      {u"scramble"_s},
                                                      {u"scramble"_s, u"a"_s, u"b"_s}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const Result result = Admin(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(result.err.contains(u"usage: zk_admin"_s)) << result.err.toStdString();
    }
    test::ScopedHome home;
    const QString file = u"Provider=SQLite;Data Source="_s + home.file(u"c.db"_s);
    // These fail as usage errors even with a reachable database: user add without its required
    // options, query with two statements, and --company without a value.
    for (const QStringList& args :
         QList<QStringList>{{u"--db"_s, file, u"user"_s, u"add"_s, u"--id"_s, u"x"_s},
                            {u"--db"_s, file, u"query"_s, u"SELECT 1"_s, u"SELECT 2"_s},
                            {u"--db"_s, file, u"init"_s, u"--company"_s}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        EXPECT_EQ(Admin(args).status, 2);
    }
    // A database that cannot be opened is a failure, not a usage error.
    const Result unreachable = Admin({u"--db"_s, db, u"query"_s, u"SELECT 1"_s});
    EXPECT_EQ(unreachable.status, 1);
    EXPECT_TRUE(unreachable.err.startsWith(u"连接服务器出错"_s));
}

TEST(AdminCommandLine, ScramblesConfigurationValues)
{
    const QString text = u"Provider=SQLite;Data Source=公司.db"_s;
    // scramble prints ScrambleText(text, 1) and a newline, which chopped(1) removes. unscramble of
    // that output gives back the original text.
    const Result scrambled = Admin({u"scramble"_s, text});
    ASSERT_EQ(scrambled.status, 0);
    EXPECT_EQ(scrambled.out.chopped(1), ScrambleText(text, 1));
    const Result plain = Admin({u"unscramble"_s, scrambled.out.chopped(1)});
    EXPECT_EQ(plain.out, text + u'\n');
}

} // namespace
} // namespace zk
