/*
 * Opens a SQLite database and runs the legacy dialects' SQL on it. Open sets the busy timeout, the
 * progress handler and the WAL journal, then registers the legacy functions and the text
 * collation. Execute, Query and Prepare translate plain SQL to SQLite's dialect, while a T-SQL
 * batch without parameters goes through SqliteBatchEngine, which feeds each translated statement
 * back into RunNative. Run prepares and steps a script one statement at a time, binds parameters
 * to its first statement and hands rows to a SqliteRowSink that fills either a RowSet or a joined
 * UTF-8 text. Each Run sets a deadline that Progress checks, interrupting a statement that runs
 * past it.
 */
#include "data/backends/sqlite/sqlite_backend.h"

#include "data/backends/batch_runner.h"
#include "data/backends/sqlite/legacy_collation.h"
#include "data/backends/sqlite/legacy_functions.h"
#include "data/backends/value_text.h"
#include "data/sql/sql_translate.h"
#include "data/sql/tsql_batch.h"

#include <sqlite3.h>

#include <charconv>
#include <utility>

using namespace Qt::StringLiterals;

namespace zk {

namespace {

// A locked database is retried for up to 30 seconds before a statement fails as busy.
constexpr int kBusyTimeoutMs = 30000;
// Virtual machine steps between two looks at the clock: cheap, and well under a millisecond.
constexpr int kProgressSteps = 1000;

// SQLite's affinity rules on a declared type, with dates told apart from other numbers.
ColumnKind KindOfDeclaredType(const char* declared)
{
    // A missing declared type, as for an expression column, is Other.
    const QString type = QString::fromUtf8(declared ? declared : "").toUpper();
    if (type.isEmpty())
        return ColumnKind::Other;
    // INT is checked first, as in SQLite's rules, so "BIGINT" is a number and a type naming both
    // INT and DATE is a number too.
    if (type.contains(u"INT"_s))
        return ColumnKind::Number;
    if (type.contains(u"CHAR"_s) || type.contains(u"CLOB"_s) || type.contains(u"TEXT"_s))
        return ColumnKind::Text;
    if (type.contains(u"BLOB"_s) || type.contains(u"BINARY"_s) || type.contains(u"IMAGE"_s))
        return ColumnKind::Binary;
    // "DATETIME" and "TIMESTAMP" are dates; anything left, such as REAL or NUMERIC, is a number.
    if (type.contains(u"DATE"_s) || type.contains(u"TIME"_s))
        return ColumnKind::DateTime;
    return ColumnKind::Number;
}

} // namespace

// Where the rows of a statement go: a RowSet, or one joined text. Only the first result set
// of a script is kept.
class SqliteRowSink {
public:
    virtual ~SqliteRowSink() = default;
    // Wants turns false once the target holds columns, so later statements of a script add
    // nothing.
    virtual bool Wants() const = 0;
    // Start gets the column names before the first step; Row is then called once for each
    // SQLITE_ROW.
    virtual void Start(sqlite3_stmt* statement, int columns) = 0;
    virtual void Row(sqlite3_stmt* statement, int columns) = 0;
};

namespace {

class RowSetSink final : public SqliteRowSink {
public:
    explicit RowSetSink(RowSet& rows)
        : rows_(rows)
    {
    }
    bool Wants() const override { return !rows_.hasColumns; }
    void Start(sqlite3_stmt* statement, int columns) override
    {
        rows_.hasColumns = true;
        for (int c = 0; c < columns; ++c)
            rows_.names.append(QString::fromUtf8(sqlite3_column_name(statement, c)));
    }
    void Row(sqlite3_stmt* statement, int columns) override
    {
        for (int c = 0; c < columns; ++c)
            Append(statement, c);
        ++rows_.rowCount;
    }

private:
    void Append(sqlite3_stmt* statement, int column)
    {
        // Values keep SQLite's storage class: integers as decimal text, doubles through RealText,
        // texts with their byte length, blobs as binary, NULL as null.
        switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            rows_.AppendText(QString::number(sqlite3_column_int64(statement, column)));
            break;
        case SQLITE_FLOAT:
            rows_.AppendText(RealText(sqlite3_column_double(statement, column)));
            break;
        case SQLITE_TEXT: {
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            // Reading with the byte count keeps a text that contains NUL characters whole.
            rows_.AppendText(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
            break;
        }
        case SQLITE_BLOB: {
            const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
            rows_.AppendBinary(QByteArray(data, sqlite3_column_bytes(statement, column)));
            break;
        }
        default:
            rows_.AppendNull();
        }
    }

