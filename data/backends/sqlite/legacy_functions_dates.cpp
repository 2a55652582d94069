// Date and time functions of Jet and T-SQL for SQLite. Dates are local time texts
// 'YYYY-MM-DD HH:MM:SS', a date alone 'YYYY-MM-DD', a time alone 'HH:MM:SS'.
#include "data/backends/sqlite/sqlite_function_values.h"

#include <QDate>
#include <QDateTime>

#include <array>
#include <cmath>

namespace zk::sqlite_functions {

namespace {

// Jet's day 0: a number N used as a date is this day plus N days.
const QDate kZeroDay(1899, 12, 30);

QString Pad2(int v)
{
    // rightJustified pads but never cuts, so 5 gives '05' and 123 stays '123'.
    return QString::number(v).rightJustified(2, u'0');
}

QString DateText(const QDate& d)
{
    return d.toString(u"yyyy-MM-dd");
}

QString TimeText(int seconds)
{
    // Seconds within a day become hours, minutes and seconds: 3725 gives '01:02:05'.
    return Pad2(seconds / 3600) + u':' + Pad2(seconds / 60 % 60) + u':' + Pad2(seconds % 60);
}

// A date argument for the conversions: a date text, or a number of days since the legacy zero
// day (1899-12-30), as Jet counts them.
std::optional<LegacyDateTime> ConvertedDate(sqlite3_value* v)
{
    if (IsNumber(v)) {
        const double days = sqlite3_value_double(v);
        // The bounds keep the day count and its integer cast within a range Qt's dates handle;
        // anything outside, or NaN or infinity, is not a date.
        if (!std::isfinite(days) || days > 3e6 || days < -7e5)
            return std::nullopt;
        // floor keeps the time of day positive for negative numbers: -0.25 is the day before the
        // zero day at 18:00.
        const double whole = std::floor(days);
        LegacyDateTime d;
        d.julianDay = kZeroDay.toJulianDay() + static_cast<qint64>(whole);
        // Rounding can reach 86400 for a fraction just below 1; capping at 86399 keeps the time
        // inside the same day.
        d.seconds = std::min(86399, static_cast<int>(std::llround((days - whole) * 86400)));
        // A whole number gives a date without a time, so it formats as a date alone.
        d.hasTime = d.seconds != 0;
        return d;
    }
    return sql::ParseLegacyDateTime(ValueText(v));
}

std::optional<double> Number(sqlite3_value* v)
{
    const auto n = NumberArg(v);
    // NaN and infinity are refused so the rounding and integer casts that follow get finite
    // values.
    if (!n || !std::isfinite(n->value))
        return std::nullopt;
    return n->value;
}

void CDateFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    const auto d = ConvertedDate(argv[0]);
    // An unreadable value is an error here, not NULL as in the date field functions.
    if (!d)
        return ResultError(ctx, QStringLiteral("CDate：'%1' 不是日期").arg(ValueText(argv[0])));
    ResultText(ctx, sql::FormatLegacyTimestamp(*d));
}

void IsDateFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Only stored texts are tested; a number gives 0 even though CDate would accept it.
    const bool date = sqlite3_value_type(argv[0]) == SQLITE_TEXT &&
                      sql::ParseLegacyDateTime(ValueText(argv[0])).has_value();
    sqlite3_result_int(ctx, date ? 1 : 0);
}

template <int Part> void TimeFieldFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto d = DateOf(argv[0]);
    if (!d)
        return sqlite3_result_null(ctx);
    // Part 0, 1 and 2 pick the hour, minute and second.
    sqlite3_result_int(ctx, Part == 0 ? d->Hour() : Part == 1 ? d->Minute() : d->Second());
}

// Weekday(date[, first day]): 1 for the first day of the week (Sunday unless given).
void WeekdayFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto d = DateOf(argv[0]);
    if (!d || (argc == 2 && IsNull(argv[1])))
        return sqlite3_result_null(ctx);
    // first 0 counts as Sunday, like leaving it out.
    int first = argc == 2 ? sqlite3_value_int(argv[1]) : 1;
    if (first < 0 || first > 7)
        return ResultError(ctx, QStringLiteral("Weekday 的一周首日 %1 无效").arg(first));
    if (first == 0)
        first = 1;
    // Qt numbers Monday 1 to Sunday 7; the remainder by 7 makes Sunday 0 and leaves Monday 1.
    const int sunday = d->Date().dayOfWeek() % 7; // Sunday 0
    // A Wednesday (3) with Monday first (first = 2) gives (3 - 1 + 7) % 7 + 1 = 3.
    sqlite3_result_int(ctx, (sunday - (first - 1) + 7) % 7 + 1);
}

void WeekdayNameFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const int n = sqlite3_value_int(argv[0]);
    const bool abbreviate = argc >= 2 && sqlite3_value_int(argv[1]) != 0;
    int first = argc == 3 ? sqlite3_value_int(argv[2]) : 1;
    if (first == 0)
        first = 1;
    if (n < 1 || n > 7 || first < 1 || first > 7)
        return ResultError(ctx, QStringLiteral("WeekdayName 的参数无效"));
    // The index counts from Sunday as 0, the same numbering DateNameFn passes: n = 1 with first =
    // 2 gives index 1, Monday.
    ResultText(ctx, sql::ChineseWeekdayName((n - 1 + first - 1) % 7, abbreviate));
}

void MonthNameFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const int n = sqlite3_value_int(argv[0]);
    if (n < 1 || n > 12)
        return ResultError(ctx, QStringLiteral("MonthName 的月份 %1 无效").arg(n));
    const bool abbreviate = argc == 2 && sqlite3_value_int(argv[1]) != 0;
    ResultText(ctx, sql::ChineseMonthName(n, abbreviate));
}

// DateSerial(year, month, day): months and days beyond their range carry over (month 13 is
// January of the next year, day 0 the last day of the month before); two-digit years are
// read as the legacy engines read them.
void DateSerialFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (AnyNull(3, argv))
        return sqlite3_result_null(ctx);
    const auto y = Number(argv[0]);
    const auto m = Number(argv[1]);
    const auto d = Number(argv[2]);
    // The bounds keep the rounded values inside int and qint64 before QDate's arithmetic.
    if (!y || !m || !d || std::fabs(*y) > 9999 || std::fabs(*m) > 120000 || std::fabs(*d) > 4e6)
        return ResultError(ctx, QStringLiteral("DateSerial 的参数无效"));
    int year = static_cast<int>(std::nearbyint(*y));
    // Years 0 to 29 gain 2000 and years 30 to 99 gain 1900; other years stay as given.
    if (year >= 0 && year < 30)
        year += 2000;
    else if (year >= 30 && year < 100)
        year += 1900;
    // The month and day are added as offsets from January 1, so month 13 with day 0 gives January
    // 1 of the next year less one day, December 31 of the given year.
    const QDate date = QDate(year, 1, 1)
                           .addMonths(static_cast<int>(std::nearbyint(*m)) - 1)
                           .addDays(static_cast<qint64>(std::nearbyint(*d)) - 1);
    if (!date.isValid() || date.year() < 100 || date.year() > 9999)
        return ResultError(ctx, QStringLiteral("DateSerial 的结果超出日期范围"));
    ResultText(ctx, DateText(date));
}

// DATEFROMPARTS(year, month, day): a valid date or an error.
void DateFromPartsFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (AnyNull(3, argv))
        return sqlite3_result_null(ctx);
    // sqlite3_value_int cuts fractions; QDate refuses impossible parts such as month 13 or
    // February 30.
    const QDate date(sqlite3_value_int(argv[0]), sqlite3_value_int(argv[1]),
                     sqlite3_value_int(argv[2]));
    if (!date.isValid())
        return ResultError(ctx, QStringLiteral("DATEFROMPARTS 的参数不是有效日期"));
    ResultText(ctx, DateText(date));
}

// TimeSerial(hour, minute, second): a time of day; what passes midnight wraps around.
void TimeSerialFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (AnyNull(3, argv))
        return sqlite3_result_null(ctx);
    const auto h = Number(argv[0]);
    const auto m = Number(argv[1]);
    const auto s = Number(argv[2]);
    // The bound of 1e9 keeps the products below in range of qint64.
    if (!h || !m || !s || std::fabs(*h) > 1e9 || std::fabs(*m) > 1e9 || std::fabs(*s) > 1e9)
        return ResultError(ctx, QStringLiteral("TimeSerial 的参数无效"));
    const qint64 total = static_cast<qint64>(std::nearbyint(*h)) * 3600 +
                         static_cast<qint64>(std::nearbyint(*m)) * 60 +
                         static_cast<qint64>(std::nearbyint(*s));
    // Adding 86400 before the second remainder folds negative totals into the day: -60 seconds
    // gives 86340, written '23:59:00'.
    ResultText(ctx, TimeText(static_cast<int>(((total % 86400) + 86400) % 86400)));
}

