/*
 * Implements Backend over a QODBC connection. Open gives the wrapped QSqlDatabase the
 * driver-manager text and a login timeout. After that, Execute, Query and LastInsertId send
 * statements unchanged through connection_.Run, and Begin, Commit and Rollback pass the matching
 * QSqlDatabase member to Transact. ColumnKinds hands kinds_ a probe that runs ColumnProbeSql and
 * turns the result's meta types into kinds.
 */
#include "data/backends/odbc/odbc_backend.h"

#include "data/backends/value_text.h"

#include <QSqlError>
#include <QSqlIndex>
#include <QSqlQuery>

#include <utility>

using namespace Qt::StringLiterals;

namespace zk {

namespace {

constexpr int kLoginTimeoutSeconds = 10;

} // namespace

OdbcBackend::OdbcBackend(QString connection, bool sqlServer)
    : connectionText_(std::move(connection))
    , sqlServer_(sqlServer)
    , connection_(QStringLiteral("QODBC"), true)
{
}

Backend::OpenResult OdbcBackend::Open(QString& error)
{
    QSqlDatabase& db = connection_.Db();
    db.setDatabaseName(connectionText_);
    // Passed as a QODBC connect option so that a server that cannot be reached fails Open within
    // the timeout; any open failure is reported as Unreachable, with Qt's error text.
    db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(kLoginTimeoutSeconds));
    if (!db.open()) {
        error = QtSqlErrorText(db.lastError());
        return OpenResult::Unreachable;
    }
    return OpenResult::Ok;
}

bool OdbcBackend::Execute(const QString& sql, const QVariantList& params, QString& error)
{
    // Blank or whitespace-only text succeeds without reaching the driver; in Query, rows is then
    // left as it was.
    if (sql.trimmed().isEmpty())
        return true;
    return connection_.Run(sql, params, nullptr, error);
}

bool OdbcBackend::Query(const QString& sql, const QVariantList& params, RowSet& rows,
                        QString& error)
{
    if (sql.trimmed().isEmpty())
        return true;
    return connection_.Run(sql, params, &rows, error);
}

// Untranslated, as every statement here; some drivers only find errors when a statement runs.
bool OdbcBackend::Prepare(const QString& sql, QString& error)
{
    QSqlQuery query(connection_.Db());
    if (query.prepare(sql))
        return true;
    error = QtSqlErrorText(query.lastError());
    return false;
}

bool OdbcBackend::Begin(QString& error)
{
    return connection_.Transact(&QSqlDatabase::transaction, error);
}

bool OdbcBackend::Commit(QString& error)
{
    return connection_.Transact(&QSqlDatabase::commit, error);
}

bool OdbcBackend::Rollback(QString& error)
{
    return connection_.Transact(&QSqlDatabase::rollback, error);
}

QStringList OdbcBackend::RowKey(const QString& table)
{
    QStringList key;
    const QSqlIndex index = connection_.Db().primaryIndex(table);
    for (int i = 0; i < index.count(); ++i)
        key.append(index.fieldName(i));
    return key;
}

bool OdbcBackend::ColumnKinds(const QString& table, const QStringList& names,
                              QList<ColumnKind>& kinds, QString& error)
{
    // On a failed probe the lambda returns false with the run's error in failure and leaves found
    // untouched.
    return kinds_.Lookup(
        table, names, kinds, error, [&](QList<ColumnKind>& found, QString& failure) {
            RowSet rows;
            QList<QMetaType> types;
            if (!connection_.Run(ColumnProbeSql(table, names), {}, &rows, failure, &types))
                return false;
            found = KindsOfMetaTypes(types);
            return true;
        });
}

bool OdbcBackend::LastInsertId(const QString&, QString& id, QString& error)
{
    id.clear();
    // Other engines succeed with an empty id, so an empty id means none was read, not a failure.
    if (!sqlServer_)
        return true;
    RowSet rows;
    if (!connection_.Run(QStringLiteral("SELECT @@IDENTITY AS z_uid"), {}, &rows, error))
        return false;
    // @@IDENTITY is the last identity value made on the connection in any scope; an empty result
    // leaves id empty.
    if (rows.rowCount > 0)
        id = rows.Text(0, 0);
    return true;
}

} // namespace zk
