#pragma once

#include "data/sql/legacy_dates.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace zk::sql {

// Jet's Format(value, pattern) as a Chinese installation shows it: the date tokens
// (yyyy, m, dd, ddd, dddd, aaaa, h, nn, ss, AM/PM, AMPM, ww, q, y, c, …), the number
// tokens (0, #, '.', ',', %, E+), the text tokens (@, &, <, >), literals in "…" or after
// '\', up to four sections (positive;negative;zero;null), and the named formats ("General
// Number", "Currency", "Fixed", "Standard", "Percent", "Scientific", "Yes/No",
// "True/False", "On/Off", "General Date", "Long Date", "Medium Date", "Short Date",
// "Long Time", "Medium Time", "Short Time"). Names of days and months are Chinese
// ("星期三", "周三", "五月"), "AMPM" gives "上午"/"下午", "Currency" "¥".

enum class FormatTokenType : quint8 {
    Literal,
    // Dates and times.
    Day,
    Day2,
    DayShortName,
    DayLongName,
    ShortDate,
    LongDate,
    WeekdayNumber,
    WeekOfYear,
    Month,
    Month2,
    MonthShortName,
    MonthLongName,
    Quarter,
    DayOfYear,
    Year2,
    Year4,
    Hour,
    Hour2,
    Minute,
    Minute2,
    Second,
    Second2,
    AmPm,      // text: the two markers, "AM/PM", "am/pm", "A/P" or "a/p"
    AmPmLocal, // 上午 / 下午
    GeneralDate,
    // Numbers.
    Zero,
    Digit,
    DecimalPoint,
    Thousands,
    Percent,
    Exponent, // text: "E+", "E-", "e+" or "e-"
    // Texts.
    TextChar,
    TextOptional,
    Lower,
    Upper,
};

struct FormatToken {
    FormatTokenType type = FormatTokenType::Literal;
    QString text;
};

enum class FormatKind : quint8 {
    General,       // no pattern: the value as text
    GeneralNumber, // "General Number": the number as it is
    GeneralDate,   // "General Date" (and "c" alone)
    Date,
    Number,
    Text,
};

struct FormatPattern {
    FormatKind kind = FormatKind::General;
    // Number patterns have up to four; the others one.
    std::vector<std::vector<FormatToken>> sections;
};

FormatPattern ParseFormatPattern(QStringView pattern);

// A value as Format receives it: NULL, a number (its decimal text), a date, or a text.
struct FormatValue {
    enum class Kind { Null, Number, Date, Text } kind = Kind::Null;
    QString text;        // Number: a decimal text; Text: the text
    LegacyDateTime date; // Date
};

// The formatted text; nothing for NULL (unless the pattern has a section for it).
std::optional<QString> FormatLegacyValue(const FormatPattern& pattern, const FormatValue& value);

// The SQL expression that formats `valueSql` on PostgreSQL (the zk_compat schema's helpers
// and PostgreSQL's to_char); a zk_refuse call for what it cannot express there.
QString PostgresFormatSql(const FormatPattern& pattern, const QString& valueSql);

// The patterns of FormatDateTime(d, option) and of FormatNumber, FormatCurrency and
// FormatPercent(x, decimals).
QString DateTimeFormatPattern(int option);
QString NumberFormatPattern(bool currency, bool percent, int decimals);

} // namespace zk::sql
