// Conversion and number functions of Jet and T-SQL for SQLite.
#include "data/backends/sqlite/sqlite_function_values.h"
#include "data/sql/legacy_decimal.h"

#include <cmath>
#include <limits>
#include <random>

namespace zk::sqlite_functions {

namespace {

using sql::Decimal;

// The argument as a decimal: numbers as they are (doubles with 15 digits), texts when they are
// numbers, True and False as the legacy engines read them.
std::optional<Decimal> DecimalArg(sqlite3_value* v)
{
    // Integers go through their decimal text, so every 64-bit value stays exact; a blob or a text
    // falls to the default branch, where the trimmed text is read and Parse decides whether it is
    // a number.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return Decimal::Parse(QString::number(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return Decimal::FromDouble(sqlite3_value_double(v));
    case SQLITE_NULL:
        return std::nullopt;
    default: {
        const QString text = ValueText(v).trimmed();
        if (text.compare(u"true", Qt::CaseInsensitive) == 0)
            return Decimal::Parse(u"-1");
        if (text.compare(u"false", Qt::CaseInsensitive) == 0)
            return Decimal::Parse(u"0");
        return Decimal::Parse(text);
    }
    }
}

// The argument of a conversion; an error for a value that is no number.
std::optional<Decimal> ConvertedArg(sqlite3_context* ctx, sqlite3_value* v, const char* fn)
{
    // NULL also yields no decimal here, so each caller tests for NULL first and returns NULL
    // instead of this error.
    auto d = DecimalArg(v);
    if (!d)
        ResultError(ctx,
                    QStringLiteral("%1：'%2' 不是数字").arg(QLatin1StringView(fn), ValueText(v)));
    return d;
}

// A value whose text reads as a 64-bit integer is returned as an integer; a fraction, or a whole
// value past the 64-bit range, is returned as a double.
void ResultDecimal(sqlite3_context* ctx, const Decimal& d)
{
    bool ok = false;
    const qint64 whole = d.Text().toLongLong(&ok);
    if (ok)
        return sqlite3_result_int64(ctx, whole);
    sqlite3_result_double(ctx, d.ToDouble());
}

// CInt, CLng, CByte: rounded half to even, then checked against the type's range.
template <qint64 Low, qint64 High> void WholeFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    // The name in the error message is picked from High: 255 gives CByte, 32767 gives CInt, any
    // other bound gives CLng.
    auto d = ConvertedArg(ctx, argv[0], High == 255 ? "CByte" : High == 32767 ? "CInt" : "CLng");
    if (!d)
        return;
    // Rounding comes before the range check, so CInt(2.5) is 2, CInt(3.5) is 4, and CInt(32767.5)
    // rounds to 32768 and fails.
    d->Round(0, Decimal::Rounding::HalfEven);
    bool ok = false;
    const qint64 v = d->Text().toLongLong(&ok);
    // A rounded value too long for 64 bits fails toLongLong and is reported the same way as one
    // outside Low..High.
    if (!ok || v < Low || v > High)
        return ResultError(ctx, QStringLiteral("溢出：%1 超出取值范围").arg(ValueText(argv[0])));
    sqlite3_result_int64(ctx, v);
}

void CBoolFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    const auto d = ConvertedArg(ctx, argv[0], "CBool");
    if (d)
        sqlite3_result_int(ctx, d->IsZero() ? 0 : 1);
}

void CCurFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    auto d = ConvertedArg(ctx, argv[0], "CCur");
    if (!d)
        return;
    // Four places, half to even: 1.23455 becomes 1.2346 and 1.23445 becomes 1.2344; the result is
    // an integer when no fraction is left.
    d->Round(4, Decimal::Rounding::HalfEven);
    ResultDecimal(ctx, *d);
}

void CDecFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    if (const auto d = ConvertedArg(ctx, argv[0], "CDec"))
        ResultDecimal(ctx, *d);
}

void CDblFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    if (const auto d = ConvertedArg(ctx, argv[0], "CDbl"))
        sqlite3_result_double(ctx, d->ToDouble());
}

// CSng: a single-precision number, shown with its 7 digits.
void CSngFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    auto d = ConvertedArg(ctx, argv[0], "CSng");
    if (!d)
        return;
    const double v = d->ToDouble();
    // The double is written with 7 significant digits and read back, so 1/3 gives 0.3333333; the
    // value never passes through a float.
    sqlite3_result_double(ctx, QString::number(v, 'g', 7).toDouble());
}

