// The program's statements and typical form statements, translated and run on real SQLite
// (with the legacy functions registered) and real PostgreSQL (with the compat schema).
#include "data/backends/postgres/compat_schema.h"
#include "data/backends/sqlite/legacy_collation.h"
#include "data/backends/sqlite/legacy_functions.h"
#include "data/sql/sql_translate.h"
#include "tests/data/pg_test_env.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace {

using zk::sql::Dialect;
using zk::sql::TranslateSql;
using Rows = QList<QStringList>;

// Cells as text the same way on both engines: NULL as "NULL", numbers without trailing
// zeros, blobs as "x:" + hex, dates as 'YYYY-MM-DD HH:MM:SS', booleans as 1/0.
QString NormalCell(QString text)
{
    // Only a plain decimal (optional minus, digits, a point, digits) is trimmed, so that both
    // engines print numbers alike: "1.500000" loses its zeros to "1.5", and "3.000000" becomes
    // "3." and then "3". Integers, codes such as "A001" and date texts do not match and pass
    // through unchanged.
    static const QRegularExpression decimal(QStringLiteral("^-?\\d+\\.\\d+$"));
    if (decimal.match(text).hasMatch()) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // Anything that is not a plain decimal comes back exactly as it went in.
    return text;
}

// Interface behind each test: Target names the dialect that TranslateSql aims at, and both runners
// take SQL that is already translated. Each returns an error text that is empty on success;
// QueryNative appends the rows it reads to *rows.
class Engine {
public:
    virtual ~Engine() = default;
    virtual Dialect Target() const = 0;
    // Statements are run as given. Rows that a statement returns are not collected here; only
    // QueryNative reads rows.
    virtual QString ExecNative(const QString& sql) = 0; // error text, empty on success
    virtual QString QueryNative(const QString& sql, Rows* rows) = 0;
};

// SQLite side of the tests, on a database of its own with the legacy functions and collation
// installed on that connection.
class SqliteEngine : public Engine {
public:
    SqliteEngine()
    {
        // Each engine gets its own in-memory database, so every test starts empty and shares
        // nothing with any other test. Because && short-circuits, the collation is only registered
        // once the functions are, and SetUp asserts the combined flag.
        sqlite3_open(":memory:", &db_);
        registered = zk::RegisterLegacyFunctions(db_) && zk::RegisterLegacyCollation(db_);
    }
    ~SqliteEngine() override { sqlite3_close(db_); }

    Dialect Target() const override { return Dialect::SQLite; }

    QString ExecNative(const QString& sql) override
    {
        char* message = nullptr;
        // sqlite3_exec runs every statement in the text, in order, and is given no callback, so
        // any rows are thrown away. On failure SQLite may hand back an allocated message, which is
        // freed below.
        if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
            return {};
        // When no message came back, the connection's last error is used instead.
        // sqlite3_free(nullptr) does nothing. The "error" fallback makes sure a failure is never
        // reported as an empty text, which callers would read as success.
        const QString error = QString::fromUtf8(message ? message : sqlite3_errmsg(db_));
        sqlite3_free(message);
        return error.isEmpty() ? QStringLiteral("error") : error;
    }

    QString QueryNative(const QString& sql, Rows* rows) override
    {
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_stmt* st = nullptr;
        // Only the first statement in the text is prepared, since the tail pointer is not kept;
        // anything after it is ignored. The length is the UTF-8 byte count, not the QString
        // length.
        if (sqlite3_prepare_v2(db_, utf8.constData(), static_cast<int>(utf8.size()), &st,
                               nullptr) != SQLITE_OK)
            return QString::fromUtf8(sqlite3_errmsg(db_));
        int rc = SQLITE_ROW;
        // Steps until SQLite stops yielding rows, turning each column of each row into text with
        // Cell.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                row << Cell(st, c);
            rows->append(row);
        }
        // SQLITE_DONE is the only clean end, and any other code counts as an error. The message is
        // read before the statement is finalized. Rows read before a mid-query failure stay in
        // *rows.
        const QString error =
            rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(st);
        return error;
    }

    // Set by the constructor; SetUp asserts it before building the fixture.
    bool registered = false;

private:
    // Converts by the storage type of this row's value, not by the column's declared type. A float
    // prints with six decimals and is then trimmed, so 1.5 gives "1.5". A blob gives "x:" and its
    // hex, so bytes 4D 5A give "x:4d5a". Text goes through NormalCell as well, so a decimal stored
    // as the text "12.50" also gives "12.5".
    static QString Cell(sqlite3_stmt* st, int c)
    {
        switch (sqlite3_column_type(st, c)) {
        case SQLITE_NULL:
            return QStringLiteral("NULL");
        case SQLITE_INTEGER:
            return QString::number(sqlite3_column_int64(st, c));
        case SQLITE_FLOAT:
            return NormalCell(QString::number(sqlite3_column_double(st, c), 'f', 6));
        case SQLITE_BLOB: {
            const auto* p = static_cast<const char*>(sqlite3_column_blob(st, c));
            return "x:" + QString::fromLatin1(QByteArray(p, sqlite3_column_bytes(st, c)).toHex());
        }
        default:
            return NormalCell(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
        }
    }

    // Owned by this engine: opened in the constructor and closed in the destructor.
    sqlite3* db_ = nullptr;
};

// Works in a schema of its own (tests run in parallel processes on one database), with
// the compat schema behind it on the search path.
class PostgresEngine : public Engine {
public:
    // Schema names join the process id with a counter kept per process. For example, the second
    // engine in process 4242 works in "zk_sqltest_4242_2", so neither parallel processes nor
    // successive tests in one process collide.
    PostgresEngine()
    {
        static int counter = 0;
        schema_ = QStringLiteral("zk_sqltest_%1_%2")
                      .arg(QCoreApplication::applicationPid())
                      .arg(++counter);
        // conn_ is already built when the body runs. If it failed to open, its text goes into
        // error and nothing else is set up, and SetUp then asserts that error is empty.
        if (!conn_.IsOpen()) {
            error = conn_.ErrorText();
            return;
        }
        QSqlDatabase db = conn_.Db();
        // The compat objects have to be in place before the search path names zk_compat. On
        // failure the call leaves its message in error.
        if (!zk::EnsurePostgresCompat(db, &error))
            return;
        // Putting the test schema first on the search path sends the fixture's unqualified CREATE
        // TABLE statements into it, and resolves names there before zk_compat. The setting lasts
        // for this connection's session.
        error = ExecNative("CREATE SCHEMA " + schema_ + "; SET search_path TO " + schema_ +
                           ", zk_compat");
    }
    // The destructor body runs before conn_ is destroyed, so the connection is still open here.
    // CASCADE drops every fixture table and view in the schema. Raising client_min_messages keeps
    // back the notices that CASCADE emits.
    ~PostgresEngine() override
    {
        if (conn_.IsOpen())
            ExecNative("SET client_min_messages TO warning; DROP SCHEMA IF EXISTS " + schema_ +
                       " CASCADE");
    }

    Dialect Target() const override { return Dialect::PostgreSQL; }

    QString ExecNative(const QString& sql) override
    {
        QSqlQuery q(conn_.Db());
        // Returns the driver's error text on failure and an empty text on success.
        return q.exec(sql) ? QString() : q.lastError().text();
    }

