// Text functions of Jet and T-SQL for SQLite.
#include "data/backends/sqlite/legacy_collation.h"
#include "data/backends/sqlite/sqlite_function_values.h"
#include "data/sql/legacy_decimal.h"
#include "data/sql/legacy_format.h"
#include "util/codec.h"

#include <QRegularExpression>

#include <cmath>

namespace zk::sqlite_functions {

namespace {

constexpr qint64 kLongestText = 100'000'000; // Space, String, Replicate: more is a mistake

std::optional<qint64> CountArg(sqlite3_context* ctx, sqlite3_value* v, const char* fn)
{
    const auto n = NumberArg(v);
    // A value that is no number, NaN or infinity, a negative count, or one over kLongestText is an
    // error; a fraction is cut, so Space(2.9) gives two blanks.
    if (!n || !std::isfinite(n->value) || n->value < 0 || n->value > kLongestText) {
        ResultError(ctx,
                    QStringLiteral("%1：长度 '%2' 无效").arg(QLatin1StringView(fn), ValueText(v)));
        return std::nullopt;
    }
    return static_cast<qint64>(n->value);
}

// The GBK code of one character as the code page 936 programs saw it: one byte for ASCII,
// two bytes for the rest (none for a character GBK lacks).
std::optional<int> GbkCode(const QString& ch)
{
    const QByteArray bytes = ToGb18030(ch);
    // A one-byte result is ASCII: the code of "A" is 0x41.
    if (bytes.size() == 1)
        return static_cast<unsigned char>(bytes[0]);
    // Two bytes combine as lead byte high, trail byte low; GB18030's four-byte sequences fall
    // through to nullopt.
    if (bytes.size() == 2)
        return (static_cast<unsigned char>(bytes[0]) << 8) | static_cast<unsigned char>(bytes[1]);
    return std::nullopt;
}

QString FirstCharacter(const QString& s)
{
    // A high surrogate keeps its pair, so a character outside the BMP stays whole; an empty text
    // gives an empty one.
    return s.isEmpty() ? QString() : s.left(s.front().isHighSurrogate() ? 2 : 1);
}

// Jet Asc: the character's code in code page 936, a double-byte code as a negative 16-bit
// number (Asc("中") is -10544, as Chinese Windows gives it).
void AscFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    const QString ch = FirstCharacter(ValueText(argv[0]));
    if (ch.isEmpty())
        return ResultError(ctx, QStringLiteral("Asc 的参数不能是空文本"));
    const auto code = GbkCode(ch);
    // A character without a one- or two-byte code reports its Unicode code point instead.
    if (!code)
        return sqlite3_result_int64(ctx, ch.toUcs4().front());
    // Two-byte codes start at 0x8140, so subtracting 0x10000 always makes them negative: 0xD6D0
    // becomes -10544.
    sqlite3_result_int(ctx, *code < 0x80 ? *code : *code - 0x10000);
}

void AscWFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    const QString s = ValueText(argv[0]);
    if (s.isEmpty())
        return ResultError(ctx, QStringLiteral("AscW 的参数不能是空文本"));
    // The first code point of the whole text, so a surrogate pair counts as one character.
    sqlite3_result_int64(ctx, s.toUcs4().front());
}

// Jet Chr: codes 0-127, or a double-byte code of code page 936 (negative or from 0x8140).
void ChrFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    const auto n = NumberArg(argv[0]);
    // A value that is no number becomes -100000, outside every accepted range, so it ends in the
    // error below.
    const qint64 code = n ? std::llround(n->value) : -100000;
    if (code >= 0 && code < 0x80)
        return ResultText(ctx, QString(QChar(static_cast<char16_t>(code))));
    // Only the low 16 bits are kept, so -10544 and 0xD6D0 both name the code 0xD6D0.
    const qint64 unit = code & 0xFFFF;
    // Codes from 0x80 to 0x813F and anything outside -0x8000..0xFFFF fail; the lead byte is
    // appended first, then the trail byte.
    if (n && code >= -0x8000 && code <= 0xFFFF && unit >= 0x8140) {
        QByteArray bytes;
        bytes.append(static_cast<char>(unit >> 8)).append(static_cast<char>(unit & 0xFF));
        const QString ch = FromGb18030(bytes);
        // Only a decoding to one UTF-16 unit other than the replacement character counts; anything
        // else reaches the error.
        if (ch.size() == 1 && ch != QChar(QChar::ReplacementCharacter))
            return ResultText(ctx, ch);
    }
    ResultError(ctx, QStringLiteral("Chr 的参数无效: %1").arg(ValueText(argv[0])));
}

void ChrWFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    const auto n = NumberArg(argv[0]);
    // llround rounds halves away from zero, so ChrW(65.5) is 66.
    const qint64 code = n ? std::llround(n->value) : -1;
    if (code < -0x8000 || code > 0x10FFFF)
        return ResultError(ctx, QStringLiteral("ChrW 的参数无效: %1").arg(ValueText(argv[0])));
    // Negative codes wrap to 16 bits, so ChrW(-1) is U+FFFF; code points above 0xFFFF come out of
    // fromUcs4 as surrogate pairs.
    const char32_t cp = static_cast<char32_t>(code < 0 ? code & 0xFFFF : code);
    ResultText(ctx, QString::fromUcs4(&cp, 1));
}

// T-SQL CHAR: the characters 0-127; a lone byte of a double-byte character is none.
void CharFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto n = NumberArg(argv[0]);
    // A value that is no number, or one outside 0..127, gives NULL instead of an error; a fraction
    // is cut, so 65.9 gives "A".
    if (!n || n->value < 0 || n->value >= 128)
        return sqlite3_result_null(ctx);
    ResultText(ctx, QString(QChar(static_cast<char16_t>(n->value))));
}

// T-SQL ASCII: the first byte of the first character in code page 936.
void AsciiFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    const QString ch = FirstCharacter(ValueText(argv[0]));
    // An empty text, or a character without a one- or two-byte code, gives NULL.
    if (ch.isEmpty())
        return sqlite3_result_null(ctx);
    const auto code = GbkCode(ch);
    if (!code)
        return sqlite3_result_null(ctx);
    // For a double-byte code only the lead byte is returned.
    sqlite3_result_int(ctx, *code < 0x100 ? *code : *code >> 8);
}

// InStrRev(text, sought[, start]): the last occurrence at or before start (-1: the end),
// ignoring case.
void InStrRevFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QList<uint> s = CodePoints(argv[0]);
    const QString sought = ValueText(argv[1]);
    // The start is truncated to a whole number; without the third argument, -1 stands for the end
    // of the text.
    qint64 start = argc == 3 ? static_cast<qint64>(sqlite3_value_double(argv[2])) : -1;
    if (start == 0 || start < -1)
        return ResultError(ctx, QStringLiteral("InStrRev 的起始位置无效"));
    // A start past the end of the text makes the result 0.
    if (start == -1 || start > s.size())
        start = start == -1 ? s.size() : 0;
    if (start == 0)
        return sqlite3_result_int(ctx, 0);
    const QString head = FromCodePoints(s, 0, start);
    // An empty sought text is found at start itself.
    if (sought.isEmpty())
        return sqlite3_result_int64(ctx, start);
    const qsizetype at = head.lastIndexOf(sought, -1, Qt::CaseInsensitive);
    // lastIndexOf counts UTF-16 units, so the text before the match is counted again in code
    // points: InStrRev("abcabc", "B") finds index 4 and returns 5.
    sqlite3_result_int64(ctx, at < 0 ? 0 : head.left(at).toUcs4().size() + 1);
}