template <bool DatePart> void ValuePartFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    const auto d = ConvertedDate(argv[0]);
    if (!d)
        return ResultError(
            ctx, QStringLiteral("%1：'%2' 不是日期")
                     .arg(DatePart ? QStringLiteral("DateValue") : QStringLiteral("TimeValue"),
                          ValueText(argv[0])));
    // DateValue keeps only the date and TimeValue only the time of day of the converted value.
    ResultText(ctx, DatePart ? DateText(d->Date()) : TimeText(d->seconds));
}

// T-SQL DATENAME as SQL Server writes it in Simplified Chinese: months as two digits,
// weekdays as 星期X, the other parts as numbers.
void DateNameFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (AnyNull(2, argv))
        return sqlite3_result_null(ctx);
    const auto part = sql::ParseDatePart(ValueText(argv[0]));
    if (!part)
        return ResultError(
            ctx, QStringLiteral("DATENAME: unknown interval '%1'").arg(ValueText(argv[0])));
    const auto d = DateOf(argv[1]);
    if (!d)
        return sqlite3_result_null(ctx);
    switch (*part) {
    case sql::DatePart::Month:
        // Pad2 gives the month as two digits: March is '03'.
        return ResultText(ctx, Pad2(d->Date().month()));
    case sql::DatePart::Weekday:
    case sql::DatePart::JetWeek:
        // Both weekday intervals give the name; the remainder by 7 makes Sunday 0, as
        // ChineseWeekdayName is called elsewhere.
        return ResultText(ctx, sql::ChineseWeekdayName(d->Date().dayOfWeek() % 7, false));
    default:
        return ResultText(ctx, QString::number(sql::DatePartOf(*part, *d)));
    }
}

// EOMONTH(date[, months]): the last day of the month.
void EoMonthFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const auto d = DateOf(argv[0]);
    if (!d)
        return sqlite3_result_null(ctx);
    // The month offset is added first and then the last day of the resulting month taken.
    const QDate month = d->Date().addMonths(argc == 2 ? sqlite3_value_int(argv[1]) : 0);
    // An invalid shifted date gives NULL rather than an error.
    if (!month.isValid())
        return sqlite3_result_null(ctx);
    ResultText(ctx, DateText(QDate(month.year(), month.month(), month.daysInMonth())));
}

void UtcNowFn(sqlite3_context* ctx, int, sqlite3_value**)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Milliseconds are cut, not rounded, to whole seconds, and the result is UTC, unlike the local
    // texts of the other functions.
    ResultText(ctx,
               DateText(now.date()) + u' ' + TimeText(now.time().msecsSinceStartOfDay() / 1000));
}

// GetUtcDate is the only entry here registered as non-deterministic, since its result changes from
// call to call.
constexpr FunctionDef kFunctions[] = {
    {"CDate", 1, true, CDateFn},
    {"IsDate", 1, true, IsDateFn},
    {"Hour", 1, true, TimeFieldFn<0>},
    {"Minute", 1, true, TimeFieldFn<1>},
    {"Second", 1, true, TimeFieldFn<2>},
    {"Weekday", 1, true, WeekdayFn},
    {"Weekday", 2, true, WeekdayFn},
    {"WeekdayName", 1, true, WeekdayNameFn},
    {"WeekdayName", 2, true, WeekdayNameFn},
    {"WeekdayName", 3, true, WeekdayNameFn},
    {"MonthName", 1, true, MonthNameFn},
    {"MonthName", 2, true, MonthNameFn},
    {"DateSerial", 3, true, DateSerialFn},
    {"DateFromParts", 3, true, DateFromPartsFn},
    {"TimeSerial", 3, true, TimeSerialFn},
    {"DateValue", 1, true, ValuePartFn<true>},
    {"TimeValue", 1, true, ValuePartFn<false>},
    {"DateName", 2, true, DateNameFn},
    {"EoMonth", 1, true, EoMonthFn},
    {"EoMonth", 2, true, EoMonthFn},
    {"GetUtcDate", 0, false, UtcNowFn},
};

} // namespace

// Hands the registration code this file's table, which lives for the whole program.
std::span<const FunctionDef> DateFunctions()
{
    return kFunctions;
}

} // namespace zk::sqlite_functions