    QString QueryNative(const QString& sql, Rows* rows) override
    {
        QSqlQuery q(conn_.Db());
        // Rows are read once, in order. HighPrecision returns numeric columns without going
        // through double, so numeric(12,2) 3.25 reaches Cell as a text, and NormalCell then drops
        // any trailing zeros.
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        // Only a failure of exec is returned as an error. Fetching the rows afterwards gives no
        // error text.
        if (!q.exec(sql))
            return q.lastError().text();
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < q.record().count(); ++c)
                row << Cell(q.value(c));
            rows->append(row);
        }
        return {};
    }

    QString error;

private:
    // Converts by the type the driver reports. Timestamps print to whole seconds and dates as
    // yyyy-MM-dd. Booleans print as 1/0, the way SQLite stores them. Doubles get six decimals and
    // are trimmed, as on SQLite. Everything else goes through toString and NormalCell, so "8.50"
    // becomes "8.5".
    static QString Cell(const QVariant& v)
    {
        if (v.isNull())
            return QStringLiteral("NULL");
        switch (v.typeId()) {
        case QMetaType::QDateTime:
            return v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss");
        case QMetaType::QDate:
            return v.toDate().toString(u"yyyy-MM-dd");
        case QMetaType::QByteArray:
            return "x:" + QString::fromLatin1(v.toByteArray().toHex());
        case QMetaType::Bool:
            return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        case QMetaType::Double:
            return NormalCell(QString::number(v.toDouble(), 'f', 6));
        default:
            return NormalCell(v.toString());
        }
    }

    // Declared before schema_, so it is constructed first and destroyed last.
    zk::test::ScopedPgConnection conn_;
    QString schema_;
};

// Test parameter; it picks which Engine SetUp builds and which DDL and blob syntax the fixture
// uses.
enum class Backend { SQLite, PostgreSQL };

// gtest finds this printer by argument-dependent lookup and uses it to show the parameter in
// failure messages.
void PrintTo(Backend b, std::ostream* os)
{
    *os << (b == Backend::SQLite ? "SQLite" : "PostgreSQL");
}

// The system tables' relevant columns and a small business table, in each engine's DDL.
QStringList FixtureDdl(Backend b)
{
    // The DDL uses {ID}, {BLOB} and {TIME} placeholders. Both {ID} forms number rows from 1 in
    // insertion order, which the @@IDENTITY and uid expectations below rely on. The *_down staging
    // tables and c_app use plain int keys, so their rows keep the uids they are given.
    const bool pg = b == Backend::PostgreSQL;
    const QString id = pg ? QStringLiteral("serial PRIMARY KEY")
                          : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    const QString blob = pg ? QStringLiteral("bytea") : QStringLiteral("BLOB");
    const QString time = pg ? QStringLiteral("timestamp") : QStringLiteral("DATETIME");
    const QStringList ddl = {
        "CREATE TABLE c_user (uid_0 {ID}, id_0 varchar(50), name_0 varchar(50), pass_0 "
        "varchar(50), state_0 "
        "varchar(10), loginTime_0 {TIME}, auth_0 varchar(200), auth1_0 varchar(200), "
        "user_group_uid_0 int)",
        "CREATE VIEW view_c_user AS SELECT uid_0, id_0, name_0, pass_0, state_0, auth_0, auth1_0 "
        "FROM c_user",
        "CREATE TABLE log_client_login (uid_0 {ID}, user_uid_0 int, name_0 varchar(50), ip_0 "
        "varchar(50), time_0 "
        "{TIME}, cpt_name_0 varchar(50), mac_0 varchar(50), ip_1 varchar(50))",
        "CREATE TABLE c_menu_dh (uid_0 {ID}, level_0 int, leaf_0 int, order_0 int, pUid_0 int, "
        "name_0 varchar(50), "
        "form_0 {BLOB}, update_user_uid_0 int, update_time_0 varchar(30))",
        "CREATE TABLE c_menu_dh_down (uid_0 int, level_0 int, leaf_0 int, order_0 int, pUid_0 int, "
        "name_0 "
        "varchar(50), form_0 {BLOB}, update_user_uid_0 int, update_time_0 varchar(30))",
        "CREATE TABLE c_menu_button (uid_0 {ID}, menu_uid_0 int, button_id_0 int, value_0 "
        "varchar(50), sta_0 int)",
        "CREATE TABLE c_menu_button_down (uid_0 int, menu_uid_0 int, button_id_0 int, value_0 "
        "varchar(50), sta_0 int "
        "DEFAULT 0)",
        "CREATE TABLE c_menu_button_group (uid_0 {ID}, menu_button_uid_0 int, group_uid_0 int, "
        "sta_0 int)",
        "CREATE TABLE c_app (uid_0 int PRIMARY KEY, appName_0 varchar(50), company_0 varchar(50), "
        "app_0 varchar(40), "
        "ver_0 varchar(20), ver_1 varchar(20), exe_0 {BLOB}, date_exe_0 varchar(30), date_up_0 "
        "{TIME}, userCount_0 "
        "int)",
        "CREATE TABLE log_dh_open (uid_0 {ID}, menu_uid_0 int, open_user_uid_0 int, menu_name_0 "
        "varchar(100), "
        "open_user_id_0 varchar(50), control_id_0 int)",
        "CREATE TABLE c_file (uid_0 {ID}, puid_0 int, name_0 varchar(100), format_0 varchar(10), "
        "size_0 "
        "numeric(12,2), up_date_0 {TIME}, create_user_uid_0 int, up_user_uid_0 int)",
        "CREATE TABLE c_goods (uid_0 {ID}, code_0 varchar(20), name_0 varchar(50), qty_0 int, "
        "price_0 numeric(12,2), "
        "made_0 {TIME})",
        "CREATE TABLE c_stock (code_0 varchar(20), qty_0 int)",
    };
    QStringList out;
    // s is taken by value because replace changes the string in place and ddl is const.
    for (QString s : ddl)
        out << s.replace(QStringLiteral("{ID}"), id)
                   .replace(QStringLiteral("{BLOB}"), blob)
                   .replace(QStringLiteral("{TIME}"), time);
    return out;
}

QString Blob(Backend b, const char* hex)
{
    // Each engine gets its own hex blob literal: Blob(b, "01") gives '\x01'::bytea on PostgreSQL
    // and X'01' on SQLite. Both read back through Cell as "x:01".
    return b == Backend::PostgreSQL ? QStringLiteral("'\\x%1'::bytea").arg(QLatin1StringView(hex))
                                    : QStringLiteral("X'%1'").arg(QLatin1StringView(hex));
}

// The menu and its buttons as the program finds them before a synchronisation.
QStringList MenuRows(Backend b)
{
    // Live menu: uid 1 ('仓库') is a level-0 parent without a form, uids 2 and 3 are its leaves with
    // forms 01 and 02, and uid 4 is a level-0 leaf. Button 2 carries state -1. The swap test
    // inserts these rows again before every script.
    return {
        "INSERT INTO c_menu_dh VALUES (1, 0, 0, 1, 0, '仓库', NULL, 1, '2024-01-01')",
        "INSERT INTO c_menu_dh VALUES (2, 1, 1, 1, 1, '入库', " + Blob(b, "01") +
            ", 1, '2024-01-01')",
        "INSERT INTO c_menu_dh VALUES (3, 1, 1, 2, 1, '出库', " + Blob(b, "02") +
            ", 1, '2024-01-01')",
        "INSERT INTO c_menu_dh VALUES (4, 0, 1, 2, 0, '报表', " + Blob(b, "03") +
            ", 1, '2024-01-01')",
        "INSERT INTO c_menu_button VALUES (1, 2, 10, 'save', 0)",
        "INSERT INTO c_menu_button VALUES (2, 2, 11, 'delete', -1)",
        "INSERT INTO c_menu_button VALUES (3, 3, 10, 'save', 0)",
    };
}

