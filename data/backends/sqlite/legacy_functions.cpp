/*
 * Implements the scalar SQL functions and operators that Jet and T-SQL queries expect, as SQLite
 * callbacks, plus the registration that installs them on a connection. Each callback checks for
 * NULL arguments first, reads its values through the sqlite_functions helpers (ValueText,
 * CodePoints, NumberArg, DateOf) and writes exactly one result, either a value or an error through
 * ResultError. The translator's zk_ operators (zk_plus, zk_minus, zk_div and the others) carry the
 * legacy typing rules for '+', '-', '/', '\' and '&' that SQLite's own operators lack. kFunctions
 * is this file's share of the table; RegisterLegacyFunctions installs it together with the text,
 * number, date and aggregate tables.
 */
#include "data/backends/sqlite/legacy_functions.h"

#include "data/backends/sqlite/sqlite_function_values.h"

#include "data/sql/legacy_dates.h"

#include <QString>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace zk {

namespace {

using namespace sqlite_functions;

// ---- the functions -----------------------------------------------------------------------

void NowFn(sqlite3_context* ctx, int, sqlite3_value**)
{
    // FormatLegacyTimestamp writes the full date and time, where TodayFn and TimeOfDayFn below
    // clear one half and go through FormatLegacyDateTime.
    ResultText(ctx, sql::FormatLegacyTimestamp(sql::LegacyNow()));
}

void TodayFn(sqlite3_context* ctx, int, sqlite3_value**)
{
    LegacyDateTime d = sql::LegacyNow();
    // With hasTime cleared, FormatLegacyDateTime writes only the date part of the current moment.
    d.hasTime = false;
    ResultText(ctx, sql::FormatLegacyDateTime(d));
}

void TimeOfDayFn(sqlite3_context* ctx, int, sqlite3_value**)
{
    LegacyDateTime d = sql::LegacyNow();
    // With hasDate cleared, only the time of day is written.
    d.hasDate = false;
    ResultText(ctx, sql::FormatLegacyDateTime(d));
}

void NewIdFn(sqlite3_context* ctx, int, sqlite3_value**)
{
    // The result is the 36-character 8-4-4-4-12 hexadecimal form in upper case, without braces.
    ResultText(ctx, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
}

// Jet InStr([start,] text, sought): a sought empty text is found at start.
void InStrFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // With three arguments the start comes first, so the text and the sought text are always the
    // last two arguments, whatever argc is.
    const qint64 start = argc == 3 ? sqlite3_value_int64(argv[0]) : 1;
    const QString s = ValueText(argv[argc - 2]);
    const QString sub = ValueText(argv[argc - 1]);
    if (start < 1)
        return ResultError(ctx, QStringLiteral("InStr: the start must be 1 or more"));
    // A start beyond the text's length in code points gives 0 even for an empty sought text:
    // InStr(5, 'abc', '') is 0, while InStr(2, 'abc', '') is 2.
    if (start > s.toUcs4().size())
        return sqlite3_result_int64(ctx, 0);
    sqlite3_result_int64(ctx, sub.isEmpty() ? start : Find(s, sub, start));
}

// T-SQL CHARINDEX(sought, text[, start]): an empty sought text is not found.
void CharIndexFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString sub = ValueText(argv[0]);
    const QString s = ValueText(argv[1]);
    // A start below 1 is raised to 1 here rather than refused, unlike InStr.
    const qint64 start = argc == 3 ? std::max<qint64>(1, sqlite3_value_int64(argv[2])) : 1;
    if (sub.isEmpty() || start > s.toUcs4().size())
        return sqlite3_result_int64(ctx, 0);
    sqlite3_result_int64(ctx, Find(s, sub, start));
}

void CStrFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // ValueText turns numbers into their text form, so CStr(12) gives the text '12'.
    ResultText(ctx, ValueText(argv[0]));
}

// IsNull(x) tests; IsNull(x, y) is T-SQL's ISNULL.
void IsNullFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const bool isNull = sqlite3_value_type(argv[0]) == SQLITE_NULL;
    if (argc == 1)
        return sqlite3_result_int(ctx, isNull ? 1 : 0);
    // sqlite3_result_value passes the chosen argument through with its own type, so ISNULL(NULL,
    // 5) stays an integer.
    sqlite3_result_value(ctx, isNull ? argv[1] : argv[0]);
}

