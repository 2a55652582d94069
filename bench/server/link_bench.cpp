// zk_server on loopback, in one run:
//  * IsFind round trips per second with 1 and with 8 clients;
//  * QueryTable of 100,000 rows x 10 columns through the link against the same query on a
//    direct session (SQLite);
//  * with the server on PostgreSQL, the same QueryTable against fetching the rows with
//    libpq in a plain loop (names, then every value as a QString).
#include "bench/harness/bench_harness.h"
#include "bench/server/bench_server.h"
#include "data/link/server_context.h"
#include "data/session/db_session.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <libpq-fe.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Fill inserts in blocks of 1000 up to the next thousand, so kRows must be a multiple of 1000.
constexpr int kRows = 100000;
// The ORDER BY fixes the row order, which Same and the libpq check compare value by value.
const QString kQuery = QStringLiteral("SELECT * FROM big ORDER BY uid_0");

using Server = zk::bench::BenchServer;

// Creates the ten-column table and inserts 100 statements of 1000 rows. Row i = 0 is uid 1, code
// 'G100000', store 0; every third row (i % 3 == 0) has a NULL note, so the null path is also
// timed.
bool Fill(zk::CDbSession& session)
{
    if (!session.Execute(QStringLiteral(
            "CREATE TABLE big (uid_0 int, code_0 nvarchar(20), name_0 nvarchar(40), qty_0 int, "
            "unit_0 nvarchar(10), price_0 int, spec_0 nvarchar(20), store_0 int, note_0 "
            "nvarchar(20), date_0 nvarchar(20))")))
        return false;
    for (int from = 0; from < kRows; from += 1000) {
        QStringList rows;
        for (int i = from; i < from + 1000; ++i) {
            rows.append(
                QStringLiteral("(%1,'G%2','商品名称%3',%4,'个',%5,'10x20mm',%6,%7,"
                               "'2026-12-11 08:30:00')")
                    .arg(i + 1)
                    .arg(100000 + i)
                    .arg(i % 977)
                    .arg(i % 500)
                    .arg((i * 37) % 10000)
                    .arg(i % 7)
                    .arg(i % 3 == 0 ? QStringLiteral("NULL") : QStringLiteral("'备注文字'")));
        }
        // Any failed block stops the filling and makes the caller report a failed setup.
        if (!session.Execute(QStringLiteral("INSERT INTO big VALUES ") + rows.join(u',')))
            return false;
    }
    // The round trips look a row up by its key, as forms do.
    return session.Execute(QStringLiteral("CREATE INDEX big_uid ON big (uid_0)"));
}

// True only when both queries succeed and both names and values match exactly, in order.
bool Same(zk::CDbSession& a, zk::CDbSession& b)
{
    QStringList an, av, bn, bv;
    return a.QueryTable(kQuery, an, av) && b.QueryTable(kQuery, bn, bv) && an == bn && av == bv;
}

// Round trips per second of `clients` sessions asking at once for about a second.
double IsFindRate(int clients)
{
    std::atomic<long> calls{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        // Each thread opens its own session through the server; a thread whose Open fails just
        // ends, adding no calls, so the rate comes out lower instead of failing.
        threads.emplace_back([&] {
            zk::CDbSession session;
            session.UseServer();
            if (!session.Open())
                return;
            QString value;
            while (!stop) {
                session.IsFind(QStringLiteral("SELECT name_0 FROM big WHERE uid_0=17"), value);
                // Counted whether or not IsFind succeeded.
                ++calls;
            }
        });
    }
    // Calls made while the clients connect are left out by taking the count only after 200 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // everyone connected
    const long before = calls;
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const long after = calls;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Must be set before the joins, or the threads would never leave their loops.
    stop = true;
    for (std::thread& t : threads)
        t.join();
    return double(after - before) / seconds;
}

// Seconds of the link's QueryTable over those of `other` making the same lists. A call
// takes a few tenths of a second, on a machine others share: more runs keep the medians.
double QueryTableRatio(zk::CDbSession& linked,
                       const std::function<void(QStringList&, QStringList&)>& other)
{
    // Ratio with a 0.5 s minimum and 7 runs; fresh lists on each call keep the results from piling
    // up. Above 1 means the link is slower.
    return zk::bench::Ratio(
        [&] {
            QStringList names, values;
            linked.QueryTable(kQuery, names, values);
        },
        [&] {
            QStringList names, values;
            other(names, values);
        },
        0.5, 7);
}

