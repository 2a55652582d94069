/*
 * Runs one zk_server child process for the benchmarks and gives libpq a throwaway schema to work
 * in. Start launches the server on port 0 and reads the chosen port from its first line of output.
 * It then shakes hands to get the token that Context hands out, and the destructor ends the
 * process with SIGTERM. RunOnScratchSchema turns the ZK_TEST_PG string into libpq's form with
 * LibpqConnection, runs the body inside a fresh schema and drops that schema whatever the body
 * returned.
 */
#include "bench/server/bench_server.h"

#include "data/link/app_handshake.h"
#include "data/link/link_protocol.h"
#include "data/link/zk_socket.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <QUuid>

#include <libpq-fe.h>

#include <csignal>
#include <cstdio>

namespace zk::bench {

BenchServer::~BenchServer()
{
    // Only a process still running is signalled; the wait of up to 30 s keeps the server from
    // outliving the benchmark's temporary folder.
    if (process_.state() != QProcess::NotRunning) {
        ::kill(pid_t(process_.processId()), SIGTERM);
        process_.waitForFinished(30000);
    }
}

bool BenchServer::Start(const QString& db, const QTemporaryDir& dir)
{
    process_.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/zk_server"),
                   {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--key"), kKey,
                    QStringLiteral("--db"), db, QStringLiteral("--files"),
                    dir.filePath(QStringLiteral("files")), QStringLiteral("--secret"),
                    dir.filePath(QStringLiteral("secret")), QStringLiteral("--log"),
                    dir.filePath(QStringLiteral("log"))});
    QByteArray line;
    // Reads until a whole first line has arrived, or until 20 s pass with no output; a server that
    // never started leaves the line empty and Start returns false below.
    while (!line.contains('\n') && process_.waitForReadyRead(20000))
        line += process_.readAllStandardOutput();
    static const QRegularExpression listening(QStringLiteral("^listening on .+:(\\d+)"));
    const QRegularExpressionMatch match = listening.match(QString::fromUtf8(line));
    if (!match.hasMatch())
        return false;
    port_ = match.captured(1).toInt();
    CZkSocket socket;
    // Succeeds only when the handshake returns true and also yields a non-empty token, which
    // Context later hands to every linked session.
    return InitHandshake(socket, QStringLiteral("127.0.0.1"), port_, link::kInitPrefix + kKey,
                         token_) &&
           !token_.isEmpty();
}

QString LibpqConnection(const QString& text)
{
    QStringList parts;
    for (const QString& pair : text.split(u';', Qt::SkipEmptyParts)) {
        const QString key = pair.section(u'=', 0, 0).trimmed().toLower();
        // Everything after the first '=' is the value, so a value that contains '=' stays whole;
        // keys are compared trimmed and lower-cased.
        const QString value = pair.section(u'=', 1).trimmed();
        if (key == u"host" || key == u"port")
            parts.append(key + u'=' + value);
        else if (key == u"database")
            parts.append(QStringLiteral("dbname=") + value);
        else if (key == u"user id")
            parts.append(QStringLiteral("user=") + value);
        else if (key == u"password")
            parts.append(QStringLiteral("password=") + value);
    }
    // For "Provider=SQLite;Host=h;Port=5432;Database=zk;User ID=u;Password=p" this gives "host=h
    // port=5432 dbname=zk user=u password=p"; Provider, Schema and any other key are dropped.
    return parts.join(u' ');
}

int RunOnScratchSchema(const QString& pg,
                       const std::function<int(PGconn* connection, const QString& db)>& body)
{
    PGconn* connection = PQconnectdb(LibpqConnection(pg).toUtf8().constData());
    if (PQstatus(connection) != CONNECTION_OK) {
        std::fprintf(stderr, "libpq: %s", PQerrorMessage(connection));
        PQfinish(connection);
        return 1;
    }
    const auto run = [&](const QString& sql) {
        PGresult* result = PQexec(connection, sql.toUtf8().constData());
        const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
        return ok;
    };
    const QString schema =
        QStringLiteral("zk_bench_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    int status = 1;
    // The body runs only when both the schema and the search path are set, so unqualified names in
    // the body's SQL land in the scratch schema; otherwise status stays 1.
    if (run(QStringLiteral("CREATE SCHEMA ") + schema) &&
        run(QStringLiteral("SET search_path TO ") + schema))
        status = body(connection, pg + QStringLiteral(";Schema=") + schema);
    // Raised before the drop so that the notices CASCADE emits for each dropped table do not
    // clutter the output; the drop runs even when the body failed.
    run(QStringLiteral("SET client_min_messages TO warning"));
    run(QStringLiteral("DROP SCHEMA IF EXISTS ") + schema + QStringLiteral(" CASCADE"));
    PQfinish(connection);
    return status;
}

} // namespace zk::bench
