#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace zk::sql {

// A decimal number as the legacy engines' conversions and Format see it: 0.digits × 10^point,
// the digits without leading or trailing zeros (none for zero). Doubles come in with 15
// significant digits, as both legacy engines and PostgreSQL turn them into decimals, so that
// 2.345 rounds as the 2.345 the user wrote.
struct Decimal {
    bool negative = false;
    QString digits;
    int point = 0;

    // [sign] digits [. digits] [e [sign] digits], blanks around allowed.
    static std::optional<Decimal> Parse(QStringView text);
    static Decimal FromDouble(double value);

    bool IsZero() const { return digits.isEmpty(); }

    enum class Rounding { HalfAwayFromZero, HalfEven, TowardZero };
    // Rounds to `decimals` places after the point (a negative count rounds to tens, …).
    void Round(int decimals, Rounding rounding = Rounding::HalfAwayFromZero);

    // The digits before the point ("" for none).
    QString IntegerDigits() const;
    // The k-th digit after the point.
    QChar DigitAfterPoint(int k) const;
    // The plain text without trailing zeros ("12.5", "0.25", "-3").
    QString Text() const;
    double ToDouble() const;
};

} // namespace zk::sql
