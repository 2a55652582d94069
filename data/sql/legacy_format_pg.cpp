// Format for PostgreSQL: the parsed pattern as PostgreSQL's to_char pieces and the compat
// schema's helpers (zk_ts, zk_num, zk_format_sci, zk_general_date), joined with ||, so that
// NULL stays NULL. Names of days and months come from arrays of the same texts the SQLite
// side uses.
#include "data/sql/legacy_format.h"

namespace zk::sql {

namespace {

using T = FormatTokenType;

// Quotes text as a PostgreSQL string literal by doubling each single quote, so O'Brien becomes
// 'O''Brien'. Every text spliced into the generated SQL passes through here, including to_char
// templates and refusal messages.
QString SqlText(QString text)
{
    text.replace(u'\'', QStringLiteral("''"));
    return u'\'' + text + u'\'';
}

// A literal inside a to_char template.
QString TemplateLiteral(QString text)
{
    // Backslashes are escaped before double quotes; in the other order, the backslash added for a
    // quote would itself be doubled. Inside a quoted to_char literal a backslash escapes the next
    // character, so a"b becomes "a\"b".
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'"', QStringLiteral("\\\""));
    return u'"' + text + u'"';
}

// Wraps a message in a zk_refuse call, which stands in place of an expression for patterns that
// have no PostgreSQL form.
QString Refuse(const QString& message)
{
    return "zk_refuse(" + SqlText(message) + u')';
}

// Joins to_char templates and expressions into one concatenation.
class Pieces {
public:
    // value is the SQL expression that each flushed template is applied to with to_char.
    explicit Pieces(QString value)
        : value_(std::move(value))
    {
    }
    void Template(const QString& part) { template_ += part; }
    // Pending template text is flushed first, so the pieces keep the order in which the tokens
    // were written.
    void Expression(const QString& sql)
    {
        Flush();
        parts_ << sql;
    }
    // An empty section yields the empty text '' rather than empty SQL. One piece needs no
    // parentheses. Several pieces are parenthesized so the caller can splice the result into a
    // larger expression.
    QString Sql()
    {
        Flush();
        if (parts_.isEmpty())
            return QStringLiteral("''");
        return parts_.size() == 1 ? parts_.front() : u'(' + parts_.join(u" || ") + u')';
    }

private:
    // Consecutive template parts become a single to_char call: FMDD, then "/", then FMMM gives
    // to_char(ts, 'FMDD"/"FMMM').
    void Flush()
    {
        if (!template_.isEmpty())
            parts_ << "to_char(" + value_ + ", " + SqlText(template_) + u')';
        template_.clear();
    }
    QString value_;
    QString template_;
    QStringList parts_;
};

QString DatePieces(const std::vector<FormatToken>& tokens, const QString& ts)
{
    // The clock is chosen for the whole section before any token is emitted, so an hour written
    // before its marker still counts as twelve-hour. "h:nn AM/PM" uses FMHH12, while "h:nn" uses
    // FMHH24.
    bool twelve = false;
    for (const FormatToken& t : tokens)
        twelve = twelve || t.type == T::AmPm || t.type == T::AmPmLocal;
    Pieces p(ts);
    for (const FormatToken& t : tokens) {
        switch (t.type) {
        case T::Day:
            p.Template(QStringLiteral("FMDD"));
            break;
        case T::Day2:
            p.Template(QStringLiteral("DD"));
            break;
        case T::DayShortName:
            // extract(dow) runs from 0 for Sunday to 6 for Saturday, while PostgreSQL arrays start
            // at 1; hence the + 1.
            p.Expression(
                "(ARRAY['周日','周一','周二','周三','周四','周五','周六'])[extract(dow FROM " + ts +
                ")::integer + 1]");
            break;
        case T::DayLongName:
            p.Expression("(ARRAY['星期日','星期一','星期二','星期三','星期四','星期五','星期六'])["
                         "extract(dow FROM " +
                         ts + ")::integer + 1]");
            break;
        case T::ShortDate:
            p.Template(QStringLiteral("YYYY/FMMM/FMDD"));
            break;
        case T::LongDate:
            p.Template(QStringLiteral("YYYY\"年\"FMMM\"月\"FMDD\"日\""));
            break;
        case T::WeekdayNumber:
            // to_char's D numbers the days from Sunday as 1 to Saturday as 7.
            p.Template(QStringLiteral("D"));
            break;
        case T::WeekOfYear:
            p.Expression("CAST(zk_compat.datepart('ww', " + ts + ") AS text)");
            break;
        case T::Month:
            p.Template(QStringLiteral("FMMM"));
            break;
        case T::Month2:
            p.Template(QStringLiteral("MM"));
            break;
        case T::MonthShortName:
            p.Template(QStringLiteral("FMMM\"月\""));
            break;
        case T::MonthLongName:
            p.Expression("(ARRAY['一月','二月','三月','四月','五月','六月','七月','八月','九月','十"
                         "月','十一月','十二月'])[extract(month FROM " +
                         ts + ")::integer]");
            break;
        case T::Quarter:
            p.Template(QStringLiteral("Q"));
            break;
        case T::DayOfYear:
            p.Template(QStringLiteral("FMDDD"));
            break;
        case T::Year2:
            p.Template(QStringLiteral("YY"));
            break;
        case T::Year4:
            p.Template(QStringLiteral("FMYYYY"));
            break;
        case T::Hour:
            p.Template(twelve ? QStringLiteral("FMHH12") : QStringLiteral("FMHH24"));
            break;
        case T::Hour2:
            p.Template(twelve ? QStringLiteral("HH12") : QStringLiteral("HH24"));
            break;
        case T::Minute:
            p.Template(QStringLiteral("FMMI"));
            break;
        case T::Minute2:
            p.Template(QStringLiteral("MI"));
            break;
        case T::Second:
            p.Template(QStringLiteral("FMSS"));
            break;
        case T::Second2:
            p.Template(QStringLiteral("SS"));
            break;
        case T::AmPm: {
            // The marker text is split at its slash. "AM/PM" gives 'AM' before noon and 'PM' from
            // hour 12 on; "a/p" gives 'a' and 'p'.
            const qsizetype slash = t.text.indexOf(u'/');
            p.Expression("CASE WHEN extract(hour FROM " + ts + ") < 12 THEN " +
                         SqlText(t.text.left(slash)) + " ELSE " + SqlText(t.text.mid(slash + 1)) +
                         " END");
            break;
        }
        case T::AmPmLocal:
            p.Expression("CASE WHEN extract(hour FROM " + ts +
                         ") < 12 THEN '上午' ELSE '下午' END");
            break;
        case T::GeneralDate:
            p.Expression("zk_compat.zk_general_date(" + ts + u')');
            break;
        default:
            // Literal tokens, and any token type without a case here, are quoted so that to_char
            // prints them as written instead of reading them as template fields.
            p.Template(TemplateLiteral(t.text));
            break;
        }
    }
    return p.Sql();
}

// One number section as to_char of the section's value (`number`, a numeric expression).
QString NumberSection(const std::vector<FormatToken>& tokens, const QString& number)
{
    // Only the first decimal point before any exponent, and the first exponent, mark where the
    // integer and fraction parts end.
    qsizetype point = -1;
    qsizetype exponent = -1;
    bool percent = false;
    bool anyDigit = false;
    for (qsizetype k = 0; k < static_cast<qsizetype>(tokens.size()); ++k) {
        const T t = tokens[k].type;
        if (t == T::DecimalPoint && point < 0 && exponent < 0)
            point = k;
        else if (t == T::Exponent && exponent < 0)
            exponent = k;
        else if (t == T::Percent)
            percent = true;
        anyDigit = anyDigit || t == T::Zero || t == T::Digit;
    }
    // A section without 0 or # placeholders prints no number at all, such as a zero section "零" or
    // "-", so it becomes a constant text.
    if (!anyDigit) {
        QString text;
        for (const FormatToken& t : tokens)
            text += t.type == T::Percent ? QStringLiteral("%") : t.text;
        return SqlText(text);
    }
    const qsizetype n = static_cast<qsizetype>(tokens.size());
    // intEnd is where the integer part stops: at the decimal point, else at the exponent, else at
    // the end. firstPlace and lastPlace bound the placeholders inside it and stay -1 when there
    // are none, as in ".00".
    const qsizetype intEnd = point >= 0 ? point : (exponent >= 0 ? exponent : n);
    qsizetype firstPlace = -1;
    qsizetype lastPlace = -1;
    for (qsizetype k = 0; k < intEnd; ++k) {
        if (tokens[k].type == T::Zero || tokens[k].type == T::Digit) {
            if (firstPlace < 0)
                firstPlace = k;
            lastPlace = k;
        }
    }
    QString value = number;
    // A % anywhere scales the value by 100, so 0.125 with "0.0%" shows 12.5%.
    if (percent)
        value = u'(' + value + " * 100)";
    // Commas between placeholders group; after the last one each divides by 1000.
    bool grouping = false;
    int scale = 0;
    // In "#,##0" the comma sits between the first and last placeholders and turns on grouping. In
    // "0,," both commas follow the last placeholder, so scale is 2 and 1234567 shows as 1. Commas
    // before the first placeholder do neither.
    for (qsizetype k = 0; k < intEnd; ++k) {
        if (tokens[k].type != T::Thousands)
            continue;
        if (firstPlace >= 0 && k > firstPlace && k < lastPlace)
            grouping = true;
        else if (lastPlace >= 0 && k > lastPlace)
            ++scale;
    }
    for (int k = 0; k < scale; ++k)
        value = u'(' + value + " / 1000)";

    // Scientific patterns go to zk_format_sci with the counts of integer places, fraction places
    // and exponent zeros, plus the sign text; for "0.00E+00" these are 1, 2, 2 and 'E+'. Literals
    // before the first integer placeholder are prepended; the other literals and % are appended.
    if (exponent >= 0) {
        int decimals = 0;
        int exponentZeros = 0;
        int intPlaces = 0;
        QString prefix;
        QString suffix;
        for (qsizetype k = 0; k < n; ++k) {
            const T t = tokens[k].type;
            const bool digit = t == T::Zero || t == T::Digit;
            if (digit && k < intEnd)
                ++intPlaces;
            else if (digit && k > exponent)
                exponentZeros += t == T::Zero ? 1 : 0;
            else if (digit)
                ++decimals;
            else if (t == T::Literal && k < firstPlace)
                prefix += tokens[k].text;
            else if (t == T::Literal || t == T::Percent)
                suffix += t == T::Percent ? QStringLiteral("%") : tokens[k].text;
        }
        QString sql = "zk_compat.zk_format_sci(" + value + ", " + QString::number(intPlaces) +
                      ", " + QString::number(decimals) + ", " + QString::number(exponentZeros) +
                      ", " + SqlText(tokens[exponent].text) + u')';
        if (!prefix.isEmpty())
            sql = SqlText(prefix) + " || " + sql;
        if (!suffix.isEmpty())
            sql += " || " + SqlText(suffix);
        return u'(' + sql + u')';
    }

    // The integer places: grouped by three, or filled with literals between them as written.
    QString places = QStringLiteral("999999999999999");
    // places starts with fifteen 9s so that digits beyond the written placeholders still show,
    // with FM suppressing the unused ones. The written placeholders follow as 0 or 9, so "00" pads
    // 7 to 07.
    for (qsizetype k = firstPlace; k >= 0 && k <= lastPlace; ++k) {
        const T t = tokens[k].type;
        if (t == T::Zero || t == T::Digit)
            places += t == T::Zero ? u'0' : u'9';
        else if (t != T::Thousands && grouping)
            return Refuse(QStringLiteral("Format：千位分隔的数字格式中不能夹带文字"));
        else if (t != T::Thousands)
            places += TemplateLiteral(tokens[k].text);
    }
    // A comma is inserted every three characters, counted from the right of places; "#,##0" ends
    // in 9,990. This counting is why a literal between grouped placeholders is refused: its quoted
    // characters would be counted as digits.
    if (grouping) {
        QString grouped;
        for (qsizetype k = 0; k < places.size(); ++k) {
            if (k > 0 && (places.size() - k) % 3 == 0)
                grouped += u',';
            grouped += places[k];
        }
        places = grouped;
    }
    // FM drops to_char's padding and sign column. The minus sign comes instead from the section
    // choice in PostgresFormatSql, which passes abs(v) to negative sections.
    QString tmpl = QStringLiteral("FM");
    for (qsizetype k = 0; k < n; ++k) {
        const T t = tokens[k].type;
        // The whole integer part built above replaces the tokens from firstPlace to lastPlace,
        // including any literals between them.
        if (k == firstPlace) {
            tmpl += places;
            k = lastPlace;
            continue;
        }
        // A pattern such as ".00" has no integer placeholder, so fifteen 9s are put before the
        // point to give to_char room for the integer digits.
        if (k == point && firstPlace < 0)
            tmpl += QStringLiteral("999999999999999"); // ".00" still shows the whole number
        switch (t) {
        case T::Zero:
            tmpl += u'0';
            break;
        case T::Digit:
            tmpl += u'9';
            break;
        case T::DecimalPoint:
            // Only the point found above becomes to_char's decimal point; any later one is
            // dropped. Commas were already turned into grouping or scaling, so none are emitted.
            if (k == point)
                tmpl += u'.';
            break;
        case T::Thousands:
            break;
        case T::Percent:
            tmpl += TemplateLiteral(QStringLiteral("%"));
            break;
        default:
            tmpl += TemplateLiteral(tokens[k].text);
            break;
        }
    }
    // For "0.00%", value is (v * 100) and the template is FM, fifteen 9s, then 0.00"%".
    return "to_char(" + value + ", " + SqlText(tmpl) + u')';
}

QString TextPattern(const std::vector<FormatToken>& tokens, const QString& text)
{
    // Each @ counts as a required place and each & as an optional one. Each < or > wraps lower or
    // upper around the text in the order written.
    int chars = 0;
    int optional = 0;
    QString value = text;
    for (const FormatToken& t : tokens) {
        switch (t.type) {
        case T::Lower:
            value = "lower(" + value + u')';
            break;
        case T::Upper:
            value = "upper(" + value + u')';
            break;
        case T::TextChar:
            ++chars;
            break;
        case T::TextOptional:
            ++optional;
            break;
        default:
            return Refuse(QStringLiteral("Format：文本格式在 PostgreSQL 上只支持 @、&、< 和 >"));
        }
    }
    // Any token other than @, &, < and >, or a mix of @ and &, is refused.
    if (chars > 0 && optional > 0)
        return Refuse(QStringLiteral("Format：文本格式在 PostgreSQL 上只支持 @、&、< 和 >"));
    // lpad right-aligns the text in as many places as there are @, so "@@@@@" pads 'ab' with three
    // leading spaces. greatest keeps longer text whole, because lpad cuts text longer than its
    // target length. With only & the text is returned unchanged.
    if (chars > 0)
        return "lpad(" + value + ", greatest(" + QString::number(chars) + ", length(" + value +
               ")))";
    return value;
}

} // namespace

