/*
 * Helpers shared by the legacy-dialect SQLite functions read sqlite3_value arguments as numbers,
 * texts, dates or code points, and set results back through a sqlite3_context. Numbers travel as
 * ParsedNumber, which keeps an exact 64-bit integer beside a double, so whole values stay exact
 * until an operation such as Add overflows into floating point. A text argument holding a number
 * is parsed like a number, and a double becomes text without a fraction when it is whole. Dates
 * come from legacy date texts or julian day numbers and are shifted by day counts that may carry a
 * time of day.
 */
#include "data/backends/sqlite/sqlite_function_values.h"

#include <algorithm>
#include <cmath>

namespace zk::sqlite_functions {

bool IsNull(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

std::optional<ParsedNumber> NumberArg(sqlite3_value* v)
{
    // The order decides the result: a stored number is taken as is, NULL yields none, and only
    // other values are parsed from their text. So "12" gives the integer 12, while "abc" gives
    // none.
    if (IsNumber(v))
        return NumberOf(v);
    if (IsNull(v))
        return std::nullopt;
    return ParseNumberText(ValueText(v));
}

bool IsNumber(sqlite3_value* v)
{
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

bool AnyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    }
    return false;
}

QString RawText(sqlite3_value* v)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(text, sqlite3_value_bytes(v));
}

QString NumberText(double v)
{
    // Finite whole values below 1e15 print as integers, so 3.0 gives "3". Others use 15
    // significant digits, so 0.1 gives "0.1".
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<qint64>(v));
    return QString::number(v, 'g', 15);
}

QString ValueText(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return NumberText(sqlite3_value_double(v));
    case SQLITE_NULL:
        return {};
    default:
        return RawText(v);
    }
}

void ResultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray utf8 = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is destroyed when this function
    // returns.
    sqlite3_result_text(ctx, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void ResultError(sqlite3_context* ctx, const QString& message)
{
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(ctx, utf8.constData(), static_cast<int>(utf8.size()));
}

std::optional<ParsedNumber> ParseNumberText(QStringView text)
{
    const QStringView t = text.trimmed();
    // Blanks are trimmed first. Only a text starting with a digit, point or sign is tried, so ""
    // and "x1" give none. The integer reading comes first so that "42" stays exact; "4.5" fails it
    // and falls back to a double, and a failed or non-finite double gives none.
    if (t.isEmpty() || !(t[0].isDigit() || t[0] == u'.' || t[0] == u'-' || t[0] == u'+'))
        return std::nullopt;
    ParsedNumber n;
    bool ok = false;
    n.integer = t.toLongLong(&ok);
    if (ok) {
        n.isInteger = true;
        n.value = static_cast<double>(n.integer);
        return n;
    }
    n.value = t.toDouble(&ok);
    if (!ok || !std::isfinite(n.value))
        return std::nullopt;
    return n;
}

void ResultNumber(sqlite3_context* ctx, const ParsedNumber& n)
{
    if (n.isInteger)
        sqlite3_result_int64(ctx, n.integer);
    else
        sqlite3_result_double(ctx, n.value);
}

ParsedNumber NumberOf(sqlite3_value* v)
{
    ParsedNumber n;
    if (sqlite3_value_type(v) == SQLITE_INTEGER) {
        n.isInteger = true;
        n.integer = sqlite3_value_int64(v);
        n.value = static_cast<double>(n.integer);
    } else {
        n.value = sqlite3_value_double(v);
    }
    return n;
}

ParsedNumber Add(const ParsedNumber& a, const ParsedNumber& b, int sign)
{
    ParsedNumber r;
    // Two integers add or subtract exactly (sign > 0 adds). If the 64-bit result overflows, for
    // example INT64_MAX + 1, the result is taken from the doubles and isInteger stays false.
    if (a.isInteger && b.isInteger) {
        const bool overflow = sign > 0 ? __builtin_add_overflow(a.integer, b.integer, &r.integer)
                                       : __builtin_sub_overflow(a.integer, b.integer, &r.integer);
        if (!overflow) {
            r.isInteger = true;
            r.value = static_cast<double>(r.integer);
            return r;
        }
    }
    r.value = sign > 0 ? a.value + b.value : a.value - b.value;
    return r;
}

std::optional<LegacyDateTime> DateOf(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_TEXT:
        return sql::ParseLegacyDateTime(RawText(v));
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        // SQLite's own convention for a number standing for a date: a julian day number.
        const double jd = sqlite3_value_double(v) + 0.5;
        if (!std::isfinite(jd) || std::fabs(jd) > 1e9)
            return std::nullopt;
        LegacyDateTime d;
        d.julianDay = static_cast<qint64>(std::floor(jd));
        // Rounding a fraction just under 1 can give 86400, so the seconds are capped at 86399.
        d.seconds = std::min(86399, static_cast<int>(std::lround((jd - std::floor(jd)) * 86400)));
        d.hasTime = d.seconds != 0;
        return d;
    }
    default:
        return std::nullopt;
    }
}

std::optional<qint64> WholeCount(double count)
{
    if (!std::isfinite(count) || std::fabs(count) > 1e12)
        return std::nullopt;
    // The count is truncated toward zero, so -2.7 gives -2.
    return static_cast<qint64>(std::trunc(count));
}

std::optional<LegacyDateTime> AddDays(const LegacyDateTime& d, double days)
{
    const auto count = WholeCount(days);
    if (!count)
        return std::nullopt;
    const double whole = static_cast<double>(*count);
    auto r = sql::AddToDate(sql::DatePart::Day, *count, d);
    // The fraction left after truncation becomes seconds. For example, 1.5 days adds one day and
    // then 43200 seconds, and -1.5 adds -1 day and -43200 seconds. Only a date that gained seconds
    // is marked as having a time.
    const auto seconds = static_cast<qint64>(std::llround((days - whole) * 86400));
    if (r && seconds != 0) {
        r = sql::AddToDate(sql::DatePart::Second, seconds, *r);
        if (r)
            r->hasTime = true;
    }
    return r;
}

QList<uint> CodePoints(sqlite3_value* v)
{
    return ValueText(v).toUcs4();
}

QString FromCodePoints(const QList<uint>& cps, qsizetype from, qsizetype count)
{
    // from and count are clamped to the list, so a slice out of range shrinks instead of reading
    // past the end: from 5 on three code points gives an empty text.
    from = std::clamp<qsizetype>(from, 0, cps.size());
    count = std::clamp<qsizetype>(count, 0, cps.size() - from);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData() + from), count);
}

qsizetype Find(const QString& s, const QString& sub, qsizetype start)
{
    const QList<uint> cps = s.toUcs4();
    // Positions count code points, not UTF-16 units. The tail from start is searched ignoring
    // case, and the hit's UTF-16 offset is converted back into code points. For example,
    // Find("abcabc", "C", 4) searches "abc", finds the match at offset 2, and returns 6.
    const QString tail = FromCodePoints(cps, start - 1, cps.size());
    const qsizetype at = tail.indexOf(sub, 0, Qt::CaseInsensitive);
    if (at < 0)
        return 0;
    return start + tail.left(at).toUcs4().size();
}

} // namespace zk::sqlite_functions