// Replace ignoring case, as both legacy engines compare texts.
void ReplaceFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (AnyNull(3, argv))
        return sqlite3_result_null(ctx);
    QString s = ValueText(argv[0]);
    const QString sought = ValueText(argv[1]);
    // An empty sought text leaves the text as it is; QString::replace would otherwise put the
    // replacement between every two characters.
    if (!sought.isEmpty())
        s.replace(sought, ValueText(argv[2]), Qt::CaseInsensitive);
    ResultText(ctx, s);
}

void SpaceFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    if (const auto n = CountArg(ctx, argv[0], "Space"))
        ResultText(ctx, QString(*n, u' '));
}

// String(n, character or code).
void StringFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (AnyNull(2, argv))
        return sqlite3_result_null(ctx);
    const auto n = CountArg(ctx, argv[0], "String");
    if (!n)
        return;
    QString ch;
    // A number is a character code cut to its low 16 bits, so String(3, 65) gives "AAA"; a text
    // gives its first character, so String(2, "xyz") gives "xx".
    if (IsNumber(argv[1])) {
        const qint64 code = std::llround(sqlite3_value_double(argv[1]));
        ch = QString(QChar(static_cast<char16_t>(code & 0xFFFF)));
    } else {
        ch = FirstCharacter(ValueText(argv[1]));
    }
    if (ch.isEmpty())
        return ResultError(ctx, QStringLiteral("String 的字符参数不能是空文本"));
    ResultText(ctx, ch.repeated(*n));
}

void ReplicateFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (AnyNull(2, argv))
        return sqlite3_result_null(ctx);
    const auto n = NumberArg(argv[1]);
    // A negative or non-numeric count gives NULL, not an error.
    if (!n || n->value < 0)
        return sqlite3_result_null(ctx);
    const QString s = ValueText(argv[0]);
    // The length is checked as a double product before anything is built; a fractional count is
    // cut.
    if (static_cast<double>(s.size()) * n->value > kLongestText)
        return ResultError(ctx, QStringLiteral("REPLICATE 的结果太长"));
    ResultText(ctx, s.repeated(static_cast<qsizetype>(n->value)));
}

void ReverseFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    // Reversing code points instead of UTF-16 units keeps each surrogate pair in its order.
    QList<uint> cps = CodePoints(argv[0]);
    std::reverse(cps.begin(), cps.end());
    ResultText(ctx, FromCodePoints(cps, 0, cps.size()));
}

// StrComp(a, b[, compare]): -1, 0 or 1; compare 0 is binary, else (and by default in Jet's
// SQL) the legacy text order.
void StrCompFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString a = ValueText(argv[0]);
    const QString b = ValueText(argv[1]);
    // Only an explicit 0 in the third argument makes the comparison binary: UTF-16 units, with
    // case.
    const bool binary = argc == 3 && sqlite3_value_int(argv[2]) == 0;
    int r = 0;
    if (binary) {
        r = QString::compare(a, b, Qt::CaseSensitive);
    } else {
        // The legacy order compares UTF-8 text, so both values are converted first.
        const QByteArray x = a.toUtf8();
        const QByteArray y = b.toUtf8();
        r = LegacyTextOrder::Instance()->Compare(std::string_view(x.constData(), x.size()),
                                                 std::string_view(y.constData(), y.size()));
    }
    // Any negative or positive result is narrowed to -1 or 1.
    sqlite3_result_int(ctx, r < 0 ? -1 : r > 0 ? 1 : 0);
}

