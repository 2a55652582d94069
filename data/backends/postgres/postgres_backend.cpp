/*
 * Runs the application's SQL on a PostgreSQL server through Qt's QPSQL driver, translating every
 * text to the PostgreSQL dialect first. Open connects, installs the compat schema and applies
 * session settings. After that, Execute and Query send T-SQL batches through RunBatch with a
 * PostgresBatchEngine and everything else through RunScript, which runs each statement with
 * RunGuarded and then KeepIdentityInStep. inTransaction_, set by Begin and cleared by Commit and
 * Rollback, decides whether RunGuarded wraps a statement in a savepoint. lastCount_ holds the last
 * affected-row count, and identities_ caches each table's sequence-backed columns.
 */
#include "data/backends/postgres/postgres_backend.h"

#include "data/backends/batch_runner.h"
#include "data/backends/column_kind_cache.h"
#include "data/backends/postgres/compat_schema.h"
#include "data/backends/statement_text.h"
#include "data/backends/value_text.h"
#include "data/sql/sql_translate.h"
#include "data/sql/tsql_batch.h"

#include <QSqlError>
#include <QSqlQuery>

#include <utility>

using namespace Qt::StringLiterals;

namespace zk {

namespace {

constexpr int kConnectTimeoutSeconds = 10;

QString Translate(const QString& sql)
{
    return sql::TranslateSql(sql, sql::Dialect::PostgreSQL);
}

// A text as an SQL string literal.
QString Literal(const QString& text)
{
    // Doubles every quote, so it's becomes 'it''s'.
    return u'\'' + QString(text).replace(u'\'', u"''"_s) + u'\'';
}

// Result names in the spelling the statement wrote them in.
void RestoreSpelling(const QString& sql, RowSet& rows)
{
    if (!rows.hasColumns)
        return;
    // PostgreSQL folds unquoted names to lower case, so a column written OrderNo comes back as
    // orderno and the lower-cased lookup restores OrderNo. Names the statement did not spell stay
    // as returned.
    const QHash<QString, QString> spellings = NameSpellings(sql);
    for (QString& name : rows.names) {
        const auto found = spellings.constFind(name.toLower());
        if (found != spellings.constEnd())
            name = *found;
    }
}

} // namespace

PostgresBackend::PostgresBackend(PostgresParams params)
    : params_(std::move(params))
    , connection_(QStringLiteral("QPSQL"), false)
{
}

// Returns Unreachable only when the connection itself fails and Failed for any later setup step,
// with error filled in either way. The schema is prepended last, after EnsurePostgresCompat has
// already set the search path.
Backend::OpenResult PostgresBackend::Open(QString& error)
{
    QSqlDatabase& db = connection_.Db();
    db.setHostName(params_.host);
    db.setPort(params_.port);
    db.setDatabaseName(params_.database);
    db.setUserName(params_.user);
    db.setPassword(params_.password);
    db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(kConnectTimeoutSeconds));
    if (!db.open()) {
        error = QtSqlErrorText(db.lastError());
        return OpenResult::Unreachable;
    }
    if (!EnsurePostgresCompat(db, &error))
        return OpenResult::Failed;
    // Dates typed as 2024/5/1 or 5/1/2024 read as the legacy engines read them.
    if (!connection_.Run(QStringLiteral("SET datestyle TO ISO, YMD"), {}, nullptr, error))
        return OpenResult::Failed;
    // statement_timeout without a unit is in milliseconds, so a limit of 30 seconds becomes 30000.
    if (!connection_.Run(
            QStringLiteral("SET statement_timeout TO %1").arg(kStatementTimeoutSeconds * 1000), {},
            nullptr, error))
        return OpenResult::Failed;
    if (!params_.schema.isEmpty()) {
        // Prepends the schema to the current path for the whole session (false means not
        // transaction-local), giving for example sales, "$user", public, zk_compat. quote_ident
        // keeps a mixed-case name intact.
        const QString first =
            QStringLiteral("SELECT set_config('search_path', quote_ident(?) || ', ' || "
                           "current_setting('search_path'), false)");
        if (!connection_.Run(first, {params_.schema}, nullptr, error))
            return OpenResult::Failed;
    }
    return OpenResult::Ok;
}

// Outside a transaction a statement runs directly. Inside one, a PostgreSQL error aborts the whole
// transaction, so each statement gets a savepoint that is rolled back to and released on failure,
// leaving earlier work and the transaction usable. Cleanup errors go to ignored so error keeps the
// statement's own message.
bool PostgresBackend::RunGuarded(const QString& statement, const QVariantList& params, RowSet* rows,
                                 QString& error, QList<QMetaType>* types)
{
    if (!inTransaction_)
        return connection_.Run(statement, params, rows, error, types, &lastCount_);
    QString ignored;
    if (!connection_.Run(QStringLiteral("SAVEPOINT zk_statement"), {}, nullptr, error))
        return false;
    if (!connection_.Run(statement, params, rows, error, types, &lastCount_)) {
        connection_.Run(QStringLiteral("ROLLBACK TO SAVEPOINT zk_statement"), {}, nullptr, ignored);
        connection_.Run(QStringLiteral("RELEASE SAVEPOINT zk_statement"), {}, nullptr, ignored);
        return false;
    }
    return connection_.Run(QStringLiteral("RELEASE SAVEPOINT zk_statement"), {}, nullptr, error);
}