QStringList FixtureRows(Backend b)
{
    // Users are inserted without a uid, so they number 1 admin, 2 li and 3 old, in that order, and
    // the button groups number 1–3 the same way. Only admin and li are in state '正常'. The second
    // c_app row has empty texts.
    QStringList rows =
        MenuRows(b) +
        QStringList{
            "INSERT INTO c_user(id_0, name_0, pass_0, state_0, auth_0, auth1_0, user_group_uid_0) "
            "VALUES ('admin', "
            "'管理员', 'e10a', '正常', '1,2,3,4', '2', 1)",
            "INSERT INTO c_user(id_0, name_0, pass_0, state_0, auth_0, auth1_0, user_group_uid_0) "
            "VALUES ('li', '李四', "
            "'c4ca', '正常', '2,4', '4', 2)",
            "INSERT INTO c_user(id_0, name_0, pass_0, state_0, auth_0, auth1_0, user_group_uid_0) "
            "VALUES ('old', "
            "'旧用户', 'x', '停用', '2', '', 2)",
            "INSERT INTO c_menu_button_group(menu_button_uid_0, group_uid_0, sta_0) VALUES (1, 2, "
            "-1)",
            "INSERT INTO c_menu_button_group(menu_button_uid_0, group_uid_0, sta_0) VALUES (2, 2, "
            "-2)",
            "INSERT INTO c_menu_button_group(menu_button_uid_0, group_uid_0, sta_0) VALUES (3, 1, "
            "1)",
            "INSERT INTO c_app(uid_0, appName_0, company_0, app_0, ver_0, ver_1, exe_0, "
            "date_exe_0, "
            "userCount_0) VALUES "
            "(1, 'ZK ERP', '测试公司', 'APP-1', '1.0.0.1', '5', " +
                Blob(b, "4d5a") + ", '2024-01-01', 0)",
            "INSERT INTO c_app(uid_0, appName_0, company_0, app_0, ver_0, ver_1, exe_0, "
            "date_exe_0, "
            "userCount_0) VALUES "
            "(2, '', '', '', '', '', " +
                Blob(b, "5a4b") + ", '', 3)",
            "INSERT INTO c_stock VALUES ('A001', 7)",
            "INSERT INTO c_stock VALUES ('A002', 0)",
        };
    // Good number i gets code A00i, qty i×10, price i.5 and a made date on day i of May. For
    // example, i=1 gives 'A001', '十字螺丝刀', 10, 1.5 and '2024-05-01 08:30:00', and i=12 gives
    // 'A012', '零件12', 120, 12.5. Since the table is empty before this, uid_0 equals i.
    for (int i = 1; i <= 25; ++i) {
        rows << QStringLiteral("INSERT INTO c_goods(code_0, name_0, qty_0, price_0, made_0) VALUES "
                               "('A%1', '%2', %3, "
                               "%4.5, '2024-05-%5 08:30:00')")
                    .arg(i, 3, 10, QChar(u'0'))
                    .arg(i == 1 ? QStringLiteral("十字螺丝刀") : QStringLiteral("零件%1").arg(i))
                    .arg(i * 10)
                    .arg(i)
                    .arg(i, 2, 10, QChar(u'0'));
    }
    return rows;
}

class EnginesTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        // A fresh engine is built for each test, so every test runs on its own database or schema
        // with the whole fixture. A fatal assertion in SetUp keeps gtest from running the test
        // body.
        if (GetParam() == Backend::PostgreSQL) {
            ZK_REQUIRE_PG();
            auto pg = std::make_unique<PostgresEngine>();
            ASSERT_TRUE(pg->error.isEmpty()) << pg->error.toStdString();
            engine_ = std::move(pg);
        } else {
            auto lite = std::make_unique<SqliteEngine>();
            ASSERT_TRUE(lite->registered);
            engine_ = std::move(lite);
        }
        // The fixture runs untranslated, DDL before rows, and stops at the first failure, printing
        // the failing statement.
        for (const QString& s : FixtureDdl(GetParam()) + FixtureRows(GetParam()))
            ASSERT_EQ(engine_->ExecNative(s).toStdString(), "") << s.toStdString();
    }

    // Runs a legacy statement as the session will: translated, an empty translation a no-op.
    bool Run(const QString& legacy)
    {
        // Mirrors the session's own path. An empty translation means the statement has nothing to
        // do on this engine, and it counts as success without running. A failure is recorded as a
        // non-fatal EXPECT, printing the legacy and translated texts, and returns false.
        const QString sql = TranslateSql(legacy, engine_->Target());
        if (sql.trimmed().isEmpty())
            return true;
        const QString error = engine_->ExecNative(sql);
        EXPECT_EQ(error.toStdString(), "")
            << "statement: " << legacy.toStdString() << "\nran as: " << sql.toStdString();
        return error.isEmpty();
    }

    // The session's RunScript on the Jet dialect: pieces split at ';', leading line feeds
    // removed, pieces shorter than 6 characters or starting with "--" skipped.
    void RunScript(const QString& script)
    {
        // The script splits at every ';', even one inside a quoted text. A trailing ';' leaves an
        // empty piece that the length check skips. Only leading '\n' characters are stripped, so a
        // piece starting " --" is still run. The first failing piece stops the rest.
        for (QString piece : script.split(u';')) {
            while (piece.startsWith(u'\n'))
                piece.remove(0, 1);
            if (piece.size() < 6 || piece.startsWith(u"--"))
                continue;
            if (!Run(piece))
                return;
        }
    }

    Rows Query(const QString& legacy)
    {
        Rows rows;
        // Translation errors and engine errors both become non-fatal failures. Rows read before a
        // SQLite error are still returned.
        const QString sql = TranslateSql(legacy, engine_->Target());
        const QString error = engine_->QueryNative(sql, &rows);
        EXPECT_EQ(error.toStdString(), "")
            << "query: " << legacy.toStdString() << "\nran as: " << sql.toStdString();
        return rows;
    }

    QStringList Column(const QString& legacy, int column = 0)
    {
        QStringList values;
        // row.value gives an empty text when a row has fewer cells than the column asked for.
        for (const QStringList& row : Query(legacy))
            values << row.value(column);
        return values;
    }

    QString Value(const QString& legacy)
    {
        const Rows rows = Query(legacy);
        // "<no row>" matches none of the expected values, so an empty result fails every
        // comparison visibly.
        return rows.isEmpty() ? QStringLiteral("<no row>") : rows.front().value(0);
    }

    // Whether a legacy statement fails on the engine (rather than giving a wrong result).
    bool Fails(const QString& legacy)
    {
        Rows rows;
        // No EXPECT is made here, so an engine error only flips the result. Any non-empty error
        // text counts, whatever its content.
        return !engine_->QueryNative(TranslateSql(legacy, engine_->Target()), &rows).isEmpty();
    }

    std::unique_ptr<Engine> engine_;
};

