#pragma once

#include "data/backends/backend.h"
#include "data/backends/column_kind_cache.h"
#include "data/backends/qt_sql_connection.h"

#include <QHash>

struct pg_conn;

namespace zk {

struct PostgresParams {
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;
    // A schema put first on the search path (each test suite, or company, its own).
    QString schema;
};

// The multi-user engine, on Qt SQL's QPSQL driver. Every connection installs the dialect
// translator's compat schema when it is missing and sets its search path. Inside a
// transaction each statement runs under a savepoint, so that a failing statement undoes only
// itself (as on the legacy engines) instead of aborting the whole transaction.
//
// PostgreSQL folds unquoted names to lower case: result column names are given back in the
// spelling the statement used, and names are looked up without case. After an INSERT that
// wrote explicit values into an identity column the column's sequence is moved past the
// largest value, so that later inserts without an id do not collide.
class PostgresBackend : public Backend {
public:
    explicit PostgresBackend(PostgresParams params);

    OpenResult Open(QString& error) override;
    int DbType() const override { return 3; }
    bool Execute(const QString& sql, const QVariantList& params, QString& error) override;
    bool Query(const QString& sql, const QVariantList& params, RowSet& rows,
               QString& error) override;
    bool Begin(QString& error) override;
    bool Commit(QString& error) override;
    bool Rollback(QString& error) override;
    QStringList RowKey(const QString& table) override;
    bool ColumnKinds(const QString& table, const QStringList& names, QList<ColumnKind>& kinds,
                     QString& error) override;
    bool LastInsertId(const QString& table, QString& id, QString& error) override;
    bool QueryJoined(const QString& sql, JoinedRows& rows, QString& error) override;
    QString TranslatedText(const QString& sql) const override;
    qint64 ChangeCount() const override { return connection_.ChangeCount(); }
    bool Prepare(const QString& sql, QString& error) override;
    // Through libpq's pipeline inside a transaction (postgres_batch_insert.cpp); outside one,
    // and for statements only the one-by-one path runs as written, it takes nothing.
    bool InsertBatch(const QList<BatchInsertRow>& rows, QStringList* ids) override;

private:
    struct Identity {
        QString column;
        QString sequence;
    };

    bool RunScript(const QString& translated, const QVariantList& params, RowSet* rows,
                   QString& error);
    bool PrepareNative(const QString& translated, QString& error);
    bool RunGuarded(const QString& statement, const QVariantList& params, RowSet* rows,
                    QString& error, QList<QMetaType>* types = nullptr);
    friend class PostgresBatchEngine;
    // The joined result read through libpq itself; false (nothing kept) where that path
    // does not apply or fails.
    bool JoinFromEngine(const QString& sql, JoinedRows& rows);
    // The statement translated, when it is one plain statement (what libpq runs directly
    // as the Qt SQL path would); empty for a T-SQL batch, a script or a dollar-quoted body.
    static QString SingleStatement(const QString& sql);
    // libpq's connection under the Qt SQL driver; null when the driver does not give it.
    pg_conn* EngineHandle();
    struct BatchTexts;
    bool BatchStatements(const QList<BatchInsertRow>& rows, QList<BatchTexts>& texts);
    bool KeepIdentityInStep(const QString& statement, QString& error);
    bool IdentityOf(const QString& table, QList<Identity>& identity, QString& error);

    PostgresParams params_;
    QtSqlConnection connection_;
    bool inTransaction_ = false;
    qint64 lastCount_ = 0; // rows the last statement changed or returned (@@ROWCOUNT)
    ColumnKindCache kinds_;
    QHash<QString, QList<Identity>> identities_;
};

} // namespace zk