bool PostgresBackend::RunScript(const QString& translated, const QVariantList& params, RowSet* rows,
                                QString& error)
{
    // A dollar-quoted body (DO, CREATE FUNCTION) holds ';' of its own: such a text runs whole.
    const QStringList statements =
        translated.contains(u"$$"_s) ? QStringList{translated} : SplitStatements(translated);
    // Parameters bind to a single statement, so a parameterised text that splits into several is
    // refused before anything runs.
    if (!params.isEmpty() && statements.size() != 1) {
        error = QStringLiteral("参数个数与语句不符");
        return false;
    }
    for (const QString& statement : statements) {
        if (!RunGuarded(statement, params, rows, error))
            return false;
        // Every statement is followed by a sequence catch-up, so later inserts in the same script
        // get fresh ids.
        if (!KeepIdentityInStep(statement, error))
            return false;
    }
    return true;
}

// Yields the translated text only when it is exactly one plain statement; batches, dollar-quoted
// bodies and multi-statement texts give an empty string.
QString PostgresBackend::SingleStatement(const QString& sql)
{
    if (sql::IsTsqlBatch(sql))
        return {};
    const QString translated = Translate(sql);
    if (translated.contains(u"$$"_s) || SplitStatements(translated).size() != 1)
        return {};
    return translated;
}

QString PostgresBackend::TranslatedText(const QString& sql) const
{
    return Translate(sql);
}

// A T-SQL batch, run statement by statement on this connection.
class PostgresBatchEngine final : public BatchEngine {
public:
    // Lets the shared batch runner execute translated statements through this backend's RunScript
    // and share its lastCount_.
    explicit PostgresBatchEngine(PostgresBackend& backend)
        : backend_(backend)
    {
    }
    sql::Dialect Target() const override { return sql::Dialect::PostgreSQL; }
    bool RunTranslated(const QString& sql, const QVariantList& params, RowSet* rows, qint64& count,
                       QString& error) override
    {
        if (!backend_.RunScript(sql, params, rows, error))
            return false;
        // Reports the count of the last statement RunScript ran.
        count = backend_.lastCount_;
        return true;
    }
    bool PrepareTranslated(const QString& sql, QString& error) override
    {
        return backend_.PrepareNative(sql, error);
    }
    qint64 LastCount() const override { return backend_.lastCount_; }
    void SetLastCount(qint64 count) override { backend_.lastCount_ = count; }

private:
    PostgresBackend& backend_;
};

bool PostgresBackend::Execute(const QString& sql, const QVariantList& params, QString& error)
{
    // Only a parameterless T-SQL batch takes the batch route; with parameters the text is
    // translated and run as a script.
    if (params.isEmpty() && sql::IsTsqlBatch(sql)) {
        PostgresBatchEngine engine(*this);
        return RunBatch(sql, engine, nullptr, error);
    }
    return RunScript(Translate(sql), params, nullptr, error);
}

bool PostgresBackend::Query(const QString& sql, const QVariantList& params, RowSet& rows,
                            QString& error)
{
    if (params.isEmpty() && sql::IsTsqlBatch(sql)) {
        PostgresBatchEngine engine(*this);
        if (!RunBatch(sql, engine, &rows, error))
            return false;
    } else if (!RunScript(Translate(sql), params, &rows, error)) {
        return false;
    }
    // Spellings come from the original text, not from the translation.
    RestoreSpelling(sql, rows);
    return true;
}

bool PostgresBackend::Prepare(const QString& sql, QString& error)
{
    if (sql::IsTsqlBatch(sql)) {
        PostgresBatchEngine engine(*this);
        return PrepareBatch(sql, engine, error);
    }
    return PrepareNative(Translate(sql), error);
}

// PostgreSQL parses and resolves a prepared statement without running it.
bool PostgresBackend::PrepareNative(const QString& translated, QString& error)
{
    if (const auto refused = sql::RefusalMessage(translated)) {
        error = *refused;
        return false;
    }
    const QStringList statements =
        translated.contains(u"$$"_s) ? QStringList{translated} : SplitStatements(translated);
    for (const QString& statement : statements) {
        QSqlQuery query(connection_.Db());
        // Each statement is prepared on its own query; preparing parses and resolves names without
        // running anything.
        if (!query.prepare(statement)) {
            error = QtSqlErrorText(query.lastError());
            return false;
        }
    }
    return true;
}

