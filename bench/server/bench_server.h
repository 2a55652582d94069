#pragma once

// What the benchmarks against zk_server share: one zk_server process on a free
// loopback port with the handshake done, and the libpq form of ZK_TEST_PG.

#include "data/link/server_context.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <functional>

typedef struct pg_conn PGconn;

namespace zk::bench {

// zk_server (build/bin, beside the benchmark's folder) on `db`, ended with SIGTERM.
class BenchServer {
public:
    static inline const QString kKey = QStringLiteral("bench");

    BenchServer() = default;
    BenchServer(const BenchServer&) = delete;
    BenchServer& operator=(const BenchServer&) = delete;
    ~BenchServer();

    // Starts it with its files, secret and log in `dir` and shakes hands; false when
    // it did not come up.
    bool Start(const QString& db, const QTemporaryDir& dir);
    ServerContext Context() const { return {QStringLiteral("127.0.0.1"), port_, token_}; }

private:
    QProcess process_;
    int port_ = 0;
    QString token_;
};

// The key=value pairs of a connection string of ZK_TEST_PG, as libpq reads them.
QString LibpqConnection(const QString& text);

// Connects libpq to `pg` (ZK_TEST_PG), makes a scratch schema, the connection's search
// path, and returns body(connection, the connection string of that schema); the schema
// is dropped afterwards. 1 when libpq or the schema failed.
int RunOnScratchSchema(const QString& pg,
                       const std::function<int(PGconn* connection, const QString& db)>& body);

} // namespace zk::bench
