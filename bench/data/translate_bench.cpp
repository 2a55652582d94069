// Mean time of TranslateSql per statement, over the corpus of legacy statements form authors
// write (tests/data/legacy_sql_corpus.txt): for SQLite (translate_us, as the program always
// measured it) and for PostgreSQL, whose translation writes more. The time is the thread's CPU
// time: the translator's own cost, whatever else the machine runs.
#include "bench/harness/bench_harness.h"
#include "data/sql/sql_translate.h"
#include "tests/data/sql_corpus.h"

#include <QStringList>

#include <cstdio>

int main()
{
    QString error;
    QStringList statements;
    for (const zk::test::CorpusCase& c :
         zk::test::ReadSqlCorpus(QStringLiteral(ZK_SQL_CORPUS), &error))
        statements << c.statement;
    if (statements.size() < 300) {
        std::fprintf(stderr, "the corpus is missing: %s\n", qPrintable(error));
        return 1;
    }
    qsizetype sink = 0;
    auto perStatement = [&](zk::sql::Dialect target) {
        const double seconds = zk::bench::CpuSecondsPerCall([&] {
            for (const QString& s : statements)
                sink += zk::sql::TranslateSql(s, target).size();
        });
        return seconds * 1e6 / static_cast<double>(statements.size());
    };
    zk::bench::Report("translate_us", perStatement(zk::sql::Dialect::SQLite), "<=5");
    zk::bench::Report("translate_pg_us", perStatement(zk::sql::Dialect::PostgreSQL), "<=8");
    return sink > 0 ? 0 : 1;
}
