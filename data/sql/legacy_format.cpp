/*
 * Renders values through legacy Format patterns. ParseFormatPattern expands a named format, splits
 * the pattern at ';' into token sections with PatternReader, and picks a kind from the tokens.
 * FormatLegacyValue then chooses a section by sign, zero or null and hands it to the number, date
 * or text renderer. Numbers and dates convert into each other as days since 1899-12-30, with the
 * fraction as the time of day. Each renderer fills one output string per token and joins them in
 * token order. DateTimeFormatPattern and NumberFormatPattern produce pattern texts for
 * ParseFormatPattern.
 */
#include "data/sql/legacy_format.h"

#include "data/sql/legacy_decimal.h"

#include <QDate>

#include <algorithm>
#include <cmath>

#include <array>

namespace zk::sql {

namespace {

using T = FormatTokenType;

// When pattern is null, kind is the result directly. Otherwise the pattern is parsed again and its
// own tokens decide the kind.
struct NamedFormat {
    const char* name;
    const char* pattern; // null for the special kinds
    FormatKind kind;
};

// The named formats, as a Chinese installation shows them.
constexpr NamedFormat kNamed[] = {
    {"general number", nullptr, FormatKind::GeneralNumber},
    {"currency", "\"¥\"#,##0.00;\"¥-\"#,##0.00", FormatKind::Number},
    {"fixed", "0.00", FormatKind::Number},
    {"standard", "#,##0.00", FormatKind::Number},
    {"percent", "0.00%", FormatKind::Number},
    {"scientific", "0.00E+00", FormatKind::Number},
    {"yes/no", "\"是\";\"是\";\"否\"", FormatKind::Number},
    {"true/false", "\"真\";\"真\";\"假\"", FormatKind::Number},
    {"on/off", "\"开\";\"开\";\"关\"", FormatKind::Number},
    {"general date", nullptr, FormatKind::GeneralDate},
    {"long date", "yyyy年m月d日", FormatKind::Date},
    {"medium date", "yyyy-mm-dd", FormatKind::Date},
    {"short date", "yyyy/m/d", FormatKind::Date},
    {"long time", "h:nn:ss", FormatKind::Date},
    {"medium time", "hh:nn AMPM", FormatKind::Date},
    {"short time", "hh:nn", FormatKind::Date},
};

// Relies on every date token lying between Day and GeneralDate in FormatTokenType's order. A token
// outside that range is not treated as a date.
bool IsDateToken(T t)
{
    return t >= T::Day && t <= T::GeneralDate;
}

bool IsDigitToken(T t)
{
    return t == T::Zero || t == T::Digit;
}

// Relies in the same way on the text tokens lying between TextChar and Upper.
bool IsTextToken(T t)
{
    return t >= T::TextChar && t <= T::Upper;
}

// Tokenises a pattern in one pass. Every Next call consumes at least one character or jumps to the
// end, so Read always stops.
class PatternReader {
public:
    explicit PatternReader(QStringView p)
        : p_(p)
    {
    }

    std::vector<std::vector<FormatToken>> Read()
    {
        // Starts with one section, so an empty pattern gives one empty section. A ';' inside
        // quotes never reaches this check, because Next consumes the whole quoted text.
        std::vector<std::vector<FormatToken>> sections(1);
        while (i_ < p_.size()) {
            const QChar c = p_[i_];
            if (c == u';') {
                sections.emplace_back();
                ++i_;
                continue;
            }
            Next(sections.back());
        }
        return sections;
    }

private:
    bool Matches(QStringView word) const
    {
        return p_.mid(i_).startsWith(word, Qt::CaseInsensitive);
    }

    // Counts up to most characters equal to lower, ignoring case. The switch calls it only on such
    // a character, so the result is at least 1 and kDays[n - 1] and kMonths[n - 1] stay in range.
    int Run(QChar lower, int most) const
    {
        int n = 0;
        while (i_ + n < p_.size() && n < most && p_[i_ + n].toLower() == lower)
            ++n;
        return n;
    }