bool PostgresBackend::Begin(QString& error)
{
    inTransaction_ = connection_.Transact(&QSqlDatabase::transaction, error);
    return inTransaction_;
}

bool PostgresBackend::Commit(QString& error)
{
    // Cleared before the call, so the flag stays false even when the commit fails.
    inTransaction_ = false;
    return connection_.Transact(&QSqlDatabase::commit, error);
}

bool PostgresBackend::Rollback(QString& error)
{
    inTransaction_ = false;
    return connection_.Transact(&QSqlDatabase::rollback, error);
}

QStringList PostgresBackend::RowKey(const QString&)
{
    // ctid is PostgreSQL's physical row address, used for every table; it changes when a row is
    // updated.
    return {QStringLiteral("ctid")};
}

bool PostgresBackend::ColumnKinds(const QString& table, const QStringList& names,
                                  QList<ColumnKind>& kinds, QString& error)
{
    return kinds_.Lookup(table, names, kinds, error,
                         [&](QList<ColumnKind>& found, QString& failure) {
                             RowSet rows;
                             QList<QMetaType> types;
                             const QString probe = Translate(ColumnProbeSql(table, names));
                             // Goes through RunGuarded so a failing probe inside a transaction
                             // does not abort it; kinds come from the Qt meta types of the probe's
                             // result columns.
                             if (!RunGuarded(probe, {}, &rows, failure, &types))
                                 return false;
                             found = KindsOfMetaTypes(types);
                             return true;
                         });
}

// Always returns true: when lastval() fails, id is left empty instead of reporting an error.
bool PostgresBackend::LastInsertId(const QString&, QString& id, QString&)
{
    RowSet rows;
    QString failure;
    // lastval() fails while no sequence was used in this session: then there is no
    // identity, as @@IDENTITY gives NULL.
    const bool found = RunGuarded(QStringLiteral("SELECT lastval()"), {}, &rows, failure);
    id = found && rows.rowCount > 0 ? rows.Text(0, 0) : QString();
    return true;
}

bool PostgresBackend::IdentityOf(const QString& table, QList<Identity>& identity, QString& error)
{
    const QString key = table.toLower();
    // Keyed by the lower-cased name and storing empty lists too, so each table is looked up once
    // per backend.
    if (const auto found = identities_.constFind(key); found != identities_.constEnd()) {
        identity = *found;
        return true;
    }
    // pg_get_serial_sequence gives the sequence behind a serial or identity column and NULL for
    // others. to_regclass gives NULL for an unknown table, so no columns match.
    const QString sql =
        QStringLiteral("SELECT a.attname, pg_get_serial_sequence(?, a.attname) FROM pg_attribute a "
                       "WHERE a.attrelid = to_regclass(?) AND a.attnum > 0 AND NOT a.attisdropped "
                       "AND pg_get_serial_sequence(?, a.attname) IS NOT NULL");
    RowSet rows;
    if (!RunGuarded(sql, {table, table, table}, &rows, error))
        return false;
    identity.clear();
    for (qsizetype r = 0; r < rows.rowCount; ++r)
        identity.append({rows.Text(r, 0), rows.Text(r, 1)});
    identities_.insert(key, identity);
    return true;
}

bool PostgresBackend::KeepIdentityInStep(const QString& statement, QString& error)
{
    const InsertTarget target = ReadInsertTarget(statement);
    if (!target.isInsert)
        return true;
    QList<Identity> identity;
    if (!IdentityOf(target.table, identity, error))
        return false;
    for (const Identity& column : identity) {
        // No column list means every column, identity included, got its value from the statement.
        // Columns the insert left out were filled by the sequence and need no catch-up.
        const bool explicitValue =
            !target.hasColumns || target.columns.contains(column.column, Qt::CaseInsensitive);
        if (!explicitValue)
            continue;
        // Only ever forward: rows other sessions have not committed yet may hold larger ids.
        const QString sync =
            QStringLiteral(
                "SELECT setval(%1, s.m) FROM (SELECT max(\"%2\") AS m FROM %3) s, %4 q "
                "WHERE s.m > CASE WHEN q.is_called THEN q.last_value ELSE q.last_value - 1 END")
                .arg(Literal(column.sequence), QString(column.column).replace(u'"', u"\"\""_s),
                     target.table, column.sequence);
        // With last_value 5 and is_called true, an insert of id 9 makes max 9 > 5, so setval moves
        // the sequence and the next id is 10. A max of 4, or an empty table whose max is NULL,
        // matches no row and leaves the sequence alone.
        if (!RunGuarded(sync, {}, nullptr, error))
            return false;
    }
    return true;
}

} // namespace zk