// Nz(x[, instead]): NULL becomes instead, or an empty text.
void NzFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        return sqlite3_result_value(ctx, argv[0]);
    if (argc == 2)
        return sqlite3_result_value(ctx, argv[1]);
    sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

void LenFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // The length is counted in code points, not UTF-16 units, so a character outside the Basic
    // Multilingual Plane counts as 1.
    sqlite3_result_int64(ctx, CodePoints(argv[0]).size());
}

void LeftFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (AnyNull(2, argv))
        return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return ResultError(ctx, QStringLiteral("Left: the length must not be negative"));
    // FromCodePoints takes a 0-based offset and a length, here the first n code points.
    ResultText(ctx, FromCodePoints(CodePoints(argv[0]), 0, n));
}

void RightFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (AnyNull(2, argv))
        return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return ResultError(ctx, QStringLiteral("Right: the length must not be negative"));
    const QList<uint> cps = CodePoints(argv[0]);
    // The offset is the size less the smaller of n and the size: for 'abcde' and n = 2 it is 3,
    // giving 'de'; for n = 9 it is 0.
    ResultText(ctx, FromCodePoints(cps, cps.size() - std::min<qint64>(n, cps.size()), n));
}

// Mid(text, start[, length]), also T-SQL SUBSTRING's arguments.
void MidFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const qint64 start = sqlite3_value_int64(argv[1]);
    // Without a length, int's maximum stands for "to the end of the text".
    const qint64 length =
        argc == 3 ? sqlite3_value_int64(argv[2]) : std::numeric_limits<int>::max();
    if (start < 1 || length < 0)
        return ResultError(
            ctx, QStringLiteral("Mid: the start must be 1 or more and the length not negative"));
    // The 1-based start becomes a 0-based offset: Mid('abcdef', 2, 3) reads offset 1, length 3,
    // giving 'bcd'.
    ResultText(ctx, FromCodePoints(CodePoints(argv[0]), start - 1, length));
}

void TrimFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    QString s = ValueText(argv[0]);
    qsizetype a = 0;
    qsizetype b = s.size();
    // Only U+0020 spaces are trimmed; tabs and line breaks stay.
    while (a < b && s[a] == u' ')
        ++a;
    while (b > a && s[b - 1] == u' ')
        --b;
    ResultText(ctx, s.mid(a, b - a));
}

void UCaseFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // QString's case mapping covers all of Unicode, not just ASCII letters.
    ResultText(ctx, ValueText(argv[0]).toUpper());
}

void LCaseFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    ResultText(ctx, ValueText(argv[0]).toLower());
}

// Jet Val: blanks anywhere are skipped, reading stops at the first character that cannot
// continue the number; no number gives 0.
void ValFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // A value already stored as a number is returned unchanged, keeping integer or real type.
    if (IsNumber(argv[0]))
        return sqlite3_result_value(ctx, argv[0]);
    QString digits;
    const QString s = ValueText(argv[0]);
    bool point = false;
    bool exponent = false;
    for (const QChar c : s) {
        // Blanks are skipped anywhere, even between digits: ' 1 2' reads as 12.
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        const QChar last = digits.isEmpty() ? QChar() : digits.back();
        // isDigit accepts digits of every script; the check below 0x80 keeps only ASCII 0-9, which
        // ParseNumberText can read.
        if (c.isDigit() && c.unicode() < 0x80) {
            digits += c;
        } else if ((c == u'-' || c == u'+') && (digits.isEmpty() || last == u'e')) {
            digits += c;
        } else if (c == u'.' && !point && !exponent) {
            digits += c;
            point = true;
        } else if ((c == u'e' || c == u'E' || c == u'd' || c == u'D') && !exponent &&
                   last.isDigit()) {
            // 'd' and 'D' are accepted as exponent marks too and written as 'e', so '1.5D3' reads
            // as 1500.
            digits += u'e';
            exponent = true;
        } else {
            break;
        }
    }
    // Dropping trailing signs, points and exponent marks leaves a parseable text: '12e' becomes
    // '12', '-' becomes empty and gives 0.
    while (!digits.isEmpty() && !digits.back().isDigit())
        digits.chop(1);
    const auto n = ParseNumberText(digits);
    if (!n)
        return sqlite3_result_int64(ctx, 0);
    ResultNumber(ctx, *n);
}