    // The sink holds a reference, so it must not outlive the RowSet.
    RowSet& rows_;
};

// Writes the engine's UTF-8 texts straight into the joined text: the same texts as
// RowSetSink, without making one object per value.
class JoinedSink final : public SqliteRowSink {
public:
    // The value separator is converted to UTF-8 once, not per value.
    explicit JoinedSink(JoinedRows& rows)
        : rows_(rows)
        , value_(QString(rows.valueSeparator).toUtf8())
    {
    }
    bool Wants() const override { return !rows_.hasColumns; }
    void Start(sqlite3_stmt* statement, int columns) override
    {
        rows_.hasColumns = true;
        rows_.columnCount = columns;
        // The header is the column names joined by the value separator and closed by the group
        // separator.
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                rows_.utf8 += value_;
            rows_.utf8 += sqlite3_column_name(statement, c);
        }
        rows_.utf8 += QString(rows_.groupSeparator).toUtf8();
    }
    void Row(sqlite3_stmt* statement, int columns) override
    {
        for (int c = 0; c < columns; ++c) {
            // Every value but the very first is preceded by the value separator, across rows too,
            // so rows follow one another and a reader splits them by columnCount.
            if (rows_.rowCount > 0 || c > 0)
                rows_.utf8 += value_;
            Append(statement, c);
        }
        ++rows_.rowCount;
    }

private:
    void Append(sqlite3_stmt* statement, int column)
    {
        QByteArray& out = rows_.utf8;
        switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER: {
            // 24 bytes hold any 64-bit integer: 19 digits and a sign.
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits,
                                           sqlite3_column_int64(statement, column));
            out.append(digits, end.ptr - digits);
            break;
        }
        case SQLITE_FLOAT:
            out += RealText(sqlite3_column_double(statement, column)).toUtf8();
            break;
        case SQLITE_TEXT:
            out.append(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                       sqlite3_column_bytes(statement, column));
            break;
        default: // NULL and binary values are empty
            break;
        }
    }

    JoinedRows& rows_;
    const QByteArray value_;
};

} // namespace