// Date and Text kinds read only the first section, so they expect at least one.
QString PostgresFormatSql(const FormatPattern& p, const QString& valueSql)
{
    const QString text = "CAST(" + valueSql + " AS text)";
    switch (p.kind) {
    case FormatKind::General:
        return text;
    case FormatKind::GeneralNumber:
        // trim_scale drops trailing fraction zeros, so 2.50 shows as 2.5. Where zk_num yields
        // NULL, COALESCE falls back to the value as text.
        return "COALESCE(CAST(trim_scale(zk_compat.zk_num(" + valueSql + ")) AS text), " + text +
               u')';
    case FormatKind::GeneralDate:
        return "COALESCE(zk_compat.zk_general_date(zk_compat.zk_ts(" + valueSql + ")), " + text +
               u')';
    case FormatKind::Date:
        // A value that zk_ts does not turn into a timestamp keeps its text, in the same way.
        return "COALESCE(" + DatePieces(p.sections.front(), "zk_compat.zk_ts(" + valueSql + u')') +
               ", " + text + u')';
    case FormatKind::Text:
        return TextPattern(p.sections.front(), text);
    case FormatKind::Number:
        break;
    }
    const QString v = "zk_compat.zk_num(" + valueSql + u')';
    const auto& s = p.sections;
    const QString positive = NumberSection(s[0], v);
    // Without a negative section, the positive section formats the absolute value behind a '-'.
    // With one, that section gets the absolute value and supplies any sign itself, so "0;(0)"
    // shows -5 as (5).
    const QString negative = s.size() >= 2 ? NumberSection(s[1], "abs(" + v + u')')
                                           : "'-' || " + NumberSection(s[0], "abs(" + v + u')');
    // A missing zero section reuses the positive one; a missing null section leaves the result
    // NULL.
    const QString zero = s.size() >= 3 ? NumberSection(s[2], v) : positive;
    const QString null = s.size() >= 4 ? NumberSection(s[3], v) : QStringLiteral("NULL");
    // The branch order matters. A NULL input takes the null section before any conversion, a value
    // that zk_num leaves NULL keeps its text, and only then is the sign tested.
    return "CASE WHEN " + valueSql + " IS NULL THEN " + null + " WHEN " + v + " IS NULL THEN " +
           text + " WHEN " + v + " < 0 THEN " + negative + " WHEN " + v + " = 0 THEN " + zero +
           " ELSE " + positive + " END";
}

} // namespace zk::sql