// Each item is decoded as UTF-8, which lets the Chinese expected cells be written as plain
// literals.
QStringList L(std::initializer_list<const char*> items)
{
    QStringList l;
    for (const char* s : items)
        l << QString::fromUtf8(s);
    return l;
}

TEST_P(EnginesTest, LoginQueriesAndLoginRecords)
{
    // 'old' is in state '停用', so only the two active users come back.
    EXPECT_EQ(Column("SELECT id_0 FROM c_user WHERE state_0='正常' ORDER BY id_0"),
              L({"admin", "li"}));
    // Admin is uid 1 in group 1. The view supplies the user columns and the join on the table
    // supplies the group.
    const Rows user = Query(
        "SELECT A.uid_0,A.auth_0,A.name_0,A.pass_0,B.user_group_uid_0 FROM view_c_user A LEFT JOIN "
        "c_user B ON A.uid_0=B.uid_0 WHERE  A.state_0='正常' AND  A.id_0='admin' AND "
        "A.pass_0='e10a'");
    ASSERT_EQ(user.size(), 1);
    EXPECT_EQ(user[0], L({"1", "1,2,3,4", "管理员", "e10a", "1"}));

    // Both getdate() and date() have to translate into the current moment, because the Year check
    // below expects this year for uid 1 and uid 2.
    Run("UPDATE c_user SET loginTime_0=getdate() WHERE uid_0=1");
    Run("UPDATE c_user SET loginTime_0=date() WHERE uid_0=2");
    // The four login records, success and failure in both dialects, with the runs of tabs and
    // the closing blanks the login dialog writes.
    auto record = [&](int tabs, int uid, const char* name, const char* now, const char* end) {
        // Builds "INSERT INTO …(cols) <tabs>select top 1 <uid> as user_uid_0, …, <now> as  time_0,
        // …, '' AS ip_1<end>" with no FROM clause. So the translation has to handle TOP on a
        // FROM-less select, the leading tabs and the trailing blank.
        Run("INSERT INTO log_client_login(user_uid_0,name_0,ip_0,time_0,cpt_name_0,mac_0,ip_1) " +
            QString(tabs, u'\t') + "select top 1 " + QString::number(uid) + " as user_uid_0,'" +
            name + "' as name_0,'10.0.0.2' as ip_0," + now +
            " as  time_0,'pc1' as cpt_name_0,'00:11' as mac_0,'' AS ip_1" + end);
    };
    // Successful logins log the real user uid; the two failed ones log uid 0 under the name 'bad'.
    record(9, 1, "admin", "getdate()", " ");
    record(9, 2, "li", "now()", " ");
    record(4, 0, "bad", "getdate()", " ");
    record(7, 0, "bad", "now()", "");

    const QString year = QString::number(QDate::currentDate().year());
    EXPECT_EQ(
        Column("SELECT Year(loginTime_0) FROM c_user WHERE loginTime_0 IS NOT NULL ORDER BY uid_0"),
        QStringList({year, year}));
    // All four records have an empty ip_1 and a time taken from the clock, so all four match.
    EXPECT_EQ(Value("SELECT count(*) FROM log_client_login WHERE Year(time_0) = Year(getdate()) "
                    "AND ip_1 = ''"),
              "4");
    EXPECT_EQ(Column("SELECT name_0 FROM log_client_login WHERE user_uid_0 = 0 ORDER BY uid_0"),
              L({"bad", "bad"}));
}

TEST_P(EnginesTest, NavigationQueriesInBothDialects)
{
    // Column 4 of these queries is uid_0. With no filter the order is level, parent, order, uid:
    // uid 1 and uid 4 at level 0 (orders 1 and 2), then uids 2 and 3 under parent 1, giving
    // 1,4,2,3.
    const QString columns = "SELECT order_0,pUid_0,leaf_0,name_0,uid_0 FROM c_menu_dh ";
    const QString order = "order by level_0,pUid_0,order_0,uid_0";
    // SQL Server form.
    const QString tsqlAuth =
        "where CHARINDEX(','+rtrim(uid_0)+',' ,(select N','+auth_0+N','  from view_c_user where "
        "uid_0=2))>0 \t\t";
    const QString tsqlFav =
        "AND CHARINDEX(','+rtrim(uid_0)+',' ,(select N','+auth1_0+N','  from view_c_user where "
        "uid_0=2))>0 \t\t";
    EXPECT_EQ(Column(columns + "\t\t" + tsqlAuth + order, 4), L({"4", "2"}));
    EXPECT_EQ(Column(columns + "\t\t" + tsqlAuth + tsqlFav + order, 4), L({"4"}));
    // Jet form, with the blank the program puts before the first list.
    EXPECT_EQ(
        Column(columns + "\t\t\twhere InStr((' ,2,4,'),(','+CStr(uid_0)+','))>0 \t\t\t" + order, 4),
        L({"4", "2"}));
    EXPECT_EQ(Column(columns +
                         "\t\t\twhere InStr((',2,4,'),(','+CStr(uid_0)+','))>0 \t\t\tAND "
                         "InStr((',4,'),(','+CStr(uid_0)+','))>0 \t\t\t" +
                         order,
                     4),
              L({"4"}));
    EXPECT_EQ(Column(columns + order, 4), L({"1", "4", "2", "3"}));

    // Favourites, menu form and caption.
    EXPECT_EQ(Value("SELECT auth1_0 FROM c_user WHERE uid_0=2 "), "4");
    // With favourites '4,2', both allowed menus now pass the second filter as well.
    Run("UPDATE c_user SET auth1_0='4,2' WHERE uid_0=2");
    EXPECT_EQ(Column(columns + "\t\t" + tsqlAuth + tsqlFav + order, 4), L({"4", "2"}));
    EXPECT_EQ(Value("SELECT form_0 FROM c_menu_dh WHERE leaf_0=1 AND uid_0=2"), "x:01");
    EXPECT_EQ(Value("SELECT appName_0 FROM c_app WHERE uid_0=1"), "ZK ERP");
    EXPECT_EQ(Value("SELECT userCount_0 FROM c_app WHERE uid_0=2"), "3");
}