template <int Part> void DateFieldFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Part is the DatePart enum passed as an int template argument, so one function serves Year,
    // Month and Day.
    const auto d = DateOf(argv[0]);
    if (!d)
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, sql::DatePartOf(static_cast<sql::DatePart>(Part), *d));
}

// Reads an interval name such as the first argument of DateAdd; on failure it has already set an
// error result, so callers must return without writing another result.
std::optional<sql::DatePart> PartArg(sqlite3_context* ctx, sqlite3_value* v, const char* fn)
{
    const auto part = sql::ParseDatePart(ValueText(v));
    if (!part)
        ResultError(
            ctx,
            QStringLiteral("%1: unknown interval '%2'").arg(QLatin1StringView(fn), ValueText(v)));
    // The error message names the calling function through fn.
    return part;
}

void DateAddFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const auto part = PartArg(ctx, argv[0], "DateAdd");
    const auto d = DateOf(argv[2]);
    // The interval check comes before the date check so an unknown interval is an error even when
    // the date is unreadable.
    if (!part)
        return;
    if (!d)
        return sqlite3_result_null(ctx);
    // The count is read as a double and WholeCount decides whether it is usable; a refused count,
    // or a sum AddToDate cannot give, yields NULL.
    const auto count = WholeCount(sqlite3_value_double(argv[1]));
    const auto r = count ? sql::AddToDate(*part, *count, *d) : std::nullopt;
    if (!r)
        return sqlite3_result_null(ctx);
    ResultText(ctx, sql::FormatLegacyDateTime(*r));
}

// DateDiff(interval, from, to[, first day of week[, first week]]): the extra Jet arguments
// are accepted and Sunday weeks counted.
void DateDiffFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // Only the first three arguments are checked and used; a NULL week setting in the fourth or
    // fifth place is ignored rather than turning the result into NULL.
    if (AnyNull(3, argv))
        return sqlite3_result_null(ctx);
    (void)argc;
    const auto part = PartArg(ctx, argv[0], "DateDiff");
    const auto from = DateOf(argv[1]);
    const auto to = DateOf(argv[2]);
    if (!part)
        return;
    if (!from || !to)
        return sqlite3_result_null(ctx);
    // DiffDates may refuse an interval it cannot count, which gives NULL.
    const auto r = sql::DiffDates(*part, *from, *to);
    if (!r)
        return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, *r);
}

void DatePartFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (AnyNull(2, argv))
        return sqlite3_result_null(ctx);
    const auto part = PartArg(ctx, argv[0], "DatePart");
    const auto d = DateOf(argv[1]);
    if (!part)
        return;
    if (!d)
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, sql::DatePartOf(*part, *d));
}

// The '+' of both legacy dialects on SQLite's dynamic types: NULL stays NULL, numbers add,
// texts join; a number and a text add when the text is a number (an empty text counting
// as 0, as T-SQL converts it) and add days when the text is a date; any other text with a
// number is an error, as in both legacy engines.
void PlusFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (AnyNull(2, argv))
        return sqlite3_result_null(ctx);
    // IsNumber looks at the stored type, so the text '5' counts as text here and is only read as a
    // number in the mixed case below.
    const bool an = IsNumber(argv[0]);
    const bool bn = IsNumber(argv[1]);
    if (an && bn)
        return ResultNumber(ctx, Add(NumberOf(argv[0]), NumberOf(argv[1]), 1));
    if (!an && !bn)
        return ResultText(ctx, ValueText(argv[0]) + ValueText(argv[1]));
    sqlite3_value* number = an ? argv[0] : argv[1];
    const QString text = ValueText(an ? argv[1] : argv[0]);
    // An empty or all-blank text returns the number unchanged: 5 + '' gives 5.
    if (text.trimmed().isEmpty())
        return sqlite3_result_value(ctx, number);
    // A text that reads as a number adds numerically: 5 + '3' gives 8.
    if (const auto n = ParseNumberText(text))
        return ResultNumber(ctx, Add(NumberOf(number), *n, 1));
    if (const auto d = sql::ParseLegacyDateTime(text); d && d->hasDate) {
        // The number may carry a fraction, so adding 0.5 to a date moves it by twelve hours.
        if (const auto r = AddDays(*d, sqlite3_value_double(number)))
            return ResultText(ctx, sql::FormatLegacyDateTime(*r));
        return sqlite3_result_null(ctx); // beyond the calendar
    }
    ResultError(ctx, QStringLiteral("cannot add the text '%1' to a number").arg(text));
}