// The libpq side: the rows of the query, names first, every value as text.
bool PlainLoop(PGconn* connection, QStringList& names, QStringList& values)
{
    PGresult* result = PQexec(connection, kQuery.toUtf8().constData());
    if (PQresultStatus(result) != PGRES_TUPLES_OK) {
        PQclear(result);
        return false;
    }
    const int rows = PQntuples(result);
    const int columns = PQnfields(result);
    // Names are added only when there is at least one row.
    for (int c = 0; rows > 0 && c < columns; ++c)
        names.append(QString::fromUtf8(PQfname(result, c)));
    // 100,000 rows × 10 columns reserve 1,000,000 values up front.
    values.reserve(qsizetype(rows) * columns);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // A NULL becomes a null QString; any other value is decoded from UTF-8 with its given
            // length.
            values.append(PQgetisnull(result, r, c) ? QString()
                                                    : QString::fromUtf8(PQgetvalue(result, r, c),
                                                                        PQgetlength(result, r, c)));
        }
    }
    PQclear(result);
    return true;
}

int BenchSqlite(const QTemporaryDir& dir)
{
    const QString db =
        QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("bench.db"));
    zk::CDbSession direct;
    direct.SetConnectionString(db);
    Server server;
    // The direct session creates and fills the database before the server is started on it.
    if (!direct.Open() || !Fill(direct) || !server.Start(db, dir)) {
        std::fprintf(stderr, "could not set up the SQLite server\n");
        return 1;
    }
    // linked is declared after server and context, so it is destroyed first and closes before the
    // server gets SIGTERM.
    const zk::ScopedServerContext context([&] { return server.Context(); });
    zk::CDbSession linked;
    linked.UseServer();
    // The lists are compared before any timing, so the ratio weighs identical results.
    if (!linked.Open() || !Same(linked, direct)) {
        std::fprintf(stderr, "the link and the direct session disagree\n");
        return 1;
    }
    // Both rates run while this function's server context is in place.
    zk::bench::Report("link_isfind_rps_1", IsFindRate(1), "-");
    zk::bench::Report("link_isfind_rps_8", IsFindRate(8), "-");
    zk::bench::Report("link_querytable_vs_direct",
                      QueryTableRatio(linked,
                                      [&](QStringList& names, QStringList& values) {
                                          direct.QueryTable(kQuery, names, values);
                                      }),
                      "<=2");
    return 0;
}

int BenchPostgres(const QTemporaryDir& dir)
{
    const QString pg = qEnvironmentVariable("ZK_TEST_PG");
    // A missing ZK_TEST_PG is a skip, not a failure, so main still exits 0.
    if (pg.isEmpty()) {
        std::printf("skipped link_querytable_vs_libpq: ZK_TEST_PG is not set\n");
        return 0;
    }
    return zk::bench::RunOnScratchSchema(pg, [&](PGconn* connection, const QString& db) {
        zk::CDbSession direct;
        direct.SetConnectionString(db);
        Server server;
        // The db string carries ";Schema=", so the direct session and the server both work in the
        // scratch schema, where PlainLoop also finds big through the search path.
        if (!direct.Open() || !Fill(direct) || !server.Start(db, dir)) {
            std::fprintf(stderr, "could not set up the PostgreSQL server\n");
            return 1;
        }
        const zk::ScopedServerContext context([&] { return server.Context(); });
        zk::CDbSession linked;
        linked.UseServer();
        QStringList names, values, plainNames, plainValues;
        // The link's rows are checked against libpq's rows before the timing starts.
        if (!linked.Open() || !linked.QueryTable(kQuery, names, values) ||
            !PlainLoop(connection, plainNames, plainValues) || names != plainNames ||
            values != plainValues) {
            std::fprintf(stderr, "the link and libpq disagree\n");
            return 1;
        }
        zk::bench::Report(
            "link_querytable_vs_libpq",
            QueryTableRatio(linked,
                            [&](QStringList& n, QStringList& v) { PlainLoop(connection, n, v); }),
            "<=1.5");
        return 0;
    });
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Separate folders keep each server's files, secret and log apart.
    QTemporaryDir sqliteDir;
    QTemporaryDir pgDir;
    const int sqlite = BenchSqlite(sqliteDir);
    const int postgres = BenchPostgres(pgDir);
    // Both benchmarks run even if the first fails; either failure makes the exit status 1.
    return sqlite != 0 || postgres != 0 ? 1 : 0;
}