TEST_P(EnginesTest, RightsAndOpenLog)
{
    // The first record leaves control_id_0 out, so it is NULL. The uids number 1 and 2 in
    // insertion order, which is what the ORDER BY relies on.
    Run("INSERT INTO log_dh_open(menu_uid_0,open_user_uid_0,menu_name_0,open_user_id_0) "
        "values(2,2,'入库','li')");
    Run("INSERT INTO "
        "log_dh_open(menu_uid_0,open_user_uid_0,menu_name_0,open_user_id_0,control_id_0) "
        "values(2,2,'入库 -> 保存','li',10)");
    EXPECT_EQ(Column("SELECT menu_name_0 FROM log_dh_open ORDER BY uid_0"),
              L({"入库", "入库 -> 保存"}));

    // User 2 is in group 2. That group's rows tie button 1 (menu 2, id 10) to state -1 and button
    // 2 (menu 2, id 11) to state -2. The query has no ORDER BY, so the rows are sorted as lists of
    // texts before comparing.
    Rows states = Query(
        "SELECT B.button_id_0,A.sta_0 FROM c_menu_button_group A LEFT JOIN c_menu_button B ON "
        "A.menu_button_uid_0=B.uid_0 WHERE B.menu_uid_0=2 AND A.group_uid_0=(SELECT "
        "user_group_uid_0 "
        "FROM c_user WHERE uid_0=2)");
    std::sort(states.begin(), states.end());
    EXPECT_EQ(states, Rows({L({"10", "-1"}), L({"11", "-2"})}));

    // Counts the rows that forbid a button. The menu is written "=0%1", so .arg(2) gives the
    // literal 02, which still compares equal to 2. A button is forbidden when the group's state is
    // negative, or when the button's own state is negative and the group's state is 0.
    auto forbidden = [&](int button, int user) {
        return Query(
                   QStringLiteral("SELECT c_menu_button.menu_uid_0, c_menu_button.button_id_0, "
                                  "c_menu_button_group.menu_button_uid_0, "
                                  "c_menu_button_group.group_uid_0, c_menu_button.sta_0, "
                                  "c_menu_button_group.sta_0, c_user.uid_0 FROM (c_menu_button "
                                  "LEFT JOIN c_menu_button_group "
                                  "ON c_menu_button.uid_0 = c_menu_button_group.menu_button_uid_0) "
                                  "LEFT JOIN c_user ON "
                                  "c_menu_button_group.group_uid_0 = c_user.user_group_uid_0 WHERE "
                                  "c_menu_button.menu_uid_0=0%1 AND c_menu_button.button_id_0=%2 "
                                  "AND c_user.uid_0=%3 AND "
                                  "(c_menu_button_group.sta_0<0 OR (c_menu_button.sta_0<0 AND "
                                  "c_menu_button_group.sta_0=0))")
                       .arg(2)
                       .arg(button)
                       .arg(user))
            .size();
    };
    // Button 10 of menu 2 links only to group 2 with state -1, so user 2 gets one row. User 1 is
    // in group 1, which has no link to that button, so user 1 gets none.
    EXPECT_EQ(forbidden(10, 2), 1);
    EXPECT_EQ(forbidden(10, 1), 0);
}

TEST_P(EnginesTest, UploadAndIdentity)
{
    Run("INSERT INTO  "
        "c_file(puid_0,name_0,format_0,size_0,up_date_0,create_user_uid_0,up_user_uid_0) "
        "VALUES(3,'图纸','pdf',12.50,now(),2,2)");
    // c_file starts empty in every test, so the first insert gets uid 1. @@IDENTITY has to give
    // the uid from the latest insert on this connection.
    EXPECT_EQ(Value("SELECT @@IDENTITY AS z_uid"), "1");
    Run("INSERT INTO  "
        "c_file(puid_0,name_0,format_0,size_0,up_date_0,create_user_uid_0,up_user_uid_0) "
        "VALUES(3,'照片','jpg',0.75,getdate(),2,2)");
    EXPECT_EQ(Value("SELECT @@IDENTITY AS z_uid"), "2");
    Run("UPDATE c_file SET "
        "name_0='图纸2',format_0='png',size_0=3.25,up_user_uid_0=1,up_date_0=now() WHERE uid_0=1");
    Run("DELETE FROM c_file WHERE uid_0=2");
    // Only uid 1 is left after the delete, carrying the updated values. The << appends the current
    // year as a fourth cell.
    EXPECT_EQ(Query("SELECT name_0, format_0, size_0, Year(up_date_0) FROM c_file"),
              Rows({L({"图纸2", "png", "3.25"}) << QString::number(QDate::currentDate().year())}));
    Run("INSERT INTO c_goods(code_0, name_0, qty_0) VALUES('B001', '新件', 1)");
    // c_goods already holds 25 fixture rows, so the next uid is 26. @@IDENTITY follows whichever
    // table was inserted into last.
    EXPECT_EQ(Value("SELECT @@IDENTITY AS z_uid"), "26");
}

// carriesButtonStates tells whether the script copies sta_0 from the live buttons into the staging
// rows before it replaces them. That decides the states the test expects afterwards.
struct SwapScript {
    const char* name;
    QStringList statements; // each run with RunScript
    bool carriesButtonStates;
};

QList<SwapScript> SwapScripts()
{
    // Copies every staging menu row with its own uid, so uid 4, which staging lacks, disappears
    // and uid 5 arrives.
    const QString menuInsert =
        "INSERT INTO "
        "c_menu_dh(uid_0,level_0,leaf_0,order_0,pUid_0,name_0,form_0,update_user_uid_0,update_time_"
        "0)SELECT "
        "uid_0,level_0,leaf_0,order_0,pUid_0,name_0,form_0,update_user_uid_0,update_time_0 "
        " FROM  c_menu_dh_down ORDER BY uid_0";
    const QString buttonInsert =
        "INSERT INTO c_menu_button(uid_0,menu_uid_0,button_id_0,value_0,sta_0) SELECT "
        "uid_0,menu_uid_0,button_id_0,value_0,sta_0  FROM  c_menu_button_down ORDER BY uid_0";
    // A staging row without a form takes the live form of the same uid, but only where the live
    // row has one. Staging uid 2 takes 01, and uid 1 stays NULL because the live uid 1 has no
    // form.
    const QString keepForms =
        "UPDATE c_menu_dh_down SET form_0=B.form_0 FROM c_menu_dh B WHERE "
        "c_menu_dh_down.uid_0=B.uid_0 AND c_menu_dh_down.form_0 IS NULL AND B.form_0 IS NOT NULL";
    // No ';' separates the UPDATE from the TRUNCATE, so RunScript hands both to a single Run as
    // one piece. The copy gives staging button 2 the live state -1. Staging buttons 1 and 4 keep
    // 0, one from live state 0 and the other because no live row has its uid.
    const QString buttonStates =
        "update c_menu_button_down set sta_0=B.sta_0 FROM c_menu_button B where "
        "c_menu_button_down.uid_0=B.uid_0 TRUNCATE TABLE c_menu_button";
    // The Jet form runs each statement through RunScript on its own and copies no button states,
    // so every button ends at its DEFAULT 0. The other two forms are one long script plus the
    // staging truncate, and they differ only in the IDENTITY_INSERT statements.
    return {
        {"jet",
         {"UPDATE c_menu_dh_down,c_menu_dh B SET c_menu_dh_down.form_0=B.form_0 WHERE "
          "c_menu_dh_down.uid_0=B.uid_0 "
          "AND c_menu_dh_down.form_0 IS NULL AND B.form_0 IS NOT NULL;",
          "DELETE FROM c_menu_dh;", menuInsert + ";", "DELETE FROM c_menu_button;",
          buttonInsert + ";", "UPDATE c_app SET ver_1='8' WHERE uid_0=1",
          "DELETE FROM c_menu_dh_down"},
         false},
        {"sql server",
         {keepForms + ";TRUNCATE TABLE c_menu_dh;SET IDENTITY_INSERT c_menu_dh ON;" + menuInsert +
              ";SET IDENTITY_INSERT c_menu_dh OFF;" + buttonStates +
              ";SET IDENTITY_INSERT c_menu_button ON;" + buttonInsert +
              ";SET IDENTITY_INSERT c_menu_button OFF;UPDATE c_app SET ver_1=N'8' WHERE uid_0=1",
          "TRUNCATE TABLE c_menu_dh_down"},
         true},
        {"type 3",
         {keepForms + ";TRUNCATE TABLE c_menu_dh;" + menuInsert + ";" + buttonStates + ";" +
              buttonInsert + ";UPDATE c_app SET ver_1=N'8' WHERE uid_0=1",
          "TRUNCATE TABLE c_menu_dh_down"},
         true},
    };
}