// The '-' of both legacy dialects: numbers (and texts that are numbers) subtract, a date less
// a number is a date that many days before, and two dates are the days between them.
void MinusFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (AnyNull(2, argv))
        return sqlite3_result_null(ctx);
    // NumberArg accepts numeric texts as well as numbers, unlike IsNumber in PlusFn.
    const auto a = NumberArg(argv[0]);
    const auto b = NumberArg(argv[1]);
    if (a && b)
        return ResultNumber(ctx, Add(*a, *b, -1));
    // The first operand is read as a date only when it is not a number.
    const auto ad = a ? std::nullopt : sql::ParseLegacyDateTime(ValueText(argv[0]));
    if (ad && b) {
        if (const auto r = AddDays(*ad, -b->value))
            return ResultText(ctx, sql::FormatLegacyDateTime(*r));
        return sqlite3_result_null(ctx);
    }
    const auto bd = b ? std::nullopt : sql::ParseLegacyDateTime(ValueText(argv[1]));
    if (ad && bd) {
        // The difference is taken in seconds across whole days and the time of day: a julianDay
        // difference of 1 with seconds 43200 and 0 gives 129600 seconds.
        const qint64 seconds = (ad->julianDay - bd->julianDay) * 86400 + ad->seconds - bd->seconds;
        // A whole number of days is returned as an integer, anything else as a real: 129600
        // seconds give 1.5.
        if (seconds % 86400 == 0)
            return sqlite3_result_int64(ctx, seconds / 86400);
        return sqlite3_result_double(ctx, static_cast<double>(seconds) / 86400);
    }
    ResultError(ctx, QStringLiteral("cannot subtract '%1' from '%2'")
                         .arg(ValueText(argv[1]), ValueText(argv[0])));
}

// Jet '&': NULL reads as an empty text; only all NULL gives NULL.
void ConcatJetFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    QString s;
    bool any = false;
    for (int i = 0; i < argc; ++i) {
        // NULL operands are skipped, so 'a' & NULL gives 'a' while NULL & NULL gives NULL.
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            continue;
        any = true;
        s += ValueText(argv[i]);
    }
    if (!any)
        return sqlite3_result_null(ctx);
    ResultText(ctx, s);
}

// T-SQL CONCAT: NULL reads as an empty text, the result is never NULL.
void ConcatFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    QString s;
    for (int i = 0; i < argc; ++i)
        s += ValueText(argv[i]);
    ResultText(ctx, s);
}

void DateTimeCastFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto d = DateOf(argv[0]);
    if (!d)
        return sqlite3_result_null(ctx);
    ResultText(ctx, sql::FormatLegacyTimestamp(*d));
}

void DateCastFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto d = DateOf(argv[0]);
    if (!d)
        return sqlite3_result_null(ctx);
    d->hasTime = false;
    d->hasDate = true;
    ResultText(ctx, sql::FormatLegacyDateTime(*d));
}

// CONVERT(varchar, x, style): dates in the style's layout, anything else as text.
void ConvertFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // Only stored texts are tried as dates; a number is written out as text, not read as a day
    // count.
    const auto d = sqlite3_value_type(argv[0]) == SQLITE_TEXT ? DateOf(argv[0]) : std::nullopt;
    if (!d)
        return ResultText(ctx, ValueText(argv[0]));
    // The style number is passed to FormatDateStyle, which chooses the layout.
    ResultText(ctx, sql::FormatDateStyle(*d, sqlite3_value_int(argv[1])));
}