// StrConv(text, mode): 1 upper, 2 lower, 3 first letters upper, 4 wide, 8 narrow (the case
// and the width may be combined).
void StrConvFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (AnyNull(2, argv))
        return sqlite3_result_null(ctx);
    const int mode = sqlite3_value_int(argv[1]);
    // A negative mode, bits above 8, or wide and narrow together (4 | 8) are refused; mode 0
    // leaves the text unchanged.
    if (mode < 0 || (mode & ~0xF) || (mode & 12) == 12)
        return ResultError(ctx, QStringLiteral("StrConv 的转换方式 %1 不受支持").arg(mode));
    QString s = ValueText(argv[0]);
    switch (mode & 3) {
    case 1:
        s = s.toUpper();
        break;
    case 2:
        s = s.toLower();
        break;
    case 3: {
        // The first character and each one after white space become upper case, the rest lower:
        // "hELLO wORLD" gives "Hello World".
        bool start = true;
        for (QChar& c : s) {
            c = start ? c.toUpper() : c.toLower();
            start = c.isSpace();
        }
        break;
    }
    default:
        break;
    }
    // The width pass runs after the case pass, shifting by 0xFEE0: with mode 5, "a" becomes "A"
    // (0x41) and then 0xFF21, and a blank becomes 0x3000.
    for (QChar& c : s) {
        const char16_t u = c.unicode();
        if ((mode & 4) && u == 0x20)
            c = QChar(0x3000);
        else if ((mode & 4) && u >= 0x21 && u <= 0x7E)
            c = QChar(static_cast<char16_t>(u + 0xFEE0));
        else if ((mode & 8) && u == 0x3000)
            c = QChar(0x20);
        else if ((mode & 8) && u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(static_cast<char16_t>(u - 0xFEE0));
    }
    ResultText(ctx, s);
}

// T-SQL CONCAT_WS(separator, …): NULL values are left out.
void ConcatWsFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // A NULL separator makes the whole result NULL; with no values after it the result is an empty
    // text.
    if (argc < 1 || IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    QStringList parts;
    for (int i = 1; i < argc; ++i) {
        if (!IsNull(argv[i]))
            parts << ValueText(argv[i]);
    }
    // CONCAT_WS('-', 'a', NULL, 'b') gives "a-b".
    ResultText(ctx, parts.join(ValueText(argv[0])));
}

// T-SQL DATALENGTH: the bytes of the text in code page 936.
void DataLengthFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    // A blob counts its own bytes; any other value counts its bytes once encoded as GB18030, so
    // "中a" gives 3.
    if (sqlite3_value_type(argv[0]) == SQLITE_BLOB)
        return sqlite3_result_int(ctx, sqlite3_value_bytes(argv[0]));
    sqlite3_result_int64(ctx, ToGb18030(ValueText(argv[0])).size());
}

// T-SQL PATINDEX(pattern, text): where a LIKE pattern (%, _, [set], [^set]) first matches,
// ignoring case; 0 when it does not.
void PatIndexFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (AnyNull(2, argv))
        return sqlite3_result_null(ctx);
    QString pattern = ValueText(argv[0]);
    // A leading % lets the match start anywhere; without it the regex is anchored at the start, so
    // the result can only be 1 or 0.
    const bool anywhere = pattern.startsWith(u'%');
    while (pattern.startsWith(u'%'))
        pattern.remove(0, 1);
    // A trailing % leaves the end open; without it the match must reach the end of the text.
    const bool open = pattern.endsWith(u'%');
    while (pattern.endsWith(u'%'))
        pattern.chop(1);
    QString regex = anywhere ? QString() : QStringLiteral("^");
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'%') {
            regex += QStringLiteral(".*");
        } else if (c == u'_') {
            regex += u'.';
        } else if (c == u'[') {
            // A [ with no ] after it is taken as a literal bracket.
            const qsizetype close = pattern.indexOf(u']', i + 1);
            if (close < 0) {
                regex += QStringLiteral("\\[");
                continue;
            }
            // The set is copied as written, so a leading ^ negates it and ranges work as in LIKE;
            // backslashes are doubled so that they stay literal.
            QString set = pattern.mid(i + 1, close - i - 1);
            set.replace(u'\\', QStringLiteral("\\\\"));
            regex += u'[' + set + u']';
            i = close;
        } else {
            regex += QRegularExpression::escape(QString(c));
        }
    }
    if (!open)
        regex += u'$';
    // Dot matches newlines too, so _ and % cover every character.
    const QRegularExpression re(regex, QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption |
                                           QRegularExpression::UseUnicodePropertiesOption);
    if (!re.isValid())
        return ResultError(ctx, QStringLiteral("PATINDEX 的模式无效: %1").arg(ValueText(argv[0])));
    const QString s = ValueText(argv[1]);
    const QRegularExpressionMatch m = re.match(s);
    // The match start is a UTF-16 index, turned into a 1-based code-point position:
    // PATINDEX('%b_d%', 'abcde') builds "b.d" and returns 2.
    sqlite3_result_int64(ctx, m.hasMatch() ? s.left(m.capturedStart()).toUcs4().size() + 1 : 0);
}

void QuoteNameFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString s = ValueText(argv[0]);
    // Called with one argument, the name is quoted with square brackets.
    const QString q = argc == 2 ? ValueText(argv[1]) : QStringLiteral("[");
    // A name longer than 128 UTF-16 units gives NULL.
    if (s.size() > 128)
        return sqlite3_result_null(ctx);
    QString open;
    QString close;
    if (q == u"[" || q == u"]") {
        open = QStringLiteral("[");
        close = QStringLiteral("]");
    } else if (q == u"\"" || q == u"'" || q == u"`") {
        open = close = q;
    } else {
        return sqlite3_result_null(ctx);
    }
    // The closing quote inside the name is doubled: QUOTENAME('a]b') gives "[a]]b]".
    ResultText(ctx, open + QString(s).replace(close, close + close) + close);
}

// T-SQL STUFF(text, start, length, inserted).
void StuffFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (AnyNull(3, argv))
        return sqlite3_result_null(ctx);
    const QList<uint> s = CodePoints(argv[0]);
    // start and length are truncated; start counts code points from 1, and a start outside the
    // text or a negative length gives NULL.
    const qint64 start = static_cast<qint64>(sqlite3_value_double(argv[1]));
    const qint64 length = static_cast<qint64>(sqlite3_value_double(argv[2]));
    if (start < 1 || start > s.size() || length < 0)
        return sqlite3_result_null(ctx);
    // STUFF('abcdef', 2, 3, 'XY') keeps "a", inserts "XY", then keeps "ef" from the fifth code
    // point: "aXYef".
    ResultText(ctx, FromCodePoints(s, 0, start - 1) + ValueText(argv[3]) +
                        FromCodePoints(s, start - 1 + length, s.size()));
}

// Str(n): Jet's text of a number, a blank before it when it is not negative. STR(n, length,
// decimals): T-SQL's, right-aligned in length places (10), "*" when it does not fit.
void StrFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const auto n = NumberArg(argv[0]);
    if (!n)
        return ResultError(ctx, QStringLiteral("Str：'%1' 不是数字").arg(ValueText(argv[0])));
    // An integer goes through its decimal text, a double through FromDouble.
    sql::Decimal d = n->isInteger ? *sql::Decimal::Parse(QString::number(n->integer))
                                  : sql::Decimal::FromDouble(n->value);
    if (argc == 1) {
        const QString text = d.Text();
        // Str(5) gives " 5" and Str(-5) gives "-5".
        return ResultText(ctx, d.negative ? text : u' ' + text);
    }
    const int length = sqlite3_value_int(argv[1]);
    // decimals is clamped to 0..16.
    const int decimals = argc == 3 ? std::clamp(sqlite3_value_int(argv[2]), 0, 16) : 0;
    if (length <= 0)
        return sqlite3_result_null(ctx);
    d.Round(decimals);
    QString text = d.Text();
    // The text is padded with zeros to the wanted number of decimals: STR(2, 5, 2) turns "2" into
    // "2.00", then " 2.00".
    if (decimals > 0) {
        const qsizetype point = text.indexOf(u'.');
        const int have = point < 0 ? 0 : static_cast<int>(text.size() - point - 1);
        if (point < 0)
            text += u'.';
        text += QString(decimals - have, u'0');
    }
    // A text longer than length becomes length stars: STR(12345, 3) gives "***".
    if (text.size() > length)
        return ResultText(ctx, QString(length, u'*'));
    // STR(3.14159, 6, 2) rounds to 3.14 and gives "  3.14".
    ResultText(ctx, text.rightJustified(length, u' '));
}