// The start-up synchronisation's swap of the staging tables, in all three forms the
// program sends; each on fresh staging tables.
TEST_P(EnginesTest, SynchronisationSwapScripts)
{
    const Backend b = GetParam();
    for (const SwapScript& script : SwapScripts()) {
        SCOPED_TRACE(script.name);
        // The scripts run one after another on one engine, so the four menu tables are emptied
        // natively before each one. The other fixture tables stay as they are, and setting c_app's
        // ver_1 to '8' again changes nothing.
        for (const char* table :
             {"c_menu_dh", "c_menu_button", "c_menu_dh_down", "c_menu_button_down"})
            ASSERT_TRUE(
                engine_->ExecNative(QStringLiteral("DELETE FROM %1").arg(QLatin1StringView(table)))
                    .isEmpty());
        // Staging differs from the live menu in four ways: uid 2 is renamed and has no form, uid 3
        // has a new form 22, uid 4 is missing, and uid 5 is new. The staging buttons leave sta_0
        // out, so they take its DEFAULT 0.
        const QStringList setup =
            MenuRows(b) +
            QStringList{
                "INSERT INTO c_menu_dh_down VALUES (1, 0, 0, 1, 0, '仓库', NULL, 1, '2024-06-01')",
                "INSERT INTO c_menu_dh_down VALUES (2, 1, 1, 1, 1, '入库(新)', NULL, 1, "
                "'2024-06-01')",
                "INSERT INTO c_menu_dh_down VALUES (3, 1, 1, 2, 1, '出库', " + Blob(b, "22") +
                    ", 1, '2024-06-01')",
                "INSERT INTO c_menu_dh_down VALUES (5, 1, 1, 3, 1, '盘点', " + Blob(b, "05") +
                    ", 1, '2024-06-01')",
                "INSERT INTO c_menu_button_down(uid_0, menu_uid_0, button_id_0, value_0) VALUES "
                "(1, 2, "
                "10, 'save')",
                "INSERT INTO c_menu_button_down(uid_0, menu_uid_0, button_id_0, value_0) VALUES "
                "(2, 2, "
                "11, 'delete')",
                "INSERT INTO c_menu_button_down(uid_0, menu_uid_0, button_id_0, value_0) VALUES "
                "(4, 5, "
                "10, 'save')",
            };
        for (const QString& s : setup)
            ASSERT_TRUE(engine_->ExecNative(s).isEmpty()) << s.toStdString();

        for (const QString& statement : script.statements)
            RunScript(statement);

        // After the swap the live menu is exactly staging, with only uid 2's form carried over
        // from the old live row.
        EXPECT_EQ(Query("SELECT uid_0, name_0, form_0 FROM c_menu_dh ORDER BY uid_0"),
                  Rows({L({"1", "仓库", "NULL"}), L({"2", "入库(新)", "x:01"}),
                        L({"3", "出库", "x:22"}), L({"5", "盘点", "x:05"})}));
        EXPECT_EQ(Column("SELECT sta_0 FROM c_menu_button ORDER BY uid_0"),
                  script.carriesButtonStates ? L({"0", "-1", "0"}) : L({"0", "0", "0"}));
        EXPECT_EQ(Value("SELECT ver_1 FROM c_app where uid_0=1"), "8");
        // Every form has to end by emptying the staging menu, through either DELETE or TRUNCATE.
        EXPECT_EQ(Value("SELECT count(1) FROM c_menu_dh_down"), "0");
    }
}

TEST_P(EnginesTest, PublishingStatements)
{
    EXPECT_EQ(Value("SELECT ver_0 FROM c_app where uid_0=1"), "1.0.0.1");
    // Both executables come back as hex, in uid order.
    EXPECT_EQ(Column("SELECT exe_0 FROM c_app where uid_0=1 OR uid_0=2 order by uid_0"),
              L({"x:4d5a", "x:5a4b"}));
    Run("UPDATE c_app SET ver_0='1.0.0.2',date_exe_0='2024-05-01 10:00:00',date_up_0=getdate() "
        "where uid_0=1");
    Run("UPDATE c_app SET ver_0='1.0.0.3',date_exe_0='2024-05-02 10:00:00',date_up_0=date() where "
        "uid_0=2");
    // Both getdate() and date() must store the current moment into the timestamp column.
    EXPECT_EQ(Query("SELECT ver_0, Year(date_up_0) FROM c_app ORDER BY uid_0"),
              Rows({{"1.0.0.2", QString::number(QDate::currentDate().year())},
                    {"1.0.0.3", QString::number(QDate::currentDate().year())}}));
    EXPECT_EQ(Value("SELECT app_0 FROM c_app WHERE uid_0=1"), "APP-1");
    EXPECT_EQ(Value("SELECT count(1) FROM c_goods"), "25");
}

// The session's paged query, built as it builds it.
QString PageSql(const QString& select, const QString& condition, int size, int page,
                const QString& order, int total)
{
    // The caller's select and its condition become a derived table named TABLE_A, the same way the
    // count query at the top of PagedQuery wraps them.
    const QString table = QStringLiteral("(%1 %2) AS TABLE_A").arg(select, condition);
    // upper is the last row number of the requested page, capped at one page when everything fits
    // on one. For size 10, page 3 and total 25: upper is 30, the outer top is 25-30+10=5 and the
    // inner top is 25. So the inner query takes the first 25 rows, the reversed order takes the
    // last 5 (25..21), and the outer ORDER BY turns them back into 21..25.
    const int upper = size * (total > size ? page : 1);
    const int outerTop = upper > total ? total - upper + size : size;
    const int innerTop = std::min(upper, total);
    // Swaps ASC and DESC through temporary markers, so a term that has already been swapped is not
    // swapped back. "uid_0 ASC" becomes "uid_0 DESC" and the other way round. An order with
    // neither keyword stays as it is.
    QString reversed = order;
    reversed.replace(" ASC", " ASC_DESC")
        .replace(" DESC", " DESC_ASC")
        .replace(" ASC_DESC", " DESC")
        .replace(" DESC_ASC", " ASC");
    const QString pageSql =
        QStringLiteral("( SELECT Top %1 * FROM (SELECT Top %2 * FROM %3 ORDER By %4 ) DERIVEDTBL "
                       "Order By %5 ) DERIVEDTBL")
            .arg(outerTop)
            .arg(innerTop)
            .arg(table, order, reversed);
    return QStringLiteral("SELECT * FROM %1 Order By %2").arg(pageSql, order);
}

QStringList Numbers(int from, int to)
{
    QStringList l;
    // Both ends are included and the count runs in either direction: Numbers(25, 16) gives 25 down
    // to 16, and Numbers(3, 3) gives just "3".
    for (int i = from; from <= to ? i <= to : i >= to; i += from <= to ? 1 : -1)
        l << QString::number(i);
    return l;
}