// Int rounds down, Fix toward zero.
template <bool Down> void IntFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    auto d = ConvertedArg(ctx, argv[0], Down ? "Int" : "Fix");
    if (!d)
        return;
    // Whether digits stand after the decimal point, taken before rounding removes them.
    const bool hasFraction = d->point < static_cast<int>(d->digits.size());
    d->Round(0, Decimal::Rounding::TowardZero);
    // The sign comes from a fresh parse of the argument, not from the rounded d, so Int(-0.5) goes
    // from 0 to 0 - 1 = -1 and Int(-2.5) gives -3, while Fix(-2.5) stays -2.
    if (Down && hasFraction && DecimalArg(argv[0])->negative) {
        const double v = d->ToDouble() - 1;
        // Below 9e15 the double holds every integer exactly and is returned as an integer; larger
        // values stay doubles.
        if (std::fabs(v) < 9e15)
            return sqlite3_result_int64(ctx, static_cast<qint64>(v));
        return sqlite3_result_double(ctx, v);
    }
    ResultDecimal(ctx, *d);
}

void IsNumericFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_int(ctx, 0);
    if (IsNumber(argv[0]))
        return sqlite3_result_int(ctx, 1);
    // Texts go straight to Decimal::Parse, without the True/False reading of DecimalArg, and a
    // blank text is not numeric.
    const QString text = ValueText(argv[0]).trimmed();
    sqlite3_result_int(ctx, !text.isEmpty() && Decimal::Parse(text) ? 1 : 0);
}

void SgnFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    if (const auto d = ConvertedArg(ctx, argv[0], "Sgn"))
        sqlite3_result_int(ctx, d->IsZero() ? 0 : d->negative ? -1 : 1);
}

// Round(x[, places]) of Jet rounds half to even; ROUND(x, places, 1) of T-SQL cuts.
void RoundFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    auto d = ConvertedArg(ctx, argv[0], "Round");
    if (!d)
        return;
    // places and the cut flag default to 0: Round(2.5) is 2, Round(3.5) is 4, and Round(2.567, 2,
    // 1) cuts to 2.56.
    const int places = argc >= 2 ? sqlite3_value_int(argv[1]) : 0;
    const bool cut = argc == 3 && sqlite3_value_int(argv[2]) != 0;
    d->Round(places, cut ? Decimal::Rounding::TowardZero : Decimal::Rounding::HalfEven);
    // An integer argument, or rounding to no decimal places, gives an integer when it fits;
    // anything else is a double.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER || places <= 0)
        return ResultDecimal(ctx, *d);
    sqlite3_result_double(ctx, d->ToDouble());
}

void RndFn(sqlite3_context* ctx, int, sqlite3_value**)
{
    // One generator per thread, seeded once from random_device; the distribution gives values in
    // [0, 1).
    thread_local std::mt19937_64 generator{std::random_device{}()};
    sqlite3_result_double(ctx, std::uniform_real_distribution<double>(0, 1)(generator));
}

// Hex and Oct of the rounded number; a negative one as its 16-bit (Integer) or 32-bit (Long)
// two's complement, as VBA writes it.
template <int Base> void RadixFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    auto d = ConvertedArg(ctx, argv[0], Base == 16 ? "Hex" : "Oct");
    if (!d)
        return;
    d->Round(0, Decimal::Rounding::HalfEven);
    bool ok = false;
    qint64 v = d->Text().toLongLong(&ok);
    // The accepted range runs from the 32-bit minimum up to 0xFFFFFFFF, so unsigned 32-bit values
    // print as they are.
    if (!ok || v < std::numeric_limits<qint32>::min() || v > 0xFFFFFFFFLL)
        return ResultError(ctx, QStringLiteral("溢出：%1 超出取值范围").arg(ValueText(argv[0])));
    if (v < 0)
        v += v >= -0x8000 ? 0x10000 : 0x100000000LL;
    ResultText(ctx, QString::number(v, Base).toUpper());
}

// Each name and argument count is its own entry, so zk_round appears once per accepted arity;
// zk_rnd alone has false in the third field.
constexpr FunctionDef kFunctions[] = {
    {"CBool", 1, true, CBoolFn},
    {"CByte", 1, true, WholeFn<0, 255>},
    {"CInt", 1, true, WholeFn<-32768, 32767>},
    {"CLng", 1, true,
     WholeFn<std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()>},
    {"CCur", 1, true, CCurFn},
    {"CDec", 1, true, CDecFn},
    {"CDbl", 1, true, CDblFn},
    {"CSng", 1, true, CSngFn},
    {"Int", 1, true, IntFn<true>},
    {"Fix", 1, true, IntFn<false>},
    {"IsNumeric", 1, true, IsNumericFn},
    {"Sgn", 1, true, SgnFn},
    {"zk_round", 1, true, RoundFn},
    {"zk_round", 2, true, RoundFn},
    {"zk_round", 3, true, RoundFn},
    {"zk_rnd", 0, false, RndFn},
    {"Hex", 1, true, RadixFn<16>},
    {"Oct", 1, true, RadixFn<8>},
};

} // namespace

std::span<const FunctionDef> NumberFunctions()
{
    return kFunctions;
}

} // namespace zk::sqlite_functions