// Format(value[, pattern]) of Jet (data/sql/legacy_format.h). The pattern is read once per
// statement and kept beside it.
void FormatFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const sql::FormatPattern* pattern = nullptr;
    // Used when no pattern argument is given.
    sql::FormatPattern general;
    if (argc == 2) {
        // The pattern parsed for an earlier row of the statement, if SQLite kept it.
        pattern = static_cast<const sql::FormatPattern*>(sqlite3_get_auxdata(ctx, 1));
        if (!pattern) {
            // A NULL pattern is parsed as an empty text.
            auto* parsed = new sql::FormatPattern(
                sql::ParseFormatPattern(IsNull(argv[1]) ? QString() : ValueText(argv[1])));
            sqlite3_set_auxdata(ctx, 1, parsed,
                                [](void* p) { delete static_cast<sql::FormatPattern*>(p); });
            // SQLite may run the destructor during set_auxdata itself, so the pointer is read back
            // instead of using parsed; NULL there means it was dropped, reported as out of memory.
            pattern = static_cast<const sql::FormatPattern*>(sqlite3_get_auxdata(ctx, 1));
            if (!pattern)
                return sqlite3_result_error_nomem(ctx);
        }
    }
    // A NULL value keeps FormatValue's default kind.
    sql::FormatValue value;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        break;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        value.kind = sql::FormatValue::Kind::Number;
        value.text = ValueText(argv[0]);
        // A double goes through Decimal::FromDouble, so its text has that 15-digit decimal form
        // instead of ValueText's.
        if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT)
            value.text = sql::Decimal::FromDouble(sqlite3_value_double(argv[0])).Text();
        break;
    default:
        value.kind = sql::FormatValue::Kind::Text;
        value.text = ValueText(argv[0]);
        break;
    }
    const auto text = sql::FormatLegacyValue(pattern ? *pattern : general, value);
    // When the formatter gives no text, the result is NULL.
    if (!text)
        return sqlite3_result_null(ctx);
    ResultText(ctx, *text);
}

// Each name and argument count is its own entry; concat_ws takes any count (-1).
constexpr FunctionDef kFunctions[] = {
    {"Asc", 1, true, AscFn},
    {"AscW", 1, true, AscWFn},
    {"Chr", 1, true, ChrFn},
    {"ChrW", 1, true, ChrWFn},
    {"zk_char", 1, true, CharFn},
    {"ASCII", 1, true, AsciiFn},
    {"InStrRev", 2, true, InStrRevFn},
    {"InStrRev", 3, true, InStrRevFn},
    {"zk_replace", 3, true, ReplaceFn},
    {"Space", 1, true, SpaceFn},
    {"String", 2, true, StringFn},
    {"Replicate", 2, true, ReplicateFn},
    {"reverse", 1, true, ReverseFn},
    {"StrComp", 2, true, StrCompFn},
    {"StrComp", 3, true, StrCompFn},
    {"StrConv", 2, true, StrConvFn},
    {"concat_ws", -1, true, ConcatWsFn},
    {"DataLength", 1, true, DataLengthFn},
    {"PatIndex", 2, true, PatIndexFn},
    {"QuoteName", 1, true, QuoteNameFn},
    {"QuoteName", 2, true, QuoteNameFn},
    {"Stuff", 4, true, StuffFn},
    {"Str", 1, true, StrFn},
    {"Str", 2, true, StrFn},
    {"Str", 3, true, StrFn},
    {"zk_format", 1, true, FormatFn},
    {"zk_format", 2, true, FormatFn},
};

} // namespace

std::span<const FunctionDef> TextFunctions()
{
    return kFunctions;
}

} // namespace zk::sqlite_functions