TEST_P(EnginesTest, PagedQuery)
{
    const QString select = "SELECT uid_0, name_0 FROM c_goods";
    const QString where = " WHERE qty_0>0";
    // All 25 goods have a qty above 0.
    EXPECT_EQ(Value("SELECT count(1) as zk_counts FROM (" + select + " " + where + ") AS TABLE_A"),
              "25");
    EXPECT_EQ(Column(PageSql(select, where, 10, 1, "uid_0 ASC", 25)), Numbers(1, 10));
    EXPECT_EQ(Column(PageSql(select, where, 10, 2, "uid_0 ASC", 25)), Numbers(11, 20));
    EXPECT_EQ(Column(PageSql(select, where, 10, 3, "uid_0 ASC", 25)), Numbers(21, 25));
    // On page 1 in DESC order the inner query takes 25..16, the reversed (ASC) top 10 keeps all of
    // them, and the outer DESC order restores 25..16.
    EXPECT_EQ(Column(PageSql(select, where, 10, 1, "uid_0 DESC", 25)), Numbers(25, 16));
    // Only goods 1–5 have qty ≤ 50, so the total 5 fits on one page. The page number is then
    // ignored: upper 10 gives an outer top of 5-10+10=5, and rows 1–5 come back.
    EXPECT_EQ(Column(PageSql(select, " WHERE qty_0<=50", 10, 2, "uid_0 ASC", 5)), Numbers(1, 5));
}

struct ExpressionCase {
    const char* expression;
    const char* expected;
};

// Evaluated on row 1 of c_goods: code_0 'A001', name_0 '十字螺丝刀', qty_0 10, price_0 1.5,
// made_0 2024-05-01 08:30:00.
const ExpressionCase kExpressions[] = {
    // '+' and '&'
    {"'a' + name_0", "a十字螺丝刀"},
    {"name_0 + 'x'", "十字螺丝刀x"},
    {"1 + 2", "3"},
    {"qty_0 + 1", "11"},
    {"uid_0 + ''", "1"},
    {"'5' + qty_0", "15"},
    {"price_0 + qty_0", "11.5"},
    {"'x' + Null", "NULL"},
    {"code_0 & '-' & qty_0", "A001-10"},
    {"Null & 'x' & Null", "x"},
    {"CStr(qty_0) + '件'", "10件"},
    {"IIf(getdate() + 1 > getdate(), 'later', 'not')", "later"},
    {"DateDiff('d', getdate() - 7, getdate())", "7"},
    {"5 Mod 3", "2"},
    // InStr / CHARINDEX, positions in characters, case ignored
    {"InStr('abcabc', 'c')", "3"},
    {"InStr(4, 'abcabc', 'C')", "6"},
    {"InStr('abc', 'z')", "0"},
    {"InStr(name_0, '螺丝')", "3"},
    {"CHARINDEX('c', 'abcabc')", "3"},
    {"CHARINDEX('c', 'abcabc', 4)", "6"},
    {"CHARINDEX(',2,', ',1,2,3,')", "3"},
    // IIf, ISNULL, Nz
    {"IIf(qty_0 > 5, 'many', 'few')", "many"},
    {"IIf(IsNull(Null), 'y', 'n')", "y"},
    {"ISNULL(Null, 'd')", "d"},
    {"Nz(Null, 5)", "5"},
    // DateAdd / DateDiff / DatePart in both argument forms
    {"DateAdd('d', 1, '2024-02-28')", "2024-02-29"},
    {"DATEADD(month, 1, '2024-01-31')", "2024-02-29"},
    {"DateAdd('yyyy', 1, '2024-02-29')", "2025-02-28"},
    {"DateAdd('h', 5, '2024-05-01 22:00:00')", "2024-05-02 03:00:00"},
    {"DateAdd('ww', 1, made_0)", "2024-05-08 08:30:00"},
    {"DateAdd('s', 100000000, '2024-01-01')", "2027-03-03 09:46:40"},
    {"DateDiff('d', '2024-01-01', '2024-03-01')", "60"},
    {"DATEDIFF(month, '2023-12-31', '2024-01-01')", "1"},
    {"DateDiff('yyyy', '2023-12-31', '2024-01-01')", "1"},
    {"DateDiff('ww', '2024-05-04', '2024-05-05')", "1"},
    {"DateDiff('w', '2024-05-01', '2024-05-15')", "2"},
    {"DateDiff('h', '2024-05-01 23:59:00', '2024-05-02 00:01:00')", "1"},
    {"DATEDIFF(mi, '2024-05-01 23:59:00', '2024-05-02 00:01:00')", "2"},
    {"DateDiff('d', made_0, '2024-05-11')", "10"},
    {"DatePart('w', '2024-05-05')", "1"},
    {"DATEPART(weekday, '2024-05-04')", "7"},
    {"DatePart('ww', '2024-01-07')", "2"},
    {"DatePart('q', made_0)", "2"},
    // Year / Month / Day
    {"Year(made_0)", "2024"},
    {"Month(made_0)", "5"},
    {"Day('2024-05-01')", "1"},
    {"Year('2024/5/1')", "2024"},
    // Val
    {"Val('  12.5abc')", "12.5"},
    {"Val('1 2 3')", "123"},
    {"Val('abc')", "0"},
    {"Val('-3')", "-3"},
    // Len / Left / Right / Mid in Chinese text
    {"Len('中文字符')", "4"},
    {"LEN(name_0)", "5"},
    {"Left('中文字符', 2)", "中文"},
    {"Right('中文字符', 1)", "符"},
    {"Mid('中文字符', 2, 2)", "文字"},
    {"Mid('中文字符', 3)", "字符"},
    {"SUBSTRING(name_0, 3, 2)", "螺丝"},
    {"Left(qty_0, 1)", "1"},
    {"UCase('abc') + LCase('DEF')", "ABCdef"},
    // Conversions and literals
    {"CONVERT(varchar(10), made_0, 120)", "2024-05-01"},
    {"CONVERT(varchar(19), made_0, 120)", "2024-05-01 08:30:00"},
    {"CONVERT(varchar, made_0, 112)", "20240501"},
    {"CAST(qty_0 AS nvarchar(10)) + '个'", "10个"},
    {"CAST(price_0 AS decimal(10,1))", "1.5"},
    {"IIf(made_0 > #4/30/2024#, 'after', 'before')", "after"},
    {"IIf(made_0 < #5/1/2024 9:00:00 AM#, 'before', 'after')", "before"},
    {"True + 0", "1"},
    {"N'中' + N'文'", "中文"},
    {"[name_0]", "十字螺丝刀"},
    {"Len(newid())", "36"},
};

TEST_P(EnginesTest, LegacyExpressions)
{
    for (const ExpressionCase& c : kExpressions) {
        // Every expression is selected from the single row uid 1. Comparing std::string values
        // prints both texts when they differ, and the expression is added to the message.
        const QString legacy =
            "SELECT " + QString::fromUtf8(c.expression) + " FROM c_goods WHERE uid_0=1";
        EXPECT_EQ(Value(legacy).toStdString(), c.expected) << c.expression;
    }
    // These cases depend on the local clock, so they are compared with today's date rather than
    // listed with the fixed expressions.
    const QDate today = QDate::currentDate();
    EXPECT_EQ(Value("SELECT Day(date()) FROM c_goods WHERE uid_0=1"), QString::number(today.day()));
    EXPECT_EQ(Value("SELECT CONVERT(varchar(10), getdate(), 120) FROM c_goods WHERE uid_0=1"),
              today.toString(u"yyyy-MM-dd"));
    // Only A001..A009 begin with "A00", and the count of 9 shows that the lower-case pattern
    // matches upper-case codes. The dbo. prefix and the WITH (NOLOCK) hint must translate into
    // something each engine accepts.
    EXPECT_EQ(Value("SELECT count(1) FROM dbo.c_goods WITH (NOLOCK) WHERE code_0 LIKE 'a00%'"),
              "9");
}

