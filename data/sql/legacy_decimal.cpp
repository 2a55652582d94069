/*
 * Implements the Decimal digit-string number. Parse and FromDouble build a value, Round cuts it to
 * a number of places, and IntegerDigits, DigitAfterPoint and Text read it back. Parse and Round
 * end in Normalise, so the digits never start or end with '0'. Zero is empty digits with point 0
 * and no sign, which IsZero and the readers rely on.
 */
#include "data/sql/legacy_decimal.h"

#include <cmath>

namespace zk::sql {

namespace {

// Strips leading zeros and lowers point by one for each, so the value stays the same: "025" with
// point 1 (0.25) becomes "25" with point 0. Trailing zeros change nothing and are cut.
void Normalise(Decimal& d)
{
    qsizetype lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == u'0')
        ++lead;
    d.digits.remove(0, lead);
    d.point -= static_cast<int>(lead);
    while (!d.digits.isEmpty() && d.digits.back() == u'0')
        d.digits.chop(1);
    if (d.digits.isEmpty()) {
        d.point = 0;
        d.negative = false;
    }
}

} // namespace

std::optional<Decimal> Decimal::Parse(QStringView text)
{
    text = text.trimmed();
    Decimal d;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        d.negative = text[i++] == u'-';
    // before counts the digits ahead of the point and becomes point, so "12.5" gives digits "125"
    // with point 2.
    int before = 0;
    bool seenPoint = false;
    bool any = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            d.digits += c;
            any = true;
            if (!seenPoint)
                ++before;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!any)
        return std::nullopt;
    // An exponent shifts the point, so "1e3" gives digits "1" with point 4. The exponent must run
    // to the end of the text and lie within ±400.
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        bool ok = false;
        const int exponent = text.mid(i + 1).toInt(&ok);
        if (!ok || exponent > 400 || exponent < -400)
            return std::nullopt;
        before += exponent;
        i = text.size();
    }
    if (i != text.size())
        return std::nullopt;
    d.point = before;
    Normalise(d);
    return d;
}

Decimal Decimal::FromDouble(double value)
{
    if (!std::isfinite(value))
        return {};
    return *Parse(QString::number(value, 'g', 15));
}

void Decimal::Round(int decimals, Rounding rounding)
{
    // keep is the number of digits that survive: 2.345 (digits "2345", point 1) rounded to 2
    // places keeps 3. Below zero, every digit lies under half a unit of the last kept place, so
    // the value becomes zero.
    const int keep = point + decimals;
    if (keep >= digits.size())
        return;
    if (keep < 0) {
        digits.clear();
        Normalise(*this);
        return;
    }
    bool up = false;
    if (rounding != Rounding::TowardZero) {
        const QChar first = digits[keep];
        const bool beyondHalf = first > u'5' || (first == u'5' && keep + 1 < digits.size());
        // An exact half rounds up under HalfAwayFromZero, and under HalfEven only when the last
        // kept digit is odd. So 2.345 gives 2.35 and 2.34 respectively.
        const bool half = first == u'5' && keep + 1 == digits.size();
        const bool odd = keep > 0 && (digits[keep - 1].unicode() - '0') % 2 == 1;
        up = beyondHalf || (half && (rounding == Rounding::HalfAwayFromZero || odd));
    }
    digits.truncate(keep);
    if (up) {
        // The carry runs through trailing nines, and a leading 1 is added when they all turn to
        // zero. 9.96 to one place gives "100" with point 2, which Normalise makes 10.
        int k = keep - 1;
        while (k >= 0 && digits[k] == u'9') {
            digits[k] = u'0';
            --k;
        }
        if (k < 0) {
            digits.prepend(u'1');
            ++point;
        } else {
            digits[k] = QChar(digits[k].unicode() + 1);
        }
    }
    Normalise(*this);
}

QString Decimal::IntegerDigits() const
{
    if (point <= 0 || digits.isEmpty())
        return {};
    return digits.left(point).leftJustified(point, u'0');
}

QChar Decimal::DigitAfterPoint(int k) const
{
    const int index = point + k;
    return index >= 0 && index < digits.size() ? digits[index] : QChar(u'0');
}

QString Decimal::Text() const
{
    if (digits.isEmpty())
        return QStringLiteral("0");
    QString s = IntegerDigits();
    if (s.isEmpty())
        s = QStringLiteral("0");
    const int after = static_cast<int>(digits.size()) - point;
    if (after > 0) {
        s += u'.';
        for (int k = 0; k < after; ++k)
            s += DigitAfterPoint(k);
    }
    return negative ? u'-' + s : s;
}

double Decimal::ToDouble() const
{
    return Text().toDouble();
}

} // namespace zk::sql
