/*
 * Writes values as tab-separated text: each field has backslash, tab, newline and carriage return
 * replaced by two-character escapes, fields are joined by tabs, and TsvLines cuts a flat list into
 * rows.
 */
#include "util/tsv.h"

using namespace Qt::StringLiterals;

namespace zk {

QString TsvField(const QString& value)
{
    QString text;
    text.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\\':
            text += u"\\\\"_s;
            break;
        case u'\t':
            text += u"\\t"_s;
            break;
        case u'\n':
            text += u"\\n"_s;
            break;
        case u'\r':
            text += u"\\r"_s;
            break;
        default:
            text += c;
        }
    }
    return text;
}

QString TsvLine(const QStringList& values)
{
    QString line;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += u'\t';
        line += TsvField(values[i]);
    }
    return line;
}

QStringList TsvLines(const QStringList& values, qsizetype columns)
{
    QStringList lines;
    if (columns <= 0)
        return lines;
    // Example: five values in two columns give three lines, the last with one field; a column
    // count of zero or less gives no lines.
    for (qsizetype i = 0; i < values.size(); i += columns)
        lines.append(TsvLine(values.mid(i, columns)));
    return lines;
}

} // namespace zk
