// Function calls: the legacy dialects' functions as the targets call them.
//
// SQLite gets most names unchanged (RegisterLegacyFunctions gives it the legacy functions
// under their own names); only syntax SQLite cannot read changes. PostgreSQL gets its own
// functions where they mean the same, the zk_compat schema's otherwise, with text
// arguments cast to text because PostgreSQL, unlike both legacy engines, does not turn
// numbers into text by itself.
#include "data/sql/legacy_dates.h"
#include "data/sql/legacy_functions.h"
#include "data/sql/sql_rewriter.h"
#include "data/sql/sql_types.h"

#include <array>

namespace zk::sql {

namespace {

// T-SQL table hints (FROM t WITH (NOLOCK), FROM t (NOLOCK)); the targets lock differently
// and need none.
bool IsTableHint(QStringView word)
{
    // Matched case-insensitively below, so "nolock" and "NoLock" count as hints too.
    static constexpr std::array<const char*, 15> kHints = {
        "NOLOCK",  "READUNCOMMITTED", "READCOMMITTED", "REPEATABLEREAD", "SERIALIZABLE",
        "ROWLOCK", "PAGLOCK",         "TABLOCK",       "TABLOCKX",       "UPDLOCK",
        "XLOCK",   "HOLDLOCK",        "NOWAIT",        "READPAST",       "NOEXPAND",
    };
    for (const char* h : kHints) {
        if (word.compare(QLatin1StringView(h), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The kind a CAST or CONVERT reports for its result. Guid counts as text, and Binary and any other
// family as Other.
ValueKind KindOf(TypeFamily f)
{
    switch (f) {
    case TypeFamily::Text:
    case TypeFamily::Guid:
        return ValueKind::Text;
    case TypeFamily::DateTime:
    case TypeFamily::Date:
        return ValueKind::Date;
    case TypeFamily::Integer:
    case TypeFamily::Real:
    case TypeFamily::Decimal:
        return ValueKind::Number;
    default:
        return ValueKind::Other;
    }
}

// Wraps the text in single quotes without doubling any quote inside it. Here it only quotes a date
// part name that ParseDatePart accepted.
QString Quoted(const QString& text)
{
    return u'\'' + text + u'\'';
}

} // namespace

// Entered at a function name whose next token is '('. Each path past Deeper() decrements depth_
// before returning. The arguments are copied to out_ one by one, with each argument's span
// recorded, so that RewriteCall can rebuild the call from their translated texts. It returns true
// even when the call is unclosed or failed, and then the copied text stays as written.
bool Rewriter::Call(Expr& e)
{
    if (!Deeper())
        return false;
    // Pending text before the name goes out first, so callStart and nameIdx mark the name itself.
    FlushTrivia();
    const int nameIdx = i_;
    const Word w = Cur().word;
    // CastCall and ConvertCall return false when the shape is not CAST(x AS t) or CONVERT(t, x).
    // The call is then copied like any other function.
    if ((w == Word::FnCast && CastCall(e)) || (w == Word::FnConvert && ConvertCall(e))) {
        --depth_;
        return true;
    }
    // RewriteCall truncates out_ back to this offset and writes the replacement from here.
    const int callStart = out_.size();
    CopyCur();
    // t (NOLOCK) after FROM, JOIN, UPDATE, INTO or in a list of tables.
    const int before = PrevSig(nameIdx);
    const bool table =
        before >= 0 && (KindAt(before) == TokenKind::Comma || WordAt(before) == Word::From ||
                        WordAt(before) == Word::Join || WordAt(before) == Word::Update ||
                        WordAt(before) == Word::Into);
    // Here i_ is at the '(' after the copied name. DropTableHint consumes nothing when it returns
    // false.
    if (table && !IsFunctionWord(w) && DropTableHint()) {
        --depth_;
        return true;
    }
    CopyCur();
    std::vector<CallArg> args;
    args.reserve(4);
    // The arguments are read as a value list, and the enclosing setting is restored after the
    // loop.
    const bool savedList = valueList_;
    valueList_ = true;
    // For an empty list such as GETDATE(), Cur() is already ')' and args stays empty, so n is 0 in
    // RewriteCall.
    while (!AtEnd() && Cur().kind != TokenKind::RParen && !failed_) {
        FlushTrivia();
        CallArg a;
        // start and end bound the argument's already translated text in out_. simple means Run saw
        // exactly one item, e.g. 'abc' but not 'a' + b, and value describes the last item.
        a.start = out_.size();
        const RunInfo r = Run(kStopComma);
        a.end = out_.size();
        a.simple = r.items == 1;
        a.value = r.last;
        args.push_back(a);
        // Anything but a comma ends the list. If that is not ')' either, closed is false and no
        // rewrite happens.
        if (KindAt(i_) != TokenKind::Comma)
            break;
        CopyCur();
    }
    valueList_ = savedList;
    const bool closed = KindAt(i_) == TokenKind::RParen;
    if (closed)
        CopyCur();
    --depth_;
    // Only a complete, unfailed call is rewritten; otherwise the call stays as copied.
    if (closed && !failed_)
        RewriteCall(e, callStart, nameIdx, args);
    return true;
}

// At WITH (hints) or at the '(' of t (hints): drops the hints.
bool Rewriter::DropTableHint()
{
    // Handles two shapes. At WITH, the '(' is the next token, as in t WITH (NOLOCK). Otherwise i_
    // is already at the '(' of t (NOLOCK).
    const int open = WordAt(i_) == Word::With ? Peek(1) : i_;
    if (KindAt(open) != TokenKind::LParen)
        return false;
    const int close = MatchParen(open, end_);
    if (close < 0)
        return false;
    bool any = false;
    // Each significant token inside the parentheses must be a comma or a hint word. (NOLOCK,
    // ROWLOCK) passes, (NOLOCK, x) fails, and () fails through any.
    for (int k = NextSig(open + 1); k < close; k = NextSig(k + 1)) {
        if (KindAt(k) == TokenKind::Comma)
            continue;
        if (KindAt(k) != TokenKind::Word || !IsTableHint(TextAt(k)))
            return false;
        any = true;
    }
    if (!any)
        return false;
    UnflushTrivia();
    // Copying resumes after ')' and reading at the next significant token, so the hint's source
    // text never reaches out_.
    copied_ = toks_[close].pos + toks_[close].len;
    i_ = NextSig(close + 1);
    return true;
}

QString Rewriter::Arg(const CallArg& a) const
{
    // The argument as already written to out_, so nested calls inside it are already rewritten.
    return out_.mid(a.start, a.end - a.start);
}

QString Rewriter::ArgAsText(const CallArg& a) const
{
    const QString text = Arg(a);
    // SQLite gets the text unchanged. PostgreSQL wraps anything but a single text-valued item:
    // LEN(Price) becomes length(CAST(Price AS text)), while LEN('abc') keeps 'abc'.
    if (!pg_ || (a.simple && a.value.kind == ValueKind::Text))
        return text;
    return "CAST(" + text + " AS text)";
}

void Rewriter::ReplaceFrom(int start, const QString& text)
{
    // Works because the call being replaced is the last text in out_.
    out_.truncate(start);
    out_ += text;
}

// The output from start on becomes text, and reading goes on after token close.
void Rewriter::ReplaceCallThrough(int start, int close, const QString& text)
{
    ReplaceFrom(start, text);
    // The source up to and including token close is treated as copied, so the replacement stands
    // for the whole call.
    copied_ = toks_[close].pos + toks_[close].len;
    i_ = NextSig(close + 1);
}

// Calls whose name is not a keyword go through LookupFunction to RewriteFunction, and an unknown
// name stays as written. Each case records the result's kind in e for the caller. A call with an
// argument count a case does not handle is left as written.
void Rewriter::RewriteCall(Expr& e, int callStart, int nameIdx, const std::vector<CallArg>& args)
{
    const Word w = WordAt(nameIdx);
    if (w == Word::Asc) { // Jet's Asc(text), not the keyword
        RewriteFunction(Fn::Asc, e, callStart, nameIdx, args);
        return;
    }
    if (w == Word::None) {
        const Fn fn = LookupFunction(TextAt(nameIdx));
        if (fn != Fn::None)
            RewriteFunction(fn, e, callStart, nameIdx, args);
        return;
    }
    const int n = static_cast<int>(args.size());
    // The arguments' texts, read only by the rewrites that need them.
    auto arg = [&](int k) { return Arg(args[static_cast<size_t>(k)]); };
    auto text = [&](int k) { return ArgAsText(args[k]); };
    auto set = [&](const QString& replacement) { ReplaceFrom(callStart, replacement); };
    // Appends ", " and argument k when it exists. MID(s, 2) becomes substr(CAST(s AS text), 2) on
    // PostgreSQL, and MID(s, 2, 3) adds ", 3".
    auto optional = [&](int k) { return n > k ? ", " + arg(k) : QString(); };
    switch (w) {
    case Word::FnGetdate:
    case Word::FnNow:
        e.kind = ValueKind::Date;
        // LOCALTIMESTAMP(0) gives local time in whole seconds. SQLite keeps the legacy name.
        if (pg_ && n == 0)
            set(QStringLiteral("LOCALTIMESTAMP(0)"));
        return;
    case Word::FnDate:
        e.kind = ValueKind::Date;
        if (pg_ && n == 0)
            set(QStringLiteral("CURRENT_DATE"));
        return;
    case Word::FnTime:
        e.kind = ValueKind::Date;
        if (pg_ && n == 0)
            set(QStringLiteral("LOCALTIME(0)"));
        return;
    case Word::FnCharindex:
        e.kind = ValueKind::Number;
        if (pg_ && (n == 2 || n == 3))
            set("charindex(" + text(0) + ", " + text(1) + optional(2) + u')');
        return;
    case Word::FnInstr:
        e.kind = ValueKind::Number;
        // With three arguments the first is passed uncast and only the other two are cast to text.
        if (pg_ && n == 2)
            set("instr(" + text(0) + ", " + text(1) + u')');
        else if (pg_ && n == 3)
            set("instr(" + arg(0) + ", " + text(1) + ", " + text(2) + u')');
        return;
    case Word::FnIsnull:
        // T-SQL ISNULL(a, b) is COALESCE; Jet IsNull(a) is a test.
        if (n == 2) {
            e.kind = args[0].value.kind;
            set("COALESCE(" + arg(0) + ", " + arg(1) + u')');
        } else if (n == 1) {
            // Jet's one-argument IsNull becomes a parenthesised IS NULL test whose result is a
            // boolean.
            e.kind = ValueKind::Bool;
            set("(" + arg(0) + " IS NULL)");
        }
        return;
    case Word::FnNz:
        if (n == 2) {
            e.kind = args[0].value.kind;
            set("COALESCE(" + arg(0) + ", " + arg(1) + u')');
        } else if (n == 1) {
            // Nz(x) with no default gives ''. On PostgreSQL x is cast to text so that both
            // COALESCE branches are text.
            e.kind = ValueKind::Text;
            set("COALESCE(" + text(0) + ", '')");
        }
        return;
    case Word::FnLen:
        e.kind = ValueKind::Number;
        if (pg_ && n == 1)
            set("length(" + text(0) + u')');
        return;
    case Word::FnLength:
    // Only the result kind is recorded; these names pass to both targets unchanged.
    case Word::FnCount:
    case Word::FnSum:
    case Word::FnAvg:
    case Word::FnYear:
    case Word::FnMonth:
    case Word::FnDay:
        e.kind = ValueKind::Number;
        return;
    case Word::Left:
    case Word::Right: {
        e.kind = ValueKind::Text;
        if (n != 2)
            return;
        // SQLite reads LEFT( and RIGHT( as joins; a quoted name calls the function.
        const QString name = w == Word::Left ? QStringLiteral("left") : QStringLiteral("right");
        set(pg_ ? name + u'(' + text(0) + ", " + arg(1) + u')'
                : u'"' + name + "\"(" + arg(0) + ", " + arg(1) + u')');
        return;
    }
    case Word::FnMid:
        e.kind = ValueKind::Text;
        if (pg_ && (n == 2 || n == 3))
            set("substr(" + text(0) + ", " + arg(1) + optional(2) + u')');
        return;
    case Word::FnSubstring:
        e.kind = ValueKind::Text;
        // Rewritten only when the first argument is a single item.
        if (pg_ && (n == 2 || n == 3) && args[0].simple)
            set("substring(" + text(0) + ", " + arg(1) + optional(2) + u')');
        return;
    case Word::FnUcase:
    case Word::FnLcase:
        e.kind = ValueKind::Text;
        if (pg_ && n == 1)
            set((w == Word::FnUcase ? QStringLiteral("upper(") : QStringLiteral("lower(")) +
                text(0) + u')');
        return;
    case Word::FnUpper:
    case Word::FnLower:
    case Word::FnLtrim:
    case Word::FnRtrim:
    case Word::FnTrim:
        e.kind = ValueKind::Text;
        if (pg_ && n == 1 && args[0].simple)
            set(TextAt(nameIdx).toString() + u'(' + text(0) + u')');
        return;
    case Word::FnReplace:
        // Both legacy engines replace without regard to case (Jet compares as text in SQL,
        // T-SQL under the column's case-insensitive collation).
        e.kind = ValueKind::Text;
        // zk_replace is used on both targets. More than three arguments are refused in the query,
        // and fewer are left as written.
        if (n == 3)
            set("zk_replace(" + text(0) + ", " + text(1) + ", " + text(2) + u')');
        else if (n > 3)
            set(RefusalCall(QStringLiteral("Replace 只支持三个参数（文本、查找内容、替换内容）")));
        return;
    case Word::FnCstr:
        e.kind = ValueKind::Text;
        if (pg_ && n == 1)
            set("CAST(" + arg(0) + " AS text)");
        return;
    case Word::FnVal:
        e.kind = ValueKind::Number;
        if (pg_ && n == 1)
            set("val(" + text(0) + u')');
        return;
    case Word::FnIif:
        if (n == 3) {
            // IIf(c, 'a', 'b') is Text. IIf(c, 1, 'b') mixes kinds and is Other.
            e.kind =
                args[1].value.kind == args[2].value.kind ? args[1].value.kind : ValueKind::Other;
            set("CASE WHEN " + ConditionText(args[0]) + " THEN " + arg(1) + " ELSE " + arg(2) +
                " END");
        }
        return;
    case Word::FnDateadd:
    case Word::FnDatediff:
    case Word::FnDatepart:
        // T-SQL names the interval with a bare word (DATEADD(day, 1, d)), Jet with a text.
        e.kind = w == Word::FnDateadd ? ValueKind::Date : ValueKind::Number;
        // DATEADD(day, 1, d) becomes DATEADD('day', 1, d) in place, keeping the name. Jet's
        // DateAdd('d', 1, d) already has a literal and is not a bare name, so it stays.
        if (n >= 2 && args[0].simple && args[0].value.bareName && ParseDatePart(arg(0)))
            out_.replace(args[0].start, args[0].end - args[0].start, Quoted(arg(0).toLower()));
        return;
    case Word::FnScopeIdentity:
        e.kind = ValueKind::Number;
        if (n == 0)
            set(pg_ ? QStringLiteral("zk_identity()") : QStringLiteral("last_insert_rowid()"));
        return;
    case Word::FnNewid:
        e.kind = ValueKind::Text;
        return;
    default:
        return;
    }
}

// Returns the first token strictly between open and close that has the given kind, and the given
// word unless word is None, at the outer level of parentheses; otherwise -1. In
// CONVERT(decimal(10,2), x) the comma inside decimal(...) is skipped, and the one after it is
// found.
int Rewriter::FindAtDepthZero(int open, int close, TokenKind kind, Word word) const
{
    int depth = 0;
    for (int k = open + 1; k < close; ++k) {
        const TokenKind tk = toks_[k].kind;
        if (tk == TokenKind::LParen)
            ++depth;
        else if (tk == TokenKind::RParen)
            --depth;
        else if (depth == 0 && tk == kind && (word == Word::None || toks_[k].word == word))
            return k;
    }
    return -1;
}

// CAST(x AS type) with the type spelled for the target.
bool Rewriter::CastCall(Expr& e)
{
    // Gives up, consuming nothing, when there is no matching ')', no top-level AS, or no type
    // after AS. The type is the source text from the first type token up to ')', e.g.
    // "varchar(20)".
    const int open = Peek(1);
    const int close = MatchParen(open, end_);
    const int as = close < 0 ? -1 : FindAtDepthZero(open, close, TokenKind::Word, Word::As);
    const int typeFirst = as < 0 ? close : NextSig(as + 1);
    if (as < 0 || typeFirst >= close)
        return false;
    const QStringView typeText =
        src_.mid(toks_[typeFirst].pos, toks_[close].pos - toks_[typeFirst].pos);
    const int callStart = out_.size();
    // Drops CAST and its '('; copying resumes at the value's first token, so out_ from callStart
    // holds only the translated value.
    DropCurKeepTrivia();
    DropCur();
    if (!AtEnd())
        copied_ = Cur().pos;
    Run(kStopAs);
    // The value did not end at the top-level AS. The call is marked failed but reported handled,
    // so Call does not read it again.
    if (i_ != as) {
        failed_ = true;
        return true;
    }
    const QString value = out_.mid(callStart);
    ReplaceCallThrough(callStart, close, CastText(value, typeText, e));
    return true;
}

// T-SQL CONVERT(type, x[, style]) as a CAST, with date styles formatted by zk_convert.
bool Rewriter::ConvertCall(Expr& e)
{
    // The type is the source text before the first top-level comma. Then CONVERT, '(' and the type
    // are skipped by moving copied_ past the comma, and the value runs to the next comma.
    const int open = Peek(1);
    const int close = MatchParen(open, end_);
    const int comma = close < 0 ? -1 : FindAtDepthZero(open, close, TokenKind::Comma, Word::None);
    const int typeFirst = comma < 0 ? close : NextSig(open + 1);
    if (comma < 0 || typeFirst >= comma)
        return false;
    const LegacyType type =
        ParseLegacyType(src_.mid(toks_[typeFirst].pos, toks_[comma].pos - toks_[typeFirst].pos));
    const int callStart = out_.size();
    DropCurKeepTrivia();
    copied_ = toks_[comma].pos + toks_[comma].len;
    i_ = NextSig(comma + 1);
    if (!AtEnd())
        copied_ = Cur().pos;
    Run(kStopComma);
    const QString value = out_.mid(callStart);
    QString style;
    // An optional third argument is the style, translated on its own and kept apart from value.
    if (KindAt(i_) == TokenKind::Comma) {
        DropCur();
        if (!AtEnd())
            copied_ = Cur().pos;
        const int styleStart = out_.size();
        Run(kStopComma);
        style = out_.mid(styleStart);
    }
    // The value or style did not end at the closing ')'.
    if (i_ != close) {
        failed_ = true;
        return true;
    }
    QString text;
    // Only a style with a text type goes through zk_convert, cut to the type's length.
    // CONVERT(varchar(10), d, 120) becomes substr(zk_convert(d, 120), 1, 10) on SQLite. Without a
    // positive length, nothing is cut.
    if (!style.isEmpty() && type.family == TypeFamily::Text) {
        e.kind = ValueKind::Text;
        const QString core = "zk_convert(" + value + ", " + style + u')';
        const int length = type.Length();
        if (length <= 0)
            text = core;
        else if (pg_)
            text = "CAST(" + core + " AS varchar(" + QString::number(length) + "))";
        else
            text = "substr(" + core + ", 1, " + QString::number(length) + u')';
    } else {
        // A style with a non-text type is dropped, and the result is a plain CAST.
        text = CastText(value, type.original, e);
    }
    ReplaceCallThrough(callStart, close, text);
    return true;
}

// PostgreSQL: the type renamed where it lacks the legacy name. SQLite: its CAST only knows
// storage classes, so text lengths become substr (T-SQL cuts to the length), dates go
// through zk_datetime/zk_date (a CAST to a date type would read '2024-05-01' as 2024) and
// decimals with a scale are rounded to it.
QString Rewriter::CastText(const QString& value, QStringView typeText, Expr& e) const
{
    const LegacyType t = ParseLegacyType(typeText);
    // Set before branching, so both targets report the same kind.
    e.kind = KindOf(t.family);
    if (pg_)
        return "CAST(" + value + " AS " + PostgresTypeText(t) + u')';
    switch (t.family) {
    case TypeFamily::Text:
    case TypeFamily::Guid: {
        const QString cast = "CAST(" + value + " AS TEXT)";
        const int length = t.Length();
        // CAST(x AS varchar(5)) becomes substr(CAST(x AS TEXT), 1, 5). Without a positive length
        // it is a plain TEXT cast.
        return length > 0 ? "substr(" + cast + ", 1, " + QString::number(length) + u')' : cast;
    }
    case TypeFamily::DateTime:
        return "zk_datetime(" + value + u')';
    case TypeFamily::Date:
        return "zk_date(" + value + u')';
    case TypeFamily::Integer:
        return "CAST(" + value + " AS INTEGER)";
    case TypeFamily::Real:
        return "CAST(" + value + " AS REAL)";
    case TypeFamily::Decimal: {
        // Types containing "money", and currency, always round to 4 places. A decimal with no
        // arguments is just cast to NUMERIC.
        const bool money = t.base.contains(u"money") || t.base == u"currency";
        if (t.args.isEmpty() && !money)
            return "CAST(" + value + " AS NUMERIC)";
        const int scale = money ? 4 : t.Scale();
        // decimal(10,0) gives CAST(round(CAST(x AS REAL)) AS INTEGER), so the result is an integer
        // rather than a real like 3.0. decimal(10,2) gives round(CAST(x AS REAL), 2).
        if (scale == 0)
            return "CAST(round(CAST(" + value + " AS REAL)) AS INTEGER)";
        return "round(CAST(" + value + " AS REAL), " + QString::number(scale) + u')';
    }
    case TypeFamily::Binary:
        return "CAST(" + value + " AS BLOB)";
    default:
        // Other families keep the type as originally written.
        return "CAST(" + value + " AS " + t.original + u')';
    }
}

} // namespace zk::sql
