/*
 * Writes the SQL trace as a UTF-8 tab-separated file: the constructor empties it and writes the
 * header, and Record writes each record as one line under a mutex, then flushes. A server record
 * with no translation gets one from ServerTranslation, using the database type the callback gives
 * at that moment.
 */
#include "data/session/sql_trace.h"

#include "data/sql/sql_translate.h"
#include "util/tsv.h"

namespace zk {

SqlTraceFile::SqlTraceFile(const QString& path)
    : file_(path)
{
    // If opening fails no header is written, and every later Record returns at once.
    if (file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file_.write((HeaderLine() + u'\n').toUtf8());
}

QString SqlTraceFile::HeaderLine()
{
    return TsvLine({QStringLiteral("time"), QStringLiteral("session"), QStringLiteral("form"),
                    QStringLiteral("control"), QStringLiteral("event"), QStringLiteral("operation"),
                    QStringLiteral("sql"), QStringLiteral("translated"), QStringLiteral("ms"),
                    QStringLiteral("rows"), QStringLiteral("error")});
}

QString SqlTraceFile::Line(const SqlTraceRecord& record)
{
    // Microseconds become milliseconds with three decimals, e.g. 1234567 gives 1234.567; an
    // unknown row count of -1 leaves its column empty.
    return TsvLine({record.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
                    record.server ? QStringLiteral("server") : QStringLiteral("direct"),
                    record.action.form, record.action.control, record.action.event,
                    record.operation, record.sql, record.translated,
                    QString::number(double(record.microseconds) / 1000.0, 'f', 3),
                    record.rows < 0 ? QString() : QString::number(record.rows), record.error});
}

void SqlTraceFile::SetServerDbType(std::function<int()> dbType)
{
    std::lock_guard lock(mutex_);
    serverDbType_ = std::move(dbType);
}

void SqlTraceFile::Record(const SqlTraceRecord& record)
{
    std::lock_guard lock(mutex_);
    if (!file_.isOpen())
        return;
    SqlTraceRecord filled = record;
    // The callback runs under the mutex, once per such record.
    if (filled.server && filled.translated.isEmpty() && serverDbType_)
        filled.translated = ServerTranslation(filled.sql, serverDbType_());
    file_.write((Line(filled) + u'\n').toUtf8());
    // A trace is read while the program runs (and after it crashed).
    file_.flush();
}

QString ServerTranslation(const QString& sql, int dbType)
{
    switch (dbType) {
    // Type 1 keeps the text as written; 0 and any type other than 1 to 3 give an empty column.
    case 1:
        return sql;
    case 2:
        return sql::TranslateSql(sql, sql::Dialect::SQLite);
    case 3:
        return sql::TranslateSql(sql, sql::Dialect::PostgreSQL);
    default:
        return {};
    }
}

} // namespace zk