    // Stores the pattern's own slice as the token text. AmPm and Exponent rendering read it back
    // for case and sign.
    void Add(std::vector<FormatToken>& out, T type, qsizetype length)
    {
        out.push_back({type, p_.mid(i_, length).toString()});
        i_ += length;
    }

    // Merges with a preceding literal, so consecutive literal characters form one token.
    void Literal(std::vector<FormatToken>& out, const QString& text)
    {
        if (!out.empty() && out.back().type == T::Literal)
            out.back().text += text;
        else
            out.push_back({T::Literal, text});
    }

    void Next(std::vector<FormatToken>& out)
    {
        const QChar c = p_[i_];
        // Quoted text is literal up to the next quote; an unclosed quote takes the rest of the
        // pattern.
        if (c == u'"') {
            const qsizetype close = p_.indexOf(u'"', i_ + 1);
            const qsizetype end = close < 0 ? p_.size() : close;
            Literal(out, p_.mid(i_ + 1, end - i_ - 1).toString());
            i_ = close < 0 ? p_.size() : close + 1;
            return;
        }
        // A backslash makes the next character literal, and a trailing backslash is dropped.
        if (c == u'\\') {
            if (i_ + 1 < p_.size())
                Literal(out, p_.mid(i_ + 1, 1).toString());
            i_ += 2;
            return;
        }
        // These are checked before the letter cases, which would otherwise read the 'm' of AM as a
        // month.
        if (Matches(u"AM/PM"))
            return Add(out, T::AmPm, 5);
        if (Matches(u"A/P"))
            return Add(out, T::AmPm, 3);
        if (Matches(u"AMPM"))
            return Add(out, T::AmPmLocal, 4);
        switch (c.toLower().unicode()) {
        case u'd': {
            static constexpr std::array<T, 6> kDays = {
                T::Day, T::Day2, T::DayShortName, T::DayLongName, T::ShortDate, T::LongDate};
            // Runs longer than six split, so "ddddddd" is LongDate then Day.
            const int n = Run(u'd', 6);
            return Add(out, kDays[n - 1], n);
        }
        case u'a': {
            // Only aaa and aaaa name weekdays; a and aa fall through to literal text.
            const int n = Run(u'a', 4);
            if (n >= 3)
                return Add(out, n == 4 ? T::DayLongName : T::DayShortName, n);
            break;
        }
        case u'w': {
            const int n = Run(u'w', 2);
            return Add(out, n == 2 ? T::WeekOfYear : T::WeekdayNumber, n);
        }
        case u'm': {
            static constexpr std::array<T, 4> kMonths = {T::Month, T::Month2, T::MonthShortName,
                                                         T::MonthLongName};
            const int n = Run(u'm', 4);
            return Add(out, kMonths[n - 1], n);
        }
        case u'n': {
            const int n = Run(u'n', 2);
            return Add(out, n == 2 ? T::Minute2 : T::Minute, n);
        }
        case u'q':
            return Add(out, T::Quarter, 1);
        case u'y': {
            // Three y's give Year2 for the first two and DayOfYear for the third.
            const int n = Run(u'y', 4);
            if (n == 4)
                return Add(out, T::Year4, 4);
            if (n >= 2)
                return Add(out, T::Year2, 2);
            return Add(out, T::DayOfYear, 1);
        }
        case u'h': {
            const int n = Run(u'h', 2);
            return Add(out, n == 2 ? T::Hour2 : T::Hour, n);
        }
        case u's': {
            const int n = Run(u's', 2);
            return Add(out, n == 2 ? T::Second2 : T::Second, n);
        }
        case u'c':
            return Add(out, T::GeneralDate, 1);
        case u'e':
            // Only E+ or E-, in either case of E, is an exponent; a lone e stays literal.
            if (i_ + 1 < p_.size() && (p_[i_ + 1] == u'+' || p_[i_ + 1] == u'-'))
                return Add(out, T::Exponent, 2);
            break;
        case u'0':
            return Add(out, T::Zero, 1);
        case u'#':
            return Add(out, T::Digit, 1);
        case u'.':
            return Add(out, T::DecimalPoint, 1);
        case u',':
            return Add(out, T::Thousands, 1);
        case u'%':
            return Add(out, T::Percent, 1);
        case u'@':
            return Add(out, T::TextChar, 1);
        case u'&':
            return Add(out, T::TextOptional, 1);
        case u'<':
            return Add(out, T::Lower, 1);
        case u'>':
            return Add(out, T::Upper, 1);
        // '!' is consumed and produces no token.
        case u'!':
            ++i_;
            return;
        default:
            break;
        }
        // Every other character is literal, including an 'a' or 'e' that broke out of the switch.
        Literal(out, QString(c));
        ++i_;
    }