bool BindSqliteValues(sqlite3_stmt* statement, const QVariantList& params)
{
    // The parameter count must equal the list's size; on a mismatch nothing is bound and the call
    // fails.
    if (sqlite3_bind_parameter_count(statement) != params.size())
        return false;
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& value = params[i];
        int rc = SQLITE_OK;
        if (value.isNull()) {
            // SQLite numbers parameters from 1.
            rc = sqlite3_bind_null(statement, i + 1);
        } else if (value.typeId() == QMetaType::QByteArray) {
            // Byte arrays bind as blobs; SQLITE_TRANSIENT makes SQLite copy the bytes, since bytes
            // is a local.
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob64(statement, i + 1, bytes.constData(),
                                     static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT);
        } else {
            // Every other value, numbers included, binds as UTF-8 text, leaving any conversion to
            // the column's affinity.
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text64(statement, i + 1, text.constData(),
                                     static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

SqliteBackend::SqliteBackend(QString path, bool create)
    : path_(std::move(path))
    , create_(create)
{
}

SqliteBackend::~SqliteBackend()
{
    // sqlite3_close_v2 is a no-op on a null handle, so a backend that never opened is destroyed
    // the same way.
    sqlite3_close_v2(db_);
}

QString SqliteBackend::Message() const
{
    return QString::fromUtf8(sqlite3_errmsg(db_));
}

Backend::OpenResult SqliteBackend::Open(QString& error)
{
    const int flags =
        SQLITE_OPEN_READWRITE | (create_ ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path_.toUtf8().constData(), &db_, flags, nullptr) != SQLITE_OK) {
        error = Message() + u": "_s + path_;
        // sqlite3_open_v2 can leave a handle even when it fails, so it is closed and cleared
        // before returning.
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return OpenResult::Unreachable;
    }
    // Result codes carry their extended form, such as SQLITE_BUSY_SNAPSHOT instead of SQLITE_BUSY.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // The handler receives this object, so the backend must stay at its address while the
    // connection is open.
    sqlite3_progress_handler(db_, kProgressSteps, &SqliteBackend::Progress, this);
    // Reading the schema is what tells a database from any other file.
    if (!RunNative(QStringLiteral("PRAGMA schema_version"), {}, nullptr, error)) {
        error += u": "_s + path_;
        return OpenResult::Unreachable;
    }
    QString ignored;
    // Read-only media keep their journal mode; the database still works.
    RunNative(QStringLiteral("PRAGMA journal_mode=WAL"), {}, nullptr, ignored);
    // A failure here is Failed, not Unreachable: the file opened as a database, but it cannot
    // serve the legacy SQL.
    if (!RegisterLegacyFunctions(db_)) {
        error = Message();
        return OpenResult::Failed;
    }
    if (!RegisterLegacyCollation(db_)) {
        error = QStringLiteral("无法注册文本比较规则(ICU): ") + Message();
        return OpenResult::Failed;
    }
    return OpenResult::Ok;
}

bool SqliteBackend::Step(sqlite3_stmt* statement, SqliteRowSink* sink, QString& error)
{
    const int columns = sqlite3_column_count(statement);
    // A statement without columns, such as an INSERT, never claims the result, and only the first
    // result set with columns is collected.
    const bool collect = sink && sink->Wants() && columns > 0;
    if (collect)
        sink->Start(statement, columns);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (collect)
            sink->Row(statement, columns);
    }
    if (rc != SQLITE_DONE) {
        // timedOut_, set by Progress, tells an interrupt from other errors; the message gives the
        // timeout in whole seconds.
        error = timedOut_
                    ? QStringLiteral("语句执行超时(%1秒),已中止")
                          .arg(std::chrono::duration_cast<std::chrono::seconds>(statementTimeout_)
                                   .count())
                    : Message();
        return false;
    }
    return true;
}

int SqliteBackend::Progress(void* self)
{
    auto* backend = static_cast<SqliteBackend*>(self);
    // Called every kProgressSteps virtual machine steps; deadline_ is set anew by each Run.
    if (std::chrono::steady_clock::now() < backend->deadline_)
        return 0;
    backend->timedOut_ = true;
    return 1; // interrupts the running statement
}

bool SqliteBackend::RunNative(const QString& sql, const QVariantList& params, RowSet* rows,
                              QString& error)
{
    if (!rows)
        return Run(sql, params, nullptr, error);
    RowSetSink sink(*rows);
    return Run(sql, params, &sink, error);
}

// A T-SQL batch, run statement by statement on this connection.
class SqliteBatchEngine final : public BatchEngine {
public:
    explicit SqliteBatchEngine(SqliteBackend& backend)
        : backend_(backend)
    {
    }
    sql::Dialect Target() const override { return sql::Dialect::SQLite; }
    bool RunTranslated(const QString& sql, const QVariantList& params, RowSet* rows, qint64& count,
                       QString& error) override
    {
        RowSet local;
        // Without a caller's RowSet a local one still collects, so a SELECT can be counted.
        RowSet* sink = rows ? rows : &local;
        const bool hadColumns = sink->hasColumns;
        const sqlite3_int64 before = sqlite3_total_changes64(backend_.Handle());
        if (!backend_.RunNative(sql, params, sink, error))
            return false;
        // When this statement gave the first result set, count is its row count; otherwise it is
        // the rise in total_changes64, so an UPDATE of three rows gives 3.
        count = sink->hasColumns && !hadColumns
                    ? sink->rowCount
                    : sqlite3_total_changes64(backend_.Handle()) - before;
        return true;
    }
    bool PrepareTranslated(const QString& sql, QString& error) override
    {
        return backend_.PrepareNative(sql, error);
    }
    // sqlite3_changes64 already holds the count of the latest INSERT, UPDATE or DELETE on the
    // connection, so SetLastCount has nothing to store.
    qint64 LastCount() const override { return sqlite3_changes64(backend_.Handle()); }
    void SetLastCount(qint64) override {}

private:
    SqliteBackend& backend_;
};

bool SqliteBackend::QueryJoined(const QString& sql, JoinedRows& rows, QString& error)
{
    // A T-SQL batch goes to the base class's QueryJoined.
    if (sql::IsTsqlBatch(sql))
        return Backend::QueryJoined(sql, rows, error);
    JoinedSink sink(rows);
    // Plain SQL is translated and its values written straight into the joined text; no parameters
    // are bound.
    return Run(sql::TranslateSql(sql, sql::Dialect::SQLite), {}, &sink, error);
}

bool SqliteBackend::Run(const QString& sql, const QVariantList& params, SqliteRowSink* sink,
                        QString& error)
{
    if (!db_) {
        error = QStringLiteral("数据库未打开");
        return false;
    }
    // One deadline for the whole script: all its statements share statementTimeout_.
    deadline_ = std::chrono::steady_clock::now() + statementTimeout_;
    timedOut_ = false;
    const QByteArray text = sql.toUtf8();
    const char* next = text.constData();
    const char* const end = next + text.size();
    bool bound = false;
    while (next < end) {
        sqlite3_stmt* statement = nullptr;
        const char* tail = nullptr;
        // prepare_v2 compiles one statement and points tail at the rest; statements before a
        // failing one have already run, and their effects stay.
        if (sqlite3_prepare_v2(db_, next, static_cast<int>(end - next), &statement, &tail) !=
            SQLITE_OK) {
            error = Message();
            return false;
        }
        next = tail;
        if (!statement)
            continue; // only blanks or a comment were left
        bool ok = true;
        // Parameters bind only to the first statement of the script.
        if (!params.isEmpty() && !bound) {
            bound = true;
            if (!BindSqliteValues(statement, params)) {
                error = QStringLiteral("参数个数与语句不符");
                ok = false;
            }
        }
        ok = ok && Step(statement, sink, error);
        // The statement is finalized on success and failure alike, before any return.
        sqlite3_finalize(statement);
        if (!ok)
            return false;
    }
    return true;
}

bool SqliteBackend::Execute(const QString& sql, const QVariantList& params, QString& error)
{
    // A batch with parameters is not split; it is translated and run as one script.
    if (params.isEmpty() && sql::IsTsqlBatch(sql)) {
        SqliteBatchEngine engine(*this);
        return RunBatch(sql, engine, nullptr, error);
    }
    return RunNative(sql::TranslateSql(sql, sql::Dialect::SQLite), params, nullptr, error);
}

bool SqliteBackend::Query(const QString& sql, const QVariantList& params, RowSet& rows,
                          QString& error)
{
    if (params.isEmpty() && sql::IsTsqlBatch(sql)) {
        SqliteBatchEngine engine(*this);
        return RunBatch(sql, engine, &rows, error);
    }
    return RunNative(sql::TranslateSql(sql, sql::Dialect::SQLite), params, &rows, error);
}

bool SqliteBackend::Prepare(const QString& sql, QString& error)
{
    // Prepare only compiles; nothing is run.
    if (sql::IsTsqlBatch(sql)) {
        SqliteBatchEngine engine(*this);
        return PrepareBatch(sql, engine, error);
    }
    return PrepareNative(sql::TranslateSql(sql, sql::Dialect::SQLite), error);
}

bool SqliteBackend::PrepareNative(const QString& sql, QString& error)
{
    // RefusalMessage runs before the open check, so refused text fails the same way on a closed
    // backend.
    if (const auto refused = sql::RefusalMessage(sql)) {
        error = *refused;
        return false;
    }
    if (!db_) {
        error = QStringLiteral("数据库未打开");
        return false;
    }
    const QByteArray text = sql.toUtf8();
    const char* next = text.constData();
    const char* const end = next + text.size();
    while (next < end) {
        sqlite3_stmt* statement = nullptr;
        const char* tail = nullptr;
        const bool ok = sqlite3_prepare_v2(db_, next, static_cast<int>(end - next), &statement,
                                           &tail) == SQLITE_OK;
        // Each statement is finalized at once; finalize also accepts the null statement left by
        // blanks or a failed prepare.
        sqlite3_finalize(statement);
        if (!ok) {
            error = Message();
            return false;
        }
        next = tail;
    }
    return true;
}

bool SqliteBackend::Begin(QString& error)
{
    // IMMEDIATE takes the write lock at once, so a later write inside the transaction does not
    // fail as busy halfway through.
    return RunNative(QStringLiteral("BEGIN IMMEDIATE"), {}, nullptr, error);
}

bool SqliteBackend::Commit(QString& error)
{
    return RunNative(QStringLiteral("COMMIT"), {}, nullptr, error);
}

bool SqliteBackend::Rollback(QString& error)
{
    return RunNative(QStringLiteral("ROLLBACK"), {}, nullptr, error);
}

QString SqliteBackend::TranslatedText(const QString& sql) const
{
    return sql::TranslateSql(sql, sql::Dialect::SQLite);
}

qint64 SqliteBackend::ChangeCount() const
{
    // -1 when no database is open.
    return db_ ? qint64(sqlite3_total_changes64(db_)) : -1;
}

QStringList SqliteBackend::RowKey(const QString&)
{
    // Every table is keyed by SQLite's rowid, whatever table is named.
    return {QStringLiteral("rowid")};
}

bool SqliteBackend::ColumnKinds(const QString& table, const QStringList& names,
                                QList<ColumnKind>& kinds, QString& error)
{
    // The callback fills found with one kind per column of the probe statement; Lookup decides
    // when it runs.
    return kinds_.Lookup(
        table, names, kinds, error, [&](QList<ColumnKind>& found, QString& failure) {
            // Preparing the statement is enough: the declared types are known before any row.
            const QByteArray text =
                sql::TranslateSql(ColumnProbeSql(table, names), sql::Dialect::SQLite).toUtf8();
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db_, text.constData(), static_cast<int>(text.size()), &statement,
                                   nullptr) != SQLITE_OK ||
                !statement) {
                failure = Message();
                return false;
            }
            // sqlite3_column_decltype is null for an expression, which KindOfDeclaredType turns
            // into Other.
            for (int c = 0; c < sqlite3_column_count(statement); ++c)
                found.append(KindOfDeclaredType(sqlite3_column_decltype(statement, c)));
            sqlite3_finalize(statement);
            return true;
        });
}

bool SqliteBackend::LastInsertId(const QString&, QString& id, QString&)
{
    const sqlite3_int64 rowid = sqlite3_last_insert_rowid(db_);
    // A rowid of 0 means no row was inserted on this connection and is reported as an empty id;
    // the call always succeeds.
    id = rowid ? QString::number(rowid) : QString();
    return true;
}

} // namespace zk