// The statement is refused with the translator's message (a function of the legacy dialects
// that has no meaning here).
void RefuseFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // The first argument holds the message, which becomes the statement's error.
    ResultError(ctx, ValueText(argv[0]));
}

// Jet's '/': always a decimal division; a division by zero is an error, as in both legacy
// engines (SQLite would give NULL).
void DivideFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (AnyNull(2, argv))
        return sqlite3_result_null(ctx);
    const auto a = NumberArg(argv[0]);
    const auto b = NumberArg(argv[1]);
    // Operands that are not numbers, including texts that do not read as numbers, are an error
    // rather than NULL.
    if (!a || !b)
        return ResultError(ctx, QStringLiteral("除法的操作数不是数字: '%1' / '%2'")
                                    .arg(ValueText(argv[0]), ValueText(argv[1])));
    if (b->value == 0)
        return ResultError(ctx, QStringLiteral("除数为零"));
    // The division is done in double even for two integers: 7 / 2 gives 3.5.
    sqlite3_result_double(ctx, a->value / b->value);
}

// Jet's '\': both operands rounded to whole numbers (half to even), then divided, the
// quotient cut toward zero.
void WholeDivideFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (AnyNull(2, argv))
        return sqlite3_result_null(ctx);
    const auto a = NumberArg(argv[0]);
    const auto b = NumberArg(argv[1]);
    if (!a || !b)
        return ResultError(ctx, QStringLiteral("整除的操作数不是数字: '%1' \\ '%2'")
                                    .arg(ValueText(argv[0]), ValueText(argv[1])));
    // nearbyint rounds in the current floating-point mode, which by default is to nearest with
    // ties to even: 2.5 becomes 2 and 3.5 becomes 4.
    const double x = std::nearbyint(a->value);
    const double y = std::nearbyint(b->value);
    if (y == 0)
        return ResultError(ctx, QStringLiteral("除数为零"));
    const double q = std::trunc(x / y);
    // Quotients below 9.2e18 fit in a 64-bit integer and return as one; larger ones stay real to
    // avoid an out-of-range cast.
    if (std::fabs(q) < 9.2e18)
        return sqlite3_result_int64(ctx, static_cast<qint64>(q));
    sqlite3_result_double(ctx, q);
}

// OBJECT_ID(name): a number for a table or view that exists (temporary ones included), NULL
// otherwise. T-SQL's 'tempdb..#t' and 'dbo.t' name them too.
void ObjectIdFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    QString name = ValueText(argv[0]).trimmed();
    // The prefixes are tried once each in this order, so 'tempdb..dbo.t' loses 'tempdb..' and then
    // 'dbo.', leaving 't'.
    for (const QString& prefix : {QStringLiteral("tempdb.."), QStringLiteral("tempdb.dbo."),
                                  QStringLiteral("dbo."), QStringLiteral("[dbo].")}) {
        if (name.startsWith(prefix, Qt::CaseInsensitive))
            name = name.mid(prefix.size());
    }
    // One pair of surrounding brackets is removed after the prefixes: '[dbo].[t]' becomes 't'.
    if (name.size() >= 2 && name.startsWith(u'[') && name.endsWith(u']'))
        name = name.mid(1, name.size() - 2);
    sqlite3* db = sqlite3_context_db_handle(ctx);
    // Temporary tables are listed first, so a temporary table shadowing a main one yields its own
    // schema rowid; the names match without regard to case.
    const char* sql = "SELECT rowid FROM sqlite_temp_schema WHERE type IN ('table', 'view') AND "
                      "name = ?1 COLLATE NOCASE UNION ALL SELECT rowid FROM sqlite_schema WHERE "
                      "type IN ('table', 'view') AND name = ?1 COLLATE NOCASE";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return ResultError(ctx, QString::fromUtf8(sqlite3_errmsg(db)));
    const QByteArray utf8 = name.toUtf8();
    sqlite3_bind_text(statement, 1, utf8.constData(), static_cast<int>(utf8.size()),
                      SQLITE_TRANSIENT);
    if (sqlite3_step(statement) == SQLITE_ROW)
        sqlite3_result_int64(ctx, sqlite3_column_int64(statement, 0));
    else
        sqlite3_result_null(ctx);
    // The statement is finalized on both result paths; an error from prepare returns before one
    // exists.
    sqlite3_finalize(statement);
}

