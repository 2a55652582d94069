/*
 * Turns a fetched RowSet into a JoinedRows buffer: QueryJoined runs the query, then JoinInto
 * appends names, a group separator and values as UTF-8.
 */
#include "data/backends/backend.h"

namespace zk {

void JoinInto(JoinedRows& rows, const QStringList& names, const QStringList& values)
{
    rows.columnCount = names.size();
    // Rows come from flat values per column, e.g. 6 values over 3 names give 2; no names gives 0
    // instead of dividing by zero.
    rows.rowCount = names.isEmpty() ? 0 : values.size() / names.size();
    rows.utf8 +=
        (names.join(rows.valueSeparator) + rows.groupSeparator + values.join(rows.valueSeparator))
            .toUtf8();
}

bool Backend::Prepare(const QString&, QString& error)
{
    error = QStringLiteral("此数据库不能预先检查语句");
    return false;
}

bool Backend::QueryJoined(const QString& sql, JoinedRows& rows, QString& error)
{
    RowSet fetched;
    if (!Query(sql, {}, fetched, error))
        return false;
    rows.hasColumns = fetched.hasColumns;
    JoinInto(rows, fetched.names, fetched.texts);
    return true;
}

} // namespace zk
