#pragma once

#include <QString>
#include <QStringList>

// Tab-separated text, one record a line, as zk_admin prints query results and
// the SQL trace and zk_form write them: backslash, tab and line breaks inside
// a value are written \\, \t, \n and \r, so that every value stays in its
// column and every record on its line.

namespace zk {

QString TsvField(const QString& value);

// The escaped values joined by tabs.
QString TsvLine(const QStringList& values);

// Flat `values`, `columns` a row, as lines (each without its line end); a
// trailing partial row is kept as far as it goes.
QStringList TsvLines(const QStringList& values, qsizetype columns);

} // namespace zk
