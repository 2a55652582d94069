// The SQL trace of a session: one record per statement with the text the engine ran, the
// rows, the error of a failed statement (also when it repeats the one before), the action
// it belongs to; the session's own outcome fields as without a trace; and the file's lines.
#include "data/session/db_session.h"
#include "data/session/sql_trace.h"
#include "tests/data/session_test_env.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zk {
namespace {

using test::Engine;

class RecordingSink : public SqlTraceSink {
public:
    void Record(const SqlTraceRecord& record) override { records.append(record); }
    QList<SqlTraceRecord> records;
};

class SessionTraceTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (GetParam() == Engine::PostgreSQL)
            ZK_REQUIRE_PG();
        database = std::make_unique<test::ScratchDatabase>(GetParam());
        ASSERT_FALSE(database->connection().isEmpty());
        session.SetConnectionString(database->connection());
        ASSERT_TRUE(session.Open()) << session.errorText.toStdString();
        ASSERT_TRUE(session.RunScript(
            u"CREATE TABLE t_trace (id INTEGER PRIMARY KEY, name NVARCHAR(20), qty INTEGER)"_s));
    }

    std::unique_ptr<test::ScratchDatabase> database;
    CDbSession session;
    RecordingSink sink;
};

TEST_P(SessionTraceTest, OneRecordPerStatementWithRowsTranslationAndErrors)
{
    session.SetTrace(&sink);
    session.traceAction = SqlTraceAction{u"订单"_s, u"5"_s, u"CLICK"_s};
    ASSERT_TRUE(session.BeginTrans());
    ASSERT_TRUE(session.Execute(
        u"INSERT INTO t_trace VALUES (1, 'a', 1), (2, 'b'+'c', 2), (3, ISNULL(NULL,'d'), 3)"_s));
    ASSERT_TRUE(session.Execute(u"UPDATE t_trace SET qty=qty+1 WHERE id>1"_s));
    QStringList values;
    ASSERT_EQ(session.QueryList(u"SELECT name FROM t_trace ORDER BY id"_s, values), 1);
    EXPECT_EQ(values, (QStringList{"a", "bc", "d"}));
    QString value;
    EXPECT_FALSE(session.IsFind(u"SELECT name FROM t_trace WHERE id=9"_s, value));
    ASSERT_TRUE(session.CommitTrans());

    ASSERT_EQ(sink.records.size(), 6);
    const QStringList operations{"BeginTrans", "Execute", "Execute",
                                 "QueryList",  "IsFind",  "CommitTrans"};
    for (qsizetype i = 0; i < sink.records.size(); ++i) {
        const SqlTraceRecord& r = sink.records[i];
        EXPECT_EQ(r.operation, operations[i]);
        EXPECT_FALSE(r.server);
        EXPECT_EQ(r.action.form, u"订单"_s);
        EXPECT_EQ(r.action.control, u"5"_s);
        EXPECT_EQ(r.action.event, u"CLICK"_s);
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        EXPECT_GE(r.microseconds, 0);
    }
    const SqlTraceRecord& insert = sink.records[1];
    EXPECT_EQ(insert.sql.left(24), u"INSERT INTO t_trace VALU"_s);
    // The engine's own text: the legacy + of texts and ISNULL are translated.
    EXPECT_NE(insert.translated, insert.sql);
    EXPECT_FALSE(insert.translated.contains(u"ISNULL("_s)) << insert.translated.toStdString();
    EXPECT_EQ(insert.rows, 3);
    EXPECT_EQ(sink.records[2].rows, 2);
    EXPECT_EQ(sink.records[3].rows, 3);
    EXPECT_EQ(sink.records[4].rows, 0); // nothing found is no error
}

TEST_P(SessionTraceTest, AFailureShowsEvenWhenItRepeatsAndTheSessionKeepsItsOwnTexts)
{
    const QString missing = u"SELECT x FROM t_missing"_s;
    QString value;
    // Without a trace: the texts a failed and a successful statement leave behind.
    EXPECT_FALSE(session.IsFind(missing, value));
    const QString errorText = session.errorText;
    const QString errorDetail = session.errorDetail;
    ASSERT_FALSE(errorDetail.isEmpty());

    session.SetTrace(&sink);
    EXPECT_FALSE(session.IsFind(missing, value));
    EXPECT_FALSE(session.IsFind(missing, value));
    ASSERT_TRUE(session.Open());
    EXPECT_FALSE(session.IsFind(u"SELECT name FROM t_trace"_s, value));
    // The same texts as without a trace.
    EXPECT_EQ(session.errorText, errorText);
    EXPECT_EQ(session.errorDetail, errorDetail);

    ASSERT_EQ(sink.records.size(), 3);
    EXPECT_EQ(sink.records[0].error, errorDetail);
    EXPECT_EQ(sink.records[1].error, errorDetail);
    EXPECT_EQ(sink.records[0].rows, -1);
    EXPECT_TRUE(sink.records[2].error.isEmpty());
    EXPECT_EQ(sink.records[2].rows, 0);

    // Off again: nothing more is recorded.
    session.SetTrace(nullptr);
    session.Execute(u"DELETE FROM t_trace"_s);
    EXPECT_EQ(sink.records.size(), 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, SessionTraceTest,
                         ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         test::EngineParamName());

TEST(SqlTraceFileTest, OneEscapedLineAStatementAfterTheHeader)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"trace.tsv"_s);
    int serverType = 0;
    {
        SqlTraceFile file(path);
        ASSERT_TRUE(file.IsOpen());
        file.SetServerDbType([&serverType] { return serverType; });
        SqlTraceRecord record;
        record.time = QDateTime(QDate(2026, 5, 4), QTime(9, 8, 7, 6));
        record.action = SqlTraceAction{u"窗口"_s, u"3"_s, u"INIT"_s};
        record.operation = u"Execute"_s;
        record.sql = u"SELECT '\t'\r\nFROM a\\b"_s;
        record.translated = u"x"_s;
        record.microseconds = 1500;
        record.rows = 2;
        file.Record(record);
        // A server session: the trace translates for the server's engine once it is known.
        record.server = true;
        record.translated.clear();
        record.sql = u"SELECT getdate()"_s;
        record.rows = -1;
        record.error = u"失败"_s;
        file.Record(record);
        serverType = 1;
        file.Record(record);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    ASSERT_EQ(lines.size(), 5); // the last line end leaves an empty piece
    EXPECT_EQ(
        lines[0],
        u"time\tsession\tform\tcontrol\tevent\toperation\tsql\ttranslated\tms\trows\terror"_s);
    EXPECT_EQ(lines[1], u"2026-05-04 09:08:07.006\tdirect\t窗口\t3\tINIT\tExecute\t"
                        "SELECT '\\t'\\r\\nFROM a\\\\b\tx\t1.500\t2\t"_s);
    EXPECT_EQ(lines[2], u"2026-05-04 09:08:07.006\tserver\t窗口\t3\tINIT\tExecute\t"
                        "SELECT getdate()\t\t1.500\t\t失败"_s);
    EXPECT_EQ(lines[3].section(u'\t', 7, 7),
              u"SELECT getdate()"_s); // SQL Server runs it as written
    EXPECT_TRUE(lines[4].isEmpty());
}

} // namespace
} // namespace zk
