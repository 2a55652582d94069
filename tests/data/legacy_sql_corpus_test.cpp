// The corpus of statements form authors write, in both legacy dialects, run on SQLite and on
// PostgreSQL through the backends (translation, functions, collation, batches): each must give
// the result the corpus states, the same on both engines. docs/SQL_DIALECTS.md names every
// function the corpus must use.
#include "data/backends/backend.h"
#include "data/session/backend_factory.h"
#include "data/session/connection_string.h"
#include "tests/data/session_test_env.h"
#include "tests/data/sql_corpus.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace zk {
namespace {

using test::Engine;

// Both the engine test and the coverage test below read this one file, found through the source
// directory fixed at build time, so a case added here is checked on both engines.
QString CorpusPath()
{
    return QStringLiteral(ZK_TEST_SOURCE_DIR "/data/legacy_sql_corpus.txt");
}

// A cell as the corpus writes it: NULL, <> for an empty text, ␣ for a blank at either end.
QString Cell(const RowSet& rows, qsizetype r, qsizetype c)
{
    // NULL is written as the word NULL so that a missing value never looks like an empty text,
    // which becomes <> below.
    if (rows.IsNull(r, c))
        return QStringLiteral("NULL");
    QString text = rows.Text(r, c);
    if (text.isEmpty())
        return QStringLiteral("<>");
    // Only the blanks at either end become U+2423, so "  a b " renders as "␣␣a b␣" and the blank
    // inside stays. For a text of blanks only, this loop replaces them all, and the next loop then
    // stops at once.
    for (qsizetype k = 0; k < text.size() && text[k] == u' '; ++k)
        text[k] = QChar(0x2423);
    for (qsizetype k = text.size() - 1; k >= 0 && text[k] == u' '; --k)
        text[k] = QChar(0x2423);
    return text;
}

QString Rendered(const RowSet& rows)
{
    // A result with no rows renders as ∅, which keeps it apart from a single row whose one cell is
    // an empty text (<>).
    if (rows.rowCount == 0)
        return QStringLiteral("∅");
    QStringList lines;
    for (qsizetype r = 0; r < rows.rowCount; ++r) {
        QStringList cells;
        for (qsizetype c = 0; c < rows.ColumnCount(); ++c)
            cells << Cell(rows, r, c);
        // Cells are joined with " | " and rows with " // ", so rows (1,a) and (2,NULL) render as
        // "1 | a // 2 | NULL". That is the single line the corpus compares against.
        lines << cells.join(QStringLiteral(" | "));
    }
    return lines.join(QStringLiteral(" // "));
}

class LegacyCorpusTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        // The PostgreSQL run is skipped through ZK_REQUIRE_PG when no server is set up for the
        // tests; the SQLite run does not depend on it.
        if (GetParam() == Engine::PostgreSQL)
            ZK_REQUIRE_PG();
        db_ = std::make_unique<test::ScratchDatabase>(GetParam());
        ASSERT_FALSE(db_->connection().isEmpty());
        QString text;
        QString detail;
        // The backend is made from both the raw connection string and its parsed target. When this
        // fails, text and detail say why and are printed with the assertion.
        backend_ =
            MakeBackend(db_->connection(), ParseConnectionTarget(db_->connection()), text, detail);
        ASSERT_TRUE(backend_) << text.toStdString() << detail.toStdString();
        QString error;
        // The backend must open before any corpus statement runs; every case below goes through
        // this one connection.
        ASSERT_EQ(backend_->Open(error), Backend::OpenResult::Ok) << error.toStdString();
    }

    std::unique_ptr<test::ScratchDatabase> db_;
    std::unique_ptr<Backend> backend_;
};

TEST_P(LegacyCorpusTest, EveryStatementGivesItsResult)
{
    QString error;
    const std::vector<test::CorpusCase> cases = test::ReadSqlCorpus(CorpusPath(), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // This floor makes an emptied or cut-short corpus fail here instead of passing with nothing
    // checked.
    ASSERT_GE(cases.size(), 300u);
    // ZK_CORPUS_SHOW=1 prints what each statement gives, for writing new cases.
    const bool show = qEnvironmentVariable("ZK_CORPUS_SHOW") == u"1";
    for (const test::CorpusCase& c : cases) {
        RowSet rows;
        QString failure;
        // A case that expects "ok" runs through Execute and only its success counts. Every other
        // case runs through Query, and its rows are rendered and compared.
        const bool ok = c.expected == u"ok" ? backend_->Execute(c.statement, {}, failure)
                                            : backend_->Query(c.statement, {}, rows, failure);
        // A failure renders as '!' followed by the backend's message, the same form the corpus
        // uses to state an expected failure.
        const QString actual =
            ok ? (c.expected == u"ok" ? QStringLiteral("ok") : Rendered(rows)) : u'!' + failure;
        if (show)
            std::cout << c.line << ": " << actual.toStdString() << '\n';
        if (c.expected.startsWith(u'!')) {
            EXPECT_FALSE(ok) << "line " << c.line << ": " << c.statement.toStdString()
                             << "\n  should fail but gave " << actual.toStdString();
            // An expected failure matches when the message contains the text after '!'. It does
            // not need to equal that text.
            EXPECT_TRUE(failure.contains(c.expected.mid(1)))
                << "line " << c.line << ": " << c.statement.toStdString() << "\n  failed with "
                << failure.toStdString() << "\n  expected a message with "
                << c.expected.mid(1).toStdString();
            continue;
        }
        EXPECT_EQ(actual.toStdString(), c.expected.toStdString())
            << "line " << c.line << ": " << c.statement.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, LegacyCorpusTest,
                         ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         test::EngineParamName());

// Every function docs/SQL_DIALECTS.md lists is called somewhere in the corpus.
TEST(LegacyCorpus, CoversEveryDocumentedFunction)
{
    QFile docs(QStringLiteral(ZK_TEST_SOURCE_DIR "/../docs/SQL_DIALECTS.md"));
    ASSERT_TRUE(docs.open(QIODevice::ReadOnly));
    QFile corpusFile(CorpusPath());
    ASSERT_TRUE(corpusFile.open(QIODevice::ReadOnly));
    const QString corpus = QString::fromUtf8(corpusFile.readAll());
    // Matches a Markdown table row whose first cell is a backticked name at the start of a line.
    // The name may begin with '@', as the documented global values do.
    static const QRegularExpression row(QStringLiteral("^\\| `([A-Za-z_@][A-Za-z0-9_@]*)`"),
                                        QRegularExpression::MultilineOption);
    int functions = 0;
    for (auto it = row.globalMatch(QString::fromUtf8(docs.readAll())); it.hasNext();) {
        const QString name = it.next().captured(1);
        ++functions;
        // Names with '@' are searched as they stand. Any other name must appear followed by '(' so
        // that it counts only as a call; LEFT, for example, is searched as "left(" without regard
        // to case.
        const QString call = name.startsWith(u'@') ? name : name + u'(';
        EXPECT_TRUE(corpus.contains(call, Qt::CaseInsensitive)) << name.toStdString();
    }
    // At least 100 documented rows must match, so a table the pattern no longer reads fails here
    // instead of checking nothing.
    EXPECT_GE(functions, 100);
}

} // namespace
} // namespace zk