// Each entry gives the SQL name, the argument count (-1 for any), whether the result depends only
// on the arguments, and the callback; a name with several counts is registered once per count.
constexpr FunctionDef kFunctions[] = {
    {"now", 0, false, NowFn},
    {"getdate", 0, false, NowFn},
    {"date", 0, false, TodayFn},
    {"time", 0, false, TimeOfDayFn},
    {"newid", 0, false, NewIdFn},
    {"InStr", 2, true, InStrFn},
    {"InStr", 3, true, InStrFn},
    {"CHARINDEX", 2, true, CharIndexFn},
    {"CHARINDEX", 3, true, CharIndexFn},
    {"CStr", 1, true, CStrFn},
    {"IsNull", 1, true, IsNullFn},
    {"IsNull", 2, true, IsNullFn},
    {"Nz", 1, true, NzFn},
    {"Nz", 2, true, NzFn},
    {"Len", 1, true, LenFn},
    {"left", 2, true, LeftFn},
    {"right", 2, true, RightFn},
    {"Mid", 2, true, MidFn},
    {"Mid", 3, true, MidFn},
    {"Trim", 1, true, TrimFn},
    {"UCase", 1, true, UCaseFn},
    {"LCase", 1, true, LCaseFn},
    {"Val", 1, true, ValFn},
    {"Year", 1, true, DateFieldFn<static_cast<int>(sql::DatePart::Year)>},
    {"Month", 1, true, DateFieldFn<static_cast<int>(sql::DatePart::Month)>},
    {"Day", 1, true, DateFieldFn<static_cast<int>(sql::DatePart::Day)>},
    {"DateAdd", 3, true, DateAddFn},
    {"DateDiff", 3, true, DateDiffFn},
    {"DateDiff", 4, true, DateDiffFn},
    {"DateDiff", 5, true, DateDiffFn},
    {"DatePart", 2, true, DatePartFn},
    {"DatePart", 3, true, DatePartFn},
    {"DatePart", 4, true, DatePartFn},
    {"concat", -1, true, ConcatFn},
    {"zk_plus", 2, true, PlusFn},
    {"zk_minus", 2, true, MinusFn},
    {"zk_concat", -1, true, ConcatJetFn},
    {"zk_datetime", 1, true, DateTimeCastFn},
    {"zk_date", 1, true, DateCastFn},
    {"zk_convert", 2, true, ConvertFn},
    {"zk_refuse", 1, true, RefuseFn},
    {"zk_div", 2, true, DivideFn},
    {"zk_intdiv", 2, true, WholeDivideFn},
    {"object_id", 1, false, ObjectIdFn},
    {"object_id", 2, false, ObjectIdFn},
};

} // namespace

namespace sqlite_functions {

// Hands the registration code this file's table, which lives for the whole program.
std::span<const FunctionDef> CoreFunctions()
{
    return kFunctions;
}

} // namespace sqlite_functions

bool RegisterLegacyFunctions(sqlite3* db)
{
    // A null connection registers nothing and reports failure.
    if (!db)
        return false;
    bool ok = true;
    // The five tables are registered in this order on the same connection.
    for (auto family :
         {CoreFunctions, TextFunctions, NumberFunctions, DateFunctions, AggregateFunctions}) {
        for (const FunctionDef& f : family()) {
            // Only deterministic functions get SQLITE_DETERMINISTIC and SQLITE_INNOCUOUS, which
            // let SQLite fold constant calls and use them in indexes, views and triggers; now,
            // newid and object_id stay without them because their results change between calls.
            const int flags =
                SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS : 0);
            // ok is on the right of &&, so every function is still registered after a failure, and
            // the result is false if any one failed.
            ok = sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.fn, f.step,
                                            f.final, nullptr) == SQLITE_OK &&
                 ok;
        }
    }
    return ok;
}

} // namespace zk