// A number and a text that is no number: an error on both engines, as in both legacy
// engines, never a silently wrong value.
TEST_P(EnginesTest, AddingATextThatIsNoNumberFails)
{
    // Fails reads only the engine's error text. A query that runs and returns a wrong value makes
    // these expectations fail.
    EXPECT_TRUE(Fails("SELECT 'No.' + qty_0 FROM c_goods"));
    EXPECT_TRUE(Fails("SELECT DateAdd('fortnight', 1, made_0) FROM c_goods"));
}

TEST_P(EnginesTest, MultiTableUpdates)
{
    // Traced on A001 (stock 7) and A002 (stock 0). The first update sets A001's qty to 7. The
    // second gives the names 'x7' and 'x0'. The third adds the stock qty to price, giving 8.5 and
    // 2.5. The fourth sets A002's qty to 0. A003 has no stock row and keeps its fixture values.
    Run("UPDATE c_goods INNER JOIN c_stock ON c_goods.code_0 = c_stock.code_0 SET c_goods.qty_0 = "
        "c_stock.qty_0 "
        "WHERE c_stock.qty_0 > 0");
    Run("UPDATE c_goods, c_stock S SET c_goods.name_0 = 'x' & S.qty_0 WHERE c_goods.code_0 = "
        "S.code_0");
    Run("UPDATE A SET A.price_0 = A.price_0 + B.qty_0 FROM c_goods A INNER JOIN c_stock B ON "
        "A.code_0 = B.code_0");
    Run("UPDATE c_goods SET qty_0 = B.qty_0 FROM c_stock B WHERE c_goods.code_0 = B.code_0 AND "
        "B.qty_0 = 0");
    EXPECT_EQ(
        Query("SELECT code_0, name_0, qty_0, price_0 FROM c_goods WHERE uid_0 <= 3 ORDER BY uid_0"),
        Rows({L({"A001", "x7", "7", "8.5"}), L({"A002", "x0", "0", "2.5"}),
              L({"A003", "零件3", "30", "3.5"})}));
}

TEST_P(EnginesTest, ScriptsWithNoOpStatements)
{
    // Run translates the whole text as one statement, semicolons and all, unlike RunScript. The
    // row gets the explicit uid 100.
    Run("SET IDENTITY_INSERT c_goods ON;INSERT INTO c_goods(uid_0,code_0,name_0,qty_0,price_0) "
        "VALUES(100,'Z100','z',1,1);SET IDENTITY_INSERT c_goods OFF");
    // Each of these has to translate either to an empty statement or to one the engine accepts, or
    // Run records a failure.
    Run("SET NOCOUNT ON");
    Run("TRUNCATE TABLE c_stock");
    EXPECT_EQ(Value("SELECT code_0 FROM c_goods WHERE uid_0=100"), "Z100");
    EXPECT_EQ(Value("SELECT count(*) FROM c_stock"), "0");
}

// A table created the T-SQL way numbers its rows on both engines.
TEST_P(EnginesTest, IdentityColumnsNumberTheirRows)
{
    // T-SQL IDENTITY DDL has to translate into a column that numbers its rows from 1, and
    // @@IDENTITY has to follow it.
    Run("CREATE TABLE c_ident_t (uid_0 int IDENTITY(1,1) PRIMARY KEY, name_0 nvarchar(20))");
    Run("INSERT INTO c_ident_t(name_0) VALUES('a')");
    Run("INSERT INTO c_ident_t(name_0) VALUES('b')");
    EXPECT_EQ(Query("SELECT uid_0, name_0 FROM c_ident_t ORDER BY uid_0"),
              Rows({L({"1", "a"}), L({"2", "b"})}));
    EXPECT_EQ(Value("SELECT @@IDENTITY AS z_uid"), "2");
}

// The name generator gives the instantiated tests readable suffixes instead of parameter indexes.
INSTANTIATE_TEST_SUITE_P(Engines, EnginesTest,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::SQLite ? std::string("SQLite")
                                                                  : std::string("PostgreSQL");
                         });

// Connections installing the compat schema at the same time, on a fresh database.
TEST(PostgresCompat, ConcurrentInstallIntoAFreshDatabase)
{
    ZK_REQUIRE_PG();
    // A database named after the process keeps parallel test processes from sharing it. Any
    // leftover from an earlier run is dropped first, and that result is not checked.
    const QString database =
        QStringLiteral("zk_sqlcompat_%1").arg(QCoreApplication::applicationPid());
    {
        // The admin connection lives only inside this block, so it is closed before the worker
        // threads start.
        zk::test::ScopedPgConnection admin;
        ASSERT_TRUE(admin.IsOpen()) << admin.ErrorText().toStdString();
        QSqlQuery q(admin.Db());
        q.exec("DROP DATABASE IF EXISTS " + database);
        ASSERT_TRUE(q.exec("CREATE DATABASE " + database)) << q.lastError().text().toStdString();
    }
    constexpr int kConnections = 6;
    // One empty text for each connection. Each thread writes only to its own index, and the texts
    // are read only after every thread has been waited for.
    QStringList errors(kConnections);
    QList<QThread*> threads;
    for (int i = 0; i < kConnections; ++i) {
        // errors is captured by reference, while i and database are copied. Each thread opens its
        // own connection to the fresh database and installs the compat schema at the same moment
        // as the others.
        threads << QThread::create([&errors, i, database] {
            zk::test::ScopedPgConnection conn(database);
            if (!conn.IsOpen()) {
                errors[i] = conn.ErrorText();
                return;
            }
            QSqlDatabase db = conn.Db();
            if (!zk::EnsurePostgresCompat(db, &errors[i]))
                return;
            // @@IDENTITY before any sequence was used in the session, then after.
            QSqlQuery q(db);
            const QString none =
                TranslateSql(QStringLiteral("SELECT @@IDENTITY"), Dialect::PostgreSQL);
            // A failed exec, a missing row or a non-NULL value are all reported the same way.
            if (!q.exec(none) || !q.next() || !q.value(0).isNull())
                errors[i] = QStringLiteral("@@IDENTITY of a fresh session is not NULL");
        });
        threads.back()->start();
    }
    // Every thread is waited for before it is deleted, and the errors are checked only once all of
    // them are done.
    for (QThread* t : threads) {
        t->wait();
        delete t;
    }
    for (int i = 0; i < kConnections; ++i)
        EXPECT_EQ(errors[i].toStdString(), "") << "connection " << i;
    {
        zk::test::ScopedPgConnection conn(database);
        ASSERT_TRUE(conn.IsOpen());
        QSqlQuery q(conn.Db());
        // A new connection must find the marker that the installed compat schema carries.
        ASSERT_TRUE(q.exec(zk::PostgresCompatMarkerSql()) && q.next());
        EXPECT_EQ(q.value(0).toString(), zk::PostgresCompatMarker());
    }
    zk::test::ScopedPgConnection admin;
    QSqlQuery q(admin.Db());
    // WITH (FORCE) ends any connections still attached, so the drop does not fail because a
    // session is left open.
    EXPECT_TRUE(q.exec("DROP DATABASE " + database + " WITH (FORCE)"))
        << q.lastError().text().toStdString();
}

} // namespace
