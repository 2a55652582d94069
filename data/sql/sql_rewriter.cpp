// The rewriter's cursor and output, statement skeletons and runs of tokens.
#include "data/sql/sql_rewriter.h"

#include "data/sql/legacy_collation.h"
#include "data/sql/sql_names.h"

#include <algorithm>

namespace zk::sql {

namespace {

// Nesting beyond this is not a statement anyone wrote; the text is left as it is.
constexpr int kMaxDepth = 100;

bool IsCompound(Word w)
{
    return w == Word::Union || w == Word::Except || w == Word::Intersect;
}

bool HasContent(const QString& s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return !c.isSpace(); });
}

bool IsInteger(QStringView text)
{
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

Rewriter::Rewriter(QStringView sql, const std::vector<Token>& tokens, int first, int end,
                   Dialect target)
    : src_(sql)
    , toks_(tokens)
    , first_(first)
    , end_(end)
    , pg_(target == Dialect::PostgreSQL)
{
}

// ---- cursor and output -------------------------------------------------------------------

// Takes back the blanks before the current token when they were already copied (a token
// that turns out to be dropped).
void Rewriter::UnflushTrivia()
{
    if (AtEnd() || copied_ != Cur().pos)
        return;
    int prev = i_ - 1;
    while (prev >= first_ && IsTrivia(toks_[prev].kind))
        --prev;
    const int from = prev >= first_ ? toks_[prev].pos + toks_[prev].len : copied_;
    const int length = copied_ - from;
    if (length > 0 && out_.endsWith(src_.mid(from, length))) {
        out_.chop(length);
        copied_ = from;
    }
}

void Rewriter::ReplaceCur(QStringView text)
{
    FlushTo(Cur().pos);
    out_ += text;
    copied_ = Cur().pos + Cur().len;
    Advance();
}

// Drops the current token together with the blanks before it.
void Rewriter::DropCur()
{
    copied_ = Cur().pos + Cur().len;
    Advance();
}

void Rewriter::DropCurKeepTrivia()
{
    FlushTo(Cur().pos);
    DropCur();
}

int Rewriter::RangeEndPos() const
{
    return end_ < static_cast<int>(toks_.size()) ? toks_[end_].pos : static_cast<int>(src_.size());
}

int Rewriter::MatchParen(int open, int limit) const
{
    int depth = 0;
    for (int k = open; k < limit; ++k) {
        if (toks_[k].kind == TokenKind::LParen) {
            ++depth;
        } else if (toks_[k].kind == TokenKind::RParen) {
            if (--depth == 0)
                return k;
        }
    }
    return -1;
}

bool Rewriter::Deeper()
{
    if (++depth_ > kMaxDepth)
        failed_ = true;
    return !failed_;
}

// ---- statements --------------------------------------------------------------------------

QString Rewriter::Translate()
{
    const int startPos =
        first_ < static_cast<int>(toks_.size()) ? toks_[first_].pos : static_cast<int>(src_.size());
    auto original = [&] { return src_.mid(startPos, RangeEndPos() - startPos).toString(); };
    for (int k = first_; k < end_; ++k) {
        if (toks_[k].broken)
            return original();
    }
    i_ = NextSig(first_);
    if (AtEnd())
        return original();
    copied_ = startPos;
    out_.reserve(RangeEndPos() - startPos + 32);
    while (!AtEnd() && !failed_) {
        const bool boundary = Statement();
        if (AtEnd() || failed_)
            break;
        if (!boundary) {
            RunToEnd(0);
            break;
        }
        // Another T-SQL statement follows without a separator.
        if (HasContent(out_))
            out_ += u';';
        else
            copied_ = Cur().pos;
    }
    if (failed_)
        return original();
    if (!HasContent(out_))
        return QString();
    FlushTo(RangeEndPos());
    return out_;
}

// One statement; true when it ended where another statement begins without a separator.
bool Rewriter::Statement()
{
    ddl_ = false;
    tableDdl_ = false;
    switch (Cur().word) {
    case Word::Update:
        return UpdateStatement();
    case Word::Delete:
        return DeleteStatement();
    case Word::Truncate:
        return TruncateStatement();
    case Word::Set:
        return SetStatement();
    case Word::Select:
        SelectInto();
        return RunToEnd(kStopBoundary);
    case Word::Insert:
    case Word::With:
        return RunToEnd(kStopBoundary);
    case Word::Create:
    case Word::Alter: {
        ddl_ = true;
        // CREATE [GLOBAL|LOCAL] [TEMP|TEMPORARY] TABLE, ALTER TABLE.
        int k = Peek(1);
        while (KindAt(k) == TokenKind::Word &&
               (TextAt(k).compare(u"TEMP", Qt::CaseInsensitive) == 0 ||
                TextAt(k).compare(u"TEMPORARY", Qt::CaseInsensitive) == 0 ||
                TextAt(k).compare(u"GLOBAL", Qt::CaseInsensitive) == 0 ||
                TextAt(k).compare(u"LOCAL", Qt::CaseInsensitive) == 0))
            k = NextSig(k + 1);
        tableDdl_ = WordAt(k) == Word::Table;
        if (tableDdl_)
            TableName(k);
        return RunToEnd(0);
    }
    default:
        return RunToEnd(0);
    }
}

bool Rewriter::RunToEnd(unsigned flags)
{
    while (!failed_) {
        if (Run(flags).boundary)
            return true;
        if (AtEnd())
            return false;
        CopyCur(); // a ')' that nothing opened
    }
    return false;
}

bool Rewriter::IsBoundaryAt(int k) const
{
    switch (WordAt(k)) {
    case Word::Insert:
    case Word::Update:
    case Word::Delete:
    case Word::Truncate:
        return true;
    case Word::Set: {
        const Word next = WordAt(NextSig(k + 1));
        return next == Word::IdentityInsert || next == Word::NoCount;
    }
    default:
        return false;
    }
}

// Whether token k can be the last token of a value (so that a keyword after it begins
// something new).
bool Rewriter::EndsValueAt(int k) const
{
    return k < end_ && EndsValue(toks_[k]);
}

bool Rewriter::DeleteStatement()
{
    if (JoinedDelete())
        return AtEnd() ? false : IsBoundaryAt(i_);
    CopyCur();
    if (IsOp(i_, u"*") || (IsNameToken(i_) && WordAt(Peek(1)) == Word::From)) {
        DropCur(); // Jet: DELETE * FROM t; T-SQL: DELETE t FROM t
    } else if (IsNameToken(i_) && KindAt(Peek(1)) == TokenKind::Dot && IsOp(Peek(2), u"*") &&
               WordAt(Peek(3)) == Word::From) {
        DropCur(); // Jet: DELETE t.* FROM t
        DropCur();
        DropCur();
    }
    return RunToEnd(kStopBoundary);
}

bool Rewriter::TruncateStatement()
{
    if (pg_) {
        CopyCur();
        if (WordAt(i_) == Word::Table)
            CopyCur();
    } else {
        ReplaceCur(u"DELETE");
        if (WordAt(i_) == Word::Table)
            ReplaceCur(u"FROM");
        else
            out_ += u" FROM";
    }
    return RunToEnd(kStopBoundary);
}

// SET IDENTITY_INSERT t ON|OFF and SET NOCOUNT ON|OFF mean nothing to the targets: SQLite
// and PostgreSQL take explicit values for key columns as they are.
bool Rewriter::SetStatement()
{
    const Word what = WordAt(Peek(1));
    if (what != Word::IdentityInsert && what != Word::NoCount)
        return RunToEnd(0);
    DropCur();
    DropCur();
    if (what == Word::IdentityInsert && IsNameToken(i_)) {
        DropCur();
        while (KindAt(i_) == TokenKind::Dot && IsNameToken(Peek(1))) {
            DropCur();
            DropCur();
        }
    }
    if (WordAt(i_) == Word::On || TextAt(i_).compare(u"OFF", Qt::CaseInsensitive) == 0)
        DropCur();
    return !AtEnd();
}

// An assignment list; true when it ended at a following statement.
bool Rewriter::SetList()
{
    while (!AtEnd() && !failed_) {
        // Neither target accepts a qualified column on the left: t.f = … becomes f = ….
        if (IsNameToken(i_) && KindAt(Peek(1)) == TokenKind::Dot && IsNameToken(Peek(2)) &&
            IsOp(Peek(3), u"=")) {
            DropCurKeepTrivia();
            DropCur();
        }
        const RunInfo r = Run(kStopComma | kStopClause | kStopBoundary);
        if (r.boundary)
            return true;
        if (AtEnd() || Cur().kind != TokenKind::Comma)
            return false;
        CopyCur();
    }
    return false;
}

// ---- runs of tokens ----------------------------------------------------------------------

RunInfo Rewriter::Run(unsigned flags)
{
    RunInfo info;
    bool afterValue = false;
    bool valueJustRead = false;
    int valueEnd = 0;
    bool between = false;    // a BETWEEN waits for its AND
    bool betweenAnd = false; // that AND was just read: the next value is no condition
    bool ordering = false;   // in the items of ORDER BY or GROUP BY
    while (!AtEnd() && !failed_) {
        if (i_ == dropFrom_) {
            copied_ = toks_[dropTo_].pos + toks_[dropTo_].len;
            i_ = NextSig(dropTo_ + 1);
            dropFrom_ = dropTo_ = -1;
            continue;
        }
        const TokenKind kind = Cur().kind;
        if (kind == TokenKind::RParen || kind == TokenKind::Semicolon)
            break;
        if (kind == TokenKind::Comma && (flags & kStopComma))
            break;
        bool boundary = false;
        if (kind == TokenKind::Word && StopsAt(flags, afterValue, &boundary)) {
            info.boundary = boundary;
            break;
        }
        ++info.items;
        if (Cur().word == Word::Select && kind == TokenKind::Word) {
            info.last = Expr{};
            if (SelectBody(flags & kStopBoundary)) {
                info.boundary = true;
                break;
            }
            afterValue = true;
            valueJustRead = false;
            continue;
        }
        const int first = i_;
        Expr e;
        if (CanStartValue(i_) && Value(e)) {
            if (pg_ && !betweenAnd && e.kind != ValueKind::Bool && !e.grouped &&
                IsConditionStart(first) && IsConditionEnd(i_)) {
                WrapCondition(e.start);
                e.kind = ValueKind::Bool;
            }
            // SQLite compares a function's text without collation (binary); the legacy
            // engines, and PostgreSQL, as its column compares.
            if (!pg_ && e.kind == ValueKind::Text && !e.stringLiteral &&
                (ordering || IsComparisonAt(PrevSig(first)) || IsComparisonAt(i_)))
                out_ += QStringLiteral(" COLLATE ") + QLatin1StringView(kLegacyCollation);
            betweenAnd = false;
            info.last = e;
            afterValue = true;
            valueJustRead = true;
            valueEnd = out_.size();
            continue;
        }
        if (pg_ && valueJustRead) {
            const Word w = Cur().word;
            const Word next = WordAt(Peek(1));
            if (w == Word::Like || w == Word::Ilike ||
                (w == Word::Not && (next == Word::Like || next == Word::Ilike)))
                WrapForLike(info.last.start, valueEnd);
        }
        if (Cur().word == Word::Between) {
            between = true;
        } else if (Cur().word == Word::And && between) {
            between = false;
            betweenAnd = true;
        }
        if ((Cur().word == Word::Order || Cur().word == Word::Group) && WordAt(Peek(1)) == Word::By)
            ordering = true;
        else if (kind == TokenKind::Word && IsReserved(Cur().word) && Cur().word != Word::By &&
                 Cur().word != Word::Asc && Cur().word != Word::Desc && Cur().word != Word::Collate)
            ordering = false;
        OtherToken();
        afterValue = false;
        valueJustRead = false;
    }
    return info;
}

// Whether a value can begin at token k (a quick look that spares the expression reader the
// keywords and operators between values).
bool Rewriter::CanStartValue(int k) const
{
    switch (KindAt(k)) {
    case TokenKind::Word: {
        const Word w = toks_[k].word;
        return !IsReserved(w) || w == Word::Left || w == Word::Right || w == Word::Asc;
    }
    case TokenKind::Operator: {
        const QStringView op = TextAt(k);
        return op == u"-" || op == u"+" || op == u"~" || op == u"*";
    }
    case TokenKind::Comma:
    case TokenKind::Semicolon:
    case TokenKind::RParen:
    case TokenKind::Dot:
    case TokenKind::Space:
    case TokenKind::Comment:
        return false;
    default:
        return true;
    }
}

bool Rewriter::StopsAt(unsigned flags, bool afterValue, bool* boundary) const
{
    const Word w = Cur().word;
    if (((flags & kStopAs) && w == Word::As) || ((flags & kStopEnd) && w == Word::End) ||
        ((flags & kStopCompound) && IsCompound(w)) || ((flags & kStopSet) && w == Word::Set) ||
        ((flags & kStopClause) && (w == Word::From || w == Word::Where)) ||
        ((flags & kStopWhere) && w == Word::Where))
        return true;
    if ((flags & kStopBoundary) && afterValue && IsBoundaryAt(i_)) {
        *boundary = true;
        return true;
    }
    return false;
}

void Rewriter::OtherToken()
{
    switch (WordAt(i_)) {
    case Word::Like:
        // Both legacy engines compare text without regard to case; PostgreSQL's LIKE does not.
        if (pg_) {
            ReplaceCur(u"ILIKE");
            return;
        }
        break;
    case Word::DistinctRow:
        ReplaceCur(u"DISTINCT");
        return;
    case Word::With:
        if (DropTableHint())
            return;
        break;
    case Word::Collate:
        CollateClause();
        return;
    case Word::Default:
        if (ddl_) {
            DefaultValue();
            return;
        }
        break;
    case Word::As:
        if (KindAt(Peek(1)) == TokenKind::String || KindAt(Peek(1)) == TokenKind::NString) {
            QuotedAlias();
            return;
        }
        break;
    default:
        break;
    }
    CopyCur();
}

// T-SQL names a result column with a text (AS '名称'); the targets want a quoted name.
void Rewriter::QuotedAlias()
{
    CopyCur();
    QStringView text = TextAt(i_);
    if (Cur().kind == TokenKind::NString)
        text = text.mid(1);
    QString name = text.mid(1, text.size() - 2).toString();
    name.replace(QStringLiteral("''"), QStringLiteral("'"));
    name.replace(u'"', QStringLiteral("\"\""));
    ReplaceCur(u'"' + name + u'"');
}

// Where a value stands as a condition of its own (WHERE flag_0, AND NOT flag_0, IIf(flag_0, …))
// both legacy engines test it for not being zero; PostgreSQL wants a boolean there. The
// compat schema's zk_true takes numbers, texts and booleans.
bool Rewriter::IsConditionStart(int k) const
{
    if (ddl_)
        return false; // CREATE INDEX … ON t (…)
    int prev = PrevSig(k);
    while (prev >= 0 && KindAt(prev) == TokenKind::LParen) {
        const int before = PrevSig(prev);
        if (before < 0 || !(WordAt(before) == Word::Where || WordAt(before) == Word::On ||
                            WordAt(before) == Word::Having || WordAt(before) == Word::And ||
                            WordAt(before) == Word::Or || WordAt(before) == Word::Not ||
                            (WordAt(before) == Word::When && !simpleCase_) ||
                            KindAt(before) == TokenKind::LParen))
            return false;
        prev = before;
    }
    switch (WordAt(prev)) {
    case Word::Where:
    case Word::On:
    case Word::Having:
    case Word::And:
    case Word::Or:
        return true;
    case Word::When:
        return !simpleCase_;
    case Word::Not:
        return WordAt(PrevSig(prev)) != Word::Is;
    default:
        return false;
    }
}

bool Rewriter::IsComparisonAt(int k) const
{
    if (k < 0)
        return false;
    if (KindAt(k) == TokenKind::Operator) {
        const QStringView op = TextAt(k);
        return op == u"=" || op == u"<>" || op == u"!=" || op == u"<" || op == u">" ||
               op == u"<=" || op == u">=";
    }
    const Word w = WordAt(k);
    return w == Word::In || w == Word::Between;
}

bool Rewriter::IsConditionEnd(int k) const
{
    if (k >= end_)
        return true;
    switch (KindAt(k)) {
    case TokenKind::RParen:
    case TokenKind::Semicolon:
        return true;
    case TokenKind::Word:
        break;
    default:
        return false;
    }
    switch (WordAt(k)) {
    case Word::And:
    case Word::Or:
    case Word::Then:
    case Word::Group:
    case Word::Order:
    case Word::Having:
    case Word::Union:
    case Word::Except:
    case Word::Intersect:
    case Word::Limit:
    case Word::Join:
    case Word::Inner:
    case Word::Left:
    case Word::Right:
    case Word::Full:
    case Word::Cross:
    case Word::Where:
        return true;
    default:
        return IsBoundaryAt(k);
    }
}

void Rewriter::WrapCondition(int start)
{
    out_.insert(start, u"zk_true(");
    out_ += u')';
}

// CREATE [TEMP] TABLE name (…) and ALTER TABLE name: the name is no function call, and a T-SQL
// #temporary table is a TEMP one.
void Rewriter::TableName(int table)
{
    const bool create = Cur().word == Word::Create;
    while (!AtEnd() && i_ < table)
        CopyCur();
    if (AtEnd())
        return;
    int name = Peek(1);
    while (KindAt(name) == TokenKind::Word &&
           (TextAt(name).compare(u"IF", Qt::CaseInsensitive) == 0 || WordAt(name) == Word::Not ||
            WordAt(name) == Word::Exists))
        name = NextSig(name + 1);
    if (create && KindAt(name) == TokenKind::Word && TextAt(name).startsWith(u'#')) {
        FlushTrivia();
        out_ += u"TEMP ";
    }
    while (!AtEnd() && i_ < name)
        CopyCur();
    if (!IsNameToken(i_))
        return;
    EmitName();
    while (KindAt(i_) == TokenKind::Dot && IsNameToken(Peek(1))) {
        CopyCur();
        EmitName();
    }
}

// SQLite takes only literals after DEFAULT, anything else in parentheses (getdate()).
void Rewriter::DefaultValue()
{
    CopyCur();
    const TokenKind kind = KindAt(i_);
    const Word w = WordAt(i_);
    const bool literal = kind == TokenKind::Number || kind == TokenKind::String ||
                         kind == TokenKind::NString || kind == TokenKind::LParen ||
                         w == Word::Null || w == Word::CurrentDate || w == Word::CurrentTime ||
                         w == Word::CurrentTimestamp ||
                         (IsOp(i_, u"-") && KindAt(Peek(1)) == TokenKind::Number);
    if (pg_ || literal || AtEnd())
        return;
    FlushTrivia();
    out_ += u'(';
    Expr e;
    Value(e);
    out_ += u')';
}

// PostgreSQL refuses LIKE on the legacy collation (a nondeterministic one) and on numbers
// (Jet and T-SQL read them as text): the operand is read as text under a deterministic ICU
// collation, whose ILIKE still ignores case in every script.
void Rewriter::WrapForLike(int start, int end)
{
    out_.insert(end, QStringLiteral(" AS text) COLLATE ") + QLatin1StringView(kSearchCollation));
    out_.insert(start, u"CAST(");
}

// COLLATE with a T-SQL collation: the case-insensitive ones (Chinese_PRC_CI_AS, …) become
// the legacy collation, the case-sensitive and binary ones the target's binary order, and
// DATABASE_DEFAULT goes (the column's own collation is the default).
void Rewriter::CollateClause()
{
    const int nameIdx = Peek(1);
    if (!IsNameToken(nameIdx)) {
        CopyCur();
        return;
    }
    const QString name = NormalName(TextAt(nameIdx));
    if (name == u"database_default") {
        DropCur();
        DropCur();
        return;
    }
    auto has = [&](QStringView part) {
        return name.contains(part.toString() + u'_') || name.endsWith(part);
    };
    QString mapped;
    if (has(u"_ci"))
        mapped = QLatin1StringView(kLegacyCollation);
    else if (has(u"_cs") || name.contains(u"_bin"))
        mapped = pg_ ? QStringLiteral("\"C\"") : QStringLiteral("BINARY");
    CopyCur();
    if (mapped.isEmpty())
        EmitName();
    else
        ReplaceCur(mapped);
}

// SELECT [ALL|DISTINCT] [TOP n [PERCENT]] …: the count moves to a LIMIT at the end of this
// select. True when the select ended where another statement begins.
bool Rewriter::SelectBody(unsigned flags)
{
    FlushTrivia();
    const int mark = out_.size();
    const bool savedList = valueList_;
    valueList_ = false;
    struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{valueList_, savedList};
    CopyCur();
    const Word w = WordAt(i_);
    if (w == Word::All || w == Word::Distinct || w == Word::DistinctRow)
        OtherToken();
    bool percent = false;
    const QString limit = WordAt(i_) == Word::Top ? TakeTop(&percent) : QString();
    const RunInfo body = Run(kStopCompound | flags);
    if (limit.isEmpty())
        return body.boundary;
    if (percent) {
        out_ += " LIMIT (SELECT (count(*) * " + limit + " + 99) / 100 FROM (" + out_.mid(mark) +
                ") AS zk_percent)";
    } else if (IsCompound(WordAt(i_))) {
        // A LIMIT before UNION belongs to the whole compound in the targets.
        out_.insert(mark, u"SELECT * FROM (");
        out_ += " LIMIT " + limit + ") AS zk_top";
    } else {
        out_ += " LIMIT " + limit;
    }
    return body.boundary;
}

// Reads TOP n, TOP (n) or TOP n PERCENT and drops it; gives the count, or nothing (with the
// TOP copied) where the targets have no equivalent.
QString Rewriter::TakeTop(bool* percent)
{
    const int k = Peek(1);
    int last = -1;
    if (KindAt(k) == TokenKind::Number || KindAt(k) == TokenKind::Parameter)
        last = k;
    else if (KindAt(k) == TokenKind::LParen)
        last = MatchParen(k, end_);
    int after = last >= 0 ? NextSig(last + 1) : end_;
    const bool isPercent = last >= 0 && WordAt(after) == Word::Percent;
    if (isPercent)
        after = NextSig(after + 1);
    const bool ties = WordAt(after) == Word::With && WordAt(NextSig(after + 1)) == Word::Ties;
    if (last < 0 || ties ||
        (isPercent && !(KindAt(k) == TokenKind::Number && IsInteger(TextAt(k))))) {
        CopyCur();
        return {};
    }
    DropCur();
    QString count;
    if (KindAt(i_) == TokenKind::LParen) {
        const int m = out_.size();
        Expr e;
        FlushTrivia();
        Parenthesized(e);
        count = out_.mid(m).trimmed();
        out_.truncate(m);
    } else {
        count = TextAt(i_).toString();
        DropCur();
    }
    if (isPercent)
        DropCur();
    *percent = isPercent;
    return count;
}

} // namespace zk::sql