    QStringView p_;
    qsizetype i_ = 0;
};

// m and mm right after an hour, or right before a second, are minutes.
void ResolveMinutes(std::vector<FormatToken>& tokens)
{
    // Returns the type of the nearest non-literal token in direction step, or Literal when there
    // is none.
    auto neighbour = [&](qsizetype k, int step) -> T {
        for (k += step; k >= 0 && k < static_cast<qsizetype>(tokens.size()); k += step) {
            if (tokens[k].type != T::Literal)
                return tokens[k].type;
        }
        return T::Literal;
    };
    for (qsizetype k = 0; k < static_cast<qsizetype>(tokens.size()); ++k) {
        FormatToken& t = tokens[k];
        if (t.type != T::Month && t.type != T::Month2)
            continue;
        const T before = neighbour(k, -1);
        const T after = neighbour(k, 1);
        // So "h:mm" and "mm:ss" give minutes, while "m/d" keeps a month.
        if (before == T::Hour || before == T::Hour2 || after == T::Second || after == T::Second2)
            t.type = t.type == T::Month ? T::Minute : T::Minute2;
    }
}

// Any AM/PM token anywhere in the section puts every hour token of that section on the 12-hour
// clock.
bool TwelveHour(const std::vector<FormatToken>& tokens)
{
    for (const FormatToken& t : tokens) {
        if (t.type == T::AmPm || t.type == T::AmPmLocal)
            return true;
    }
    return false;
}

QString Pad2(int v)
{
    return QString::number(v).rightJustified(2, u'0');
}

// ---- decimals ----------------------------------------------------------------------------

// Days since the legacy zero day (1899-12-30) as a date, a fraction as the time of day.
std::optional<LegacyDateTime> SerialDate(const Decimal& d)
{
    // Values beyond these bounds give no date, and the caller then shows plain text.
    const double days = d.ToDouble();
    if (!std::isfinite(days) || days > 3e6 || days < -7e5)
        return std::nullopt;
    // floor keeps the fraction positive for negative serials: -0.25 is 1899-12-29 at 18:00.
    const double whole = std::floor(days);
    LegacyDateTime v;
    v.julianDay = QDate(1899, 12, 30).toJulianDay() + static_cast<qint64>(whole);
    // The time is rounded to the second and capped at 86399, so a fraction that rounds to a whole
    // day stays on the same date. A zero fraction counts as no time.
    v.seconds = std::min(86399, static_cast<int>(std::llround((days - whole) * 86400)));
    v.hasTime = v.seconds != 0;
    return v;
}

Decimal SerialOf(const LegacyDateTime& v)
{
    const qint64 days = v.julianDay - QDate(1899, 12, 30).toJulianDay();
    // Goes through FromDouble, so noon on 2024-05-01 becomes 45413.5, held to 15 significant
    // digits.
    return Decimal::FromDouble(static_cast<double>(days) + v.seconds / 86400.0);
}

// ---- dates -------------------------------------------------------------------------------

QString GeneralDateText(const LegacyDateTime& v)
{
    // Gives an unpadded year/month/day and a time with an unpadded 24-hour hour, so 2024-05-01
    // 09:05 becomes "2024/5/1 9:05:00". A time on the zero day shows alone, and midnight shows
    // only the date.
    const QDate d = v.Date();
    const QString date = QString::number(d.year()) + u'/' + QString::number(d.month()) + u'/' +
                         QString::number(d.day());
    const QString time =
        QString::number(v.Hour()) + u':' + Pad2(v.Minute()) + u':' + Pad2(v.Second());
    if (d == QDate(1899, 12, 30) && v.seconds != 0)
        return time;
    if (v.seconds == 0)
        return date;
    return date + u' ' + time;
}

QString DateTokenText(const FormatToken& t, const LegacyDateTime& v, bool twelve)
{
    const QDate d = v.Date();
    // Qt counts Monday 1 to Sunday 7; taking the remainder makes Sunday 0, as the name helpers
    // expect.
    const int dow = d.dayOfWeek() % 7; // Sunday 0
    // Hours 0 and 12 show as 12, and 13 shows as 1.
    const int hour12 = v.Hour() % 12 == 0 ? 12 : v.Hour() % 12;
    const int hour = twelve ? hour12 : v.Hour();
    switch (t.type) {
    case T::Day:
        return QString::number(d.day());
    case T::Day2:
        return Pad2(d.day());
    case T::DayShortName:
        return ChineseWeekdayName(dow, true);
    case T::DayLongName:
        return ChineseWeekdayName(dow, false);
    case T::ShortDate:
        return QString::number(d.year()) + u'/' + QString::number(d.month()) + u'/' +
               QString::number(d.day());
    case T::LongDate:
        return QString::number(d.year()) + QStringLiteral("年") + QString::number(d.month()) +
               QStringLiteral("月") + QString::number(d.day()) + QStringLiteral("日");
    case T::WeekdayNumber:
        return QString::number(dow + 1);
    case T::WeekOfYear:
        return QString::number(DatePartOf(DatePart::Week, v));
    case T::Month:
        return QString::number(d.month());
    case T::Month2:
        return Pad2(d.month());
    case T::MonthShortName:
        return ChineseMonthName(d.month(), true);
    case T::MonthLongName:
        return ChineseMonthName(d.month(), false);
    case T::Quarter:
        return QString::number((d.month() - 1) / 3 + 1);
    case T::DayOfYear:
        return QString::number(d.dayOfYear());
    case T::Year2:
        // Keeps the last two digits of the year, so 2005 gives "05".
        return Pad2(d.year() % 100);
    case T::Year4:
        return QString::number(d.year());
    case T::Hour:
        return QString::number(hour);
    case T::Hour2:
        return Pad2(hour);
    case T::Minute:
        return QString::number(v.Minute());
    case T::Minute2:
        return Pad2(v.Minute());
    case T::Second:
        return QString::number(v.Second());
    case T::Second2:
        return Pad2(v.Second());
    case T::AmPm: {
        // Keeps the case written in the pattern: "am/pm" gives "am" or "pm", and "A/P" gives "A"
        // or "P".
        const qsizetype slash = t.text.indexOf(u'/');
        return v.Hour() < 12 ? t.text.left(slash) : t.text.mid(slash + 1);
    }
    case T::AmPmLocal:
        return v.Hour() < 12 ? QStringLiteral("上午") : QStringLiteral("下午");
    case T::GeneralDate:
        return GeneralDateText(v);
    default:
        return t.text;
    }
}

QString FormatDate(const std::vector<FormatToken>& tokens, const LegacyDateTime& v)
{
    const bool twelve = TwelveHour(tokens);
    QString out;
    for (const FormatToken& t : tokens)
        out += DateTokenText(t, v, twelve);
    return out;
}

// ---- numbers -----------------------------------------------------------------------------

// Where the parts of a number section lie.
struct NumberLayout {
    // Only the first point before any exponent counts. FormatNumberSection leaves every other
    // point token empty.
    qsizetype point = -1;    // the decimal point token
    qsizetype exponent = -1; // the E+ token
    bool grouping = false;
    int scale = 0; // trailing commas: each divides by 1000
    bool percent = false;
    int decimals = 0; // placeholders between the point and the exponent (or the end)
    // The '0' placeholders before the point. With grouping, they set the minimum number of integer
    // digits shown.
    int integerZeros = 0;
    int integerPlaceholders = 0;
    // The '0' placeholders after the exponent, which set the minimum width of the exponent digits.
    int exponentZeros = 0;
    bool hasDigits = false;
};

NumberLayout Layout(const std::vector<FormatToken>& tokens)
{
    NumberLayout l;
    const qsizetype n = static_cast<qsizetype>(tokens.size());
    for (qsizetype k = 0; k < n; ++k) {
        const T t = tokens[k].type;
        if (t == T::DecimalPoint && l.point < 0 && l.exponent < 0)
            l.point = k;
        else if (t == T::Exponent && l.exponent < 0)
            l.exponent = k;
        else if (t == T::Percent)
            l.percent = true;
    }
    // The integer part ends at the point, else at the exponent, else at the end.
    const qsizetype intEnd = l.point >= 0 ? l.point : (l.exponent >= 0 ? l.exponent : n);
    for (qsizetype k = 0; k < n; ++k) {
        const T t = tokens[k].type;
        if (!IsDigitToken(t))
            continue;
        l.hasDigits = true;
        if (k < intEnd) {
            ++l.integerPlaceholders;
            l.integerZeros += t == T::Zero ? 1 : 0;
        } else if (l.exponent >= 0 && k > l.exponent) {
            l.exponentZeros += t == T::Zero ? 1 : 0;
        } else {
            ++l.decimals;
        }
    }
    // Commas: between digit placeholders they group, after the last one they scale.
    bool digitAfter = false;
    // The scan runs right to left, so "#,##0,," groups by its first comma and divides by a million
    // through the last two.
    for (qsizetype k = intEnd - 1; k >= 0; --k) {
        const T t = tokens[k].type;
        if (IsDigitToken(t))
            digitAfter = true;
        else if (t == T::Thousands && digitAfter)
            l.grouping = true;
        else if (t == T::Thousands)
            ++l.scale;
    }
    return l;
}

// Puts a comma before each digit that has a multiple of three digits to its right: "1234567" gives
// "1,234,567".
QString Grouped(const QString& digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype k = 0; k < n; ++k) {
        if (k > 0 && (n - k) % 3 == 0)
            out += u',';
        out += digits[k];
    }
    return out;
}

QString FormatNumberSection(const std::vector<FormatToken>& tokens, Decimal value)
{
    const NumberLayout l = Layout(tokens);
    const qsizetype n = static_cast<qsizetype>(tokens.size());
    // Tokens with no output stay empty, so Thousands tokens print nothing; the grouping commas
    // come from Grouped.
    std::vector<QString> out(tokens.size());
    for (qsizetype k = 0; k < n; ++k) {
        const T t = tokens[k].type;
        if (t == T::Literal || IsDateToken(t) || IsTextToken(t))
            out[k] = tokens[k].text;
        else if (t == T::Percent)
            out[k] = QStringLiteral("%");
        else if (t == T::DecimalPoint && k == l.point)
            out[k] = QStringLiteral(".");
    }
    // A section with no digit placeholder shows only its fixed texts, whatever the value.
    if (!l.hasDigits) {
        QString text;
        for (const QString& s : out)
            text += s;
        return text;
    }
    // The sign is dropped here; FormatLegacyValue adds a '-' or uses the negative section.
    value.negative = false;
    // Percent multiplies by 100 and each scaling comma divides by 1000, both by moving the point.
    if (l.percent)
        value.point += 2;
    value.point -= 3 * l.scale;
    // Zero has no digits, so its shifted point is reset to keep its integer digits empty.
    if (value.IsZero())
        value.point = 0;
    int exponent = 0;
    if (l.exponent >= 0) {
        // The mantissa keeps integerDigits digits before the point. With "0.00E+00", 12345 becomes
        // 1.2345 with exponent 4 and rounds to 1.23.
        const int integerDigits = std::max(1, l.integerPlaceholders);
        if (!value.IsZero()) {
            exponent = value.point - integerDigits;
            value.point = integerDigits;
            value.Round(l.decimals);
            // Rounding can carry into a new digit: 9.996 rounded to two places gives 10.00, so the
            // point moves back and the exponent grows to 1.
            if (value.point > integerDigits) {
                ++exponent;
                value.point = integerDigits;
            }
        }
    } else {
        value.Round(l.decimals);
    }

    // The fraction: trailing '#' places drop their zeros.
    std::vector<qsizetype> fraction;
    const qsizetype fractionEnd = l.exponent >= 0 ? l.exponent : n;
    for (qsizetype k = l.point + 1; l.point >= 0 && k < fractionEnd; ++k) {
        if (IsDigitToken(tokens[k].type))
            fraction.push_back(k);
    }
    int shown = static_cast<int>(fraction.size());
    // Trailing '#' places whose digit is 0 show nothing, stopping at the first '0' place or
    // non-zero digit. With "0.0#", 2.5 shows as "2.5" and 2.25 as "2.25".
    while (shown > 0 && tokens[fraction[shown - 1]].type == T::Digit &&
           value.DigitAfterPoint(shown - 1) == u'0')
        --shown;
    for (int f = 0; f < shown; ++f)
        out[fraction[f]] = value.DigitAfterPoint(f);

    // The integer part: filled from the right; digits beyond the places go to the first one.
    const qsizetype intEnd = l.point >= 0 ? l.point : fractionEnd;
    QString digits = value.IntegerDigits();
    std::vector<qsizetype> places;
    for (qsizetype k = 0; k < intEnd; ++k) {
        if (IsDigitToken(tokens[k].type))
            places.push_back(k);
    }
    // With grouping, the whole integer goes into the first placeholder, padded to the '0' count,
    // and the other places stay empty. With "#,##0.00", 0.5 shows as "0.50".
    if (l.grouping) {
        if (digits.size() < l.integerZeros)
            digits = digits.rightJustified(l.integerZeros, u'0');
        if (!places.empty())
            out[places.front()] = Grouped(digits);
    } else if (places.empty()) {
        if (l.point >= 0)
            out[l.point].prepend(digits);
        else if (l.exponent >= 0)
            out[l.exponent].prepend(digits);
    } else {
        // Fills places from the right; spare '0' places show 0, spare '#' places show nothing, and
        // extra digits join the first place. "00" shows 123 as "123", and "000" shows 5 as "005".
        qsizetype next = digits.size() - 1;
        for (auto it = places.rbegin(); it != places.rend(); ++it) {
            if (next >= 0)
                out[*it] = digits[next--];
            else if (tokens[*it].type == T::Zero)
                out[*it] = QStringLiteral("0");
        }
        if (next >= 0)
            out[places.front()].prepend(digits.left(next + 1));
    }

    if (l.exponent >= 0) {
        const QString e = tokens[l.exponent].text;
        // Keeps the E or e as written. A '-' shows for a negative exponent and a '+' only when the
        // pattern wrote E+. The digits are padded to the '0' count, so 4 with E+00 gives "E+04".
        QString text = e.left(1);
        if (exponent < 0)
            text += u'-';
        else if (e[1] == u'+')
            text += u'+';
        text +=
            QString::number(std::abs(exponent)).rightJustified(std::max(1, l.exponentZeros), u'0');
        out[l.exponent] = text;
    }
    QString text;
    for (const QString& s : out)
        text += s;
    return text;
}

QString FormatText(const std::vector<FormatToken>& tokens, QString value)
{
    // < and > apply to the whole value wherever they stand, in pattern order, so the last one
    // wins.
    std::vector<qsizetype> places;
    for (qsizetype k = 0; k < static_cast<qsizetype>(tokens.size()); ++k) {
        const T t = tokens[k].type;
        if (t == T::Lower)
            value = value.toLower();
        else if (t == T::Upper)
            value = value.toUpper();
        else if (t == T::TextChar || t == T::TextOptional)
            places.push_back(k);
    }
    std::vector<QString> out(tokens.size());
    for (qsizetype k = 0; k < static_cast<qsizetype>(tokens.size()); ++k) {
        if (tokens[k].type == T::Literal)
            out[k] = tokens[k].text;
    }
    // Fills '@' and '&' places from the right. A spare '@' shows a blank and a spare '&' shows
    // nothing, so "@@@@" shows "ab" as "  ab". Extra characters join the first place.
    qsizetype next = value.size() - 1;
    for (auto it = places.rbegin(); it != places.rend(); ++it) {
        if (next >= 0)
            out[*it] = value[next--];
        else if (tokens[*it].type == T::TextChar)
            out[*it] = QStringLiteral(" ");
    }
    // With no placeholder, the value is returned alone, without the pattern's literals.
    if (places.empty())
        return value;
    if (next >= 0)
        out[places.front()].prepend(value.left(next + 1));
    QString text;
    for (const QString& s : out)
        text += s;
    return text;
}

// Number and Text values are read as decimals and dates as their serial day count; other kinds
// give none.
std::optional<Decimal> NumberOf(const FormatValue& v)
{
    switch (v.kind) {
    case FormatValue::Kind::Number:
    case FormatValue::Kind::Text:
        return Decimal::Parse(v.text);
    case FormatValue::Kind::Date:
        return SerialOf(v.date);
    default:
        return std::nullopt;
    }
}

std::optional<LegacyDateTime> DateOf(const FormatValue& v)
{
    switch (v.kind) {
    case FormatValue::Kind::Date:
        return v.date;
    // Text that does not read as a date is then tried as a serial number.
    case FormatValue::Kind::Text:
        if (auto d = ParseLegacyDateTime(v.text))
            return d;
        [[fallthrough]];
    case FormatValue::Kind::Number:
        if (const auto n = Decimal::Parse(v.text))
            return SerialDate(*n);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// This is the fallback text when a value does not fit the pattern. Numbers show in their shortest
// decimal form ("12.50" gives "12.5"), dates go through FormatLegacyDateTime, and text is
// unchanged.
QString PlainText(const FormatValue& v)
{
    if (v.kind == FormatValue::Kind::Date)
        return FormatLegacyDateTime(v.date);
    if (v.kind == FormatValue::Kind::Number) {
        if (const auto d = Decimal::Parse(v.text))
            return d->Text();
    }
    return v.text;
}

} // namespace

FormatPattern ParseFormatPattern(QStringView pattern)
{
    FormatPattern p;
    const QString trimmed = pattern.trimmed().toString();
    // A blank pattern keeps the default FormatPattern, which has no sections.
    if (trimmed.isEmpty())
        return p;
    // Named formats match case-insensitively after trimming and are parsed again from their own
    // pattern. The special ones get no sections.
    for (const NamedFormat& named : kNamed) {
        if (trimmed.compare(QString::fromUtf8(named.name), Qt::CaseInsensitive) != 0)
            continue;
        if (!named.pattern) {
            p.kind = named.kind;
            return p;
        }
        return ParseFormatPattern(QString::fromUtf8(named.pattern));
    }
    // Tokenises the untrimmed pattern, so surrounding blanks become literals.
    p.sections = PatternReader(pattern).Read();
    bool digits = false;
    bool dates = false;
    bool texts = false;
    for (const auto& section : p.sections) {
        for (const FormatToken& t : section) {
            digits = digits || IsDigitToken(t.type);
            dates = dates || IsDateToken(t.type);
            texts = texts || IsTextToken(t.type);
        }
    }
    // Any digit placeholder makes a number pattern. So does a pattern of literals only, which then
    // prints those literals. Otherwise dates win over text.
    if (digits || (!dates && !texts)) {
        p.kind = FormatKind::Number;
        return p;
    }
    // Date and text patterns keep only their first section.
    p.sections.resize(1);
    if (dates) {
        p.kind = FormatKind::Date;
        ResolveMinutes(p.sections.front());
        // A lone 'c' renders as the general date.
        if (p.sections.front().size() == 1 && p.sections.front().front().type == T::GeneralDate)
            p.kind = FormatKind::GeneralDate;
        return p;
    }
    p.kind = FormatKind::Text;
    return p;
}

std::optional<QString> FormatLegacyValue(const FormatPattern& p, const FormatValue& v)
{
    // Null renders only through the fourth section of a number pattern, fed a zero; otherwise
    // there is no result.
    if (v.kind == FormatValue::Kind::Null) {
        if (p.kind == FormatKind::Number && p.sections.size() >= 4)
            return FormatNumberSection(p.sections[3], Decimal());
        return std::nullopt;
    }
    switch (p.kind) {
    case FormatKind::General:
        return PlainText(v);
    case FormatKind::GeneralNumber: {
        const auto n = NumberOf(v);
        return n ? n->Text() : PlainText(v);
    }
    case FormatKind::GeneralDate: {
        const auto d = DateOf(v);
        return d ? GeneralDateText(*d) : PlainText(v);
    }
    case FormatKind::Date: {
        const auto d = DateOf(v);
        return d ? FormatDate(p.sections.front(), *d) : PlainText(v);
    }
    case FormatKind::Text:
        return FormatText(p.sections.front(), PlainText(v));
    case FormatKind::Number:
        break;
    }
    // Values that do not read as numbers show as plain text.
    const auto n = NumberOf(v);
    if (!n)
        return PlainText(v);
    const auto& s = p.sections;
    // Zero takes the third section and negatives the second, which carries its own sign text. A
    // value without such a section uses the first, with a '-' in front when negative. Under
    // "currency", -3.5 shows as "¥-3.50".
    if (n->IsZero() && s.size() >= 3)
        return FormatNumberSection(s[2], *n);
    if (n->negative && s.size() >= 2)
        return FormatNumberSection(s[1], *n);
    const QString text = FormatNumberSection(s[0], *n);
    return n->negative ? u'-' + text : text;
}

// Maps a date/time option to a named format that ParseFormatPattern resolves. Options 1 to 4
// choose long date, short date, long time and short time; any other value gives the general date.
QString DateTimeFormatPattern(int option)
{
    switch (option) {
    case 1:
        return QStringLiteral("Long Date");
    case 2:
        return QStringLiteral("Short Date");
    case 3:
        return QStringLiteral("Long Time");
    case 4:
        return QStringLiteral("Short Time");
    default:
        return QStringLiteral("General Date");
    }
}

QString NumberFormatPattern(bool currency, bool percent, int decimals)
{
    // A negative count means 2 places, and the count is held between 0 and 20.
    decimals = std::clamp(decimals < 0 ? 2 : decimals, 0, 20);
    const QString body =
        QStringLiteral("#,##0") + (decimals > 0 ? u'.' + QString(decimals, u'0') : QString());
    // Percent takes precedence over currency and has no grouping, so (false, true, 1) gives
    // "0.0%".
    if (percent)
        return QStringLiteral("0") + (decimals > 0 ? u'.' + QString(decimals, u'0') : QString()) +
               u'%';
    // Currency adds a negative section with its own sign text; with two places this is the same
    // pattern as the named currency format.
    if (currency)
        return "\"¥\"" + body + ";\"¥-\"" + body;
    return body;
}

} // namespace zk::sql
