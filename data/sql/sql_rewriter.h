#pragma once

#include "data/sql/legacy_functions.h"
#include "data/sql/sql_tokenizer.h"
#include "data/sql/sql_translate.h"

#include <QString>

#include <QStringList>
#include <algorithm>

#include <functional>
#include <optional>
#include <vector>

namespace zk::sql {

// What the rewriter can tell about the value of an expression: enough to choose between
// arithmetic and joining texts for '+', and between a cast and none for text functions.
enum class ValueKind : quint8 { Other, Number, Text, Date, Null, Bool };

struct Expr {
    int start = 0; // where its text begins in the output
    ValueKind kind = ValueKind::Other;
    bool stringLiteral = false; // a quoted text, perhaps in parentheses
    bool dateLiteral = false;   // a #date#
    bool bareName = false;      // one unqualified name
    bool grouped = false;       // parentheses around more than one value or operator
};

// Where a run of tokens stops, besides the end, ';' and a ')' it did not open.
enum StopFlag : unsigned {
    kStopComma = 1u << 0,
    kStopAs = 1u << 1,       // AS, inside CAST
    kStopEnd = 1u << 2,      // END, inside CASE
    kStopCompound = 1u << 3, // UNION, EXCEPT, INTERSECT
    kStopBoundary = 1u << 4, // a T-SQL statement following without ';'
    kStopSet = 1u << 5,      // SET, after UPDATE's tables
    kStopClause = 1u << 6,   // FROM or WHERE, after UPDATE's SET list
    kStopWhere = 1u << 7,    // WHERE, after UPDATE's FROM list
};

struct RunInfo {
    int items = 0; // values and other tokens read at this level
    Expr last;     // the last value read
    bool boundary = false;
};

// An argument of a function call: where its text lies in the output.
struct CallArg {
    int start = 0;
    int end = 0;
    bool simple = false; // one value, nothing else
    Expr value;
};

// Where a table stands in a list of tables (tokens first…last: its name and alias).
struct TableSpan {
    int first = 0;
    int last = 0;
    QString name;  // last part of the name, normalised
    QString alias; // normalised, empty when there is none
};

// A table of an UPDATE's table list or FROM clause.
struct TableItem {
    QString nameText;  // translated name
    QString aliasText; // translated alias, empty when there is none
    QString name;      // last part of the name, normalised for comparison
    QString alias;     // alias, normalised
};

// Translates the statements of tokens [first, end) of a script in one pass: tokens are
// copied to the output with the text between them, and the constructs of the legacy
// dialects are rewritten where they are read. A recursive-descent reader knows statement
// skeletons and expression precedence; everything else is copied as it stands.
class Rewriter {
public:
    Rewriter(QStringView sql, const std::vector<Token>& tokens, int first, int end, Dialect target);

    // The translation; a null string when the statements translate to nothing; the original
    // text when it cannot be read safely.
    QString Translate();

private:
    // Cursor and output.
    bool AtEnd() const { return i_ >= end_; }
    const Token& Cur() const { return toks_[i_]; }
    int NextSig(int k) const;
    int Peek(int n) const;
    TokenKind KindAt(int k) const;
    Word WordAt(int k) const;
    QStringView TextAt(int k) const;
    bool IsOp(int k, QStringView op) const;
    bool IsNameToken(int k) const;
    void Advance() { i_ = NextSig(i_ + 1); }
    void FlushTo(int pos);
    void FlushTrivia();
    void UnflushTrivia();
    void CopyCur();
    void ReplaceCur(QStringView text);
    void DropCur();
    void DropCurKeepTrivia();
    int RangeEndPos() const;
    int MatchParen(int open, int limit) const;
    bool Deeper();
    bool IsConditionStart(int k) const;
    bool IsConditionEnd(int k) const;
    bool IsComparisonAt(int k) const;
    void TableName(int table);
    void DefaultValue();
    void WrapCondition(int start);
    QString ConditionText(const CallArg& a) const;

    // Statements.
    bool Statement();
    bool RunToEnd(unsigned flags);
    bool UpdateStatement();
    bool SimpleUpdate();
    bool DeleteStatement();
    bool TruncateStatement();
    bool SetStatement();
    bool SetList();
    bool IsBoundaryAt(int k) const;
    bool EndsValueAt(int k) const;

    // Runs of tokens and expressions.
    RunInfo Run(unsigned flags);
    bool StopsAt(unsigned flags, bool afterValue, bool* boundary) const;
    bool CanStartValue(int k) const;
    void OtherToken();
    void QuotedAlias();
    bool JetText(Expr& e);
    void Divide(Expr& e, bool whole);
    bool SelectBody(unsigned flags);
    QString TakeTop(bool* percent);
    bool Value(Expr& e);
    void JetConcat(Expr& e);
    bool Additive(Expr& e);
    bool IsLoneOperand(int k) const;
    void CombineAdditive(Expr& e, const Expr& r, bool plus, int leftEnd, int opEnd);
    bool Term(Expr& e);
    bool Unary(Expr& e);
    bool Postfix(Expr& e);
    bool Primary(Expr& e);
    bool Parenthesized(Expr& e);
    bool NameValue(Expr& e);
    void EmitName();
    bool CaseValue(Expr& e);
    void VariableValue(Expr& e);
    void CopyTypeAfterCast();
    bool DdlType();
    bool IsColumnTypeAt(int k) const;
    bool IdentityColumn();
    void CollateClause();
    void WrapForLike(int start, int end);
    int PrevSig(int k) const;

    // Function calls (sql_rewriter_calls.cpp).
    bool Call(Expr& e);
    bool DropTableHint();
    void RewriteCall(Expr& e, int callStart, int nameIdx, const std::vector<CallArg>& args);
    QString Arg(const CallArg& a) const;
    QString ArgAsText(const CallArg& a) const;
    void ReplaceFrom(int start, const QString& text);
    void ReplaceCallThrough(int start, int close, const QString& text);
    void RewriteFunction(Fn fn, Expr& e, int callStart, int nameIdx,
                         const std::vector<CallArg>& args);
    QString DomainAggregate(Fn fn, const std::vector<CallArg>& args, Expr& e) const;
    QString FormatCall(const QString& value, const QString& patternSql,
                       const std::optional<QString>& pattern) const;
    QString LiteralText(const CallArg& a, bool* ok) const;
    static QString RefusalCall(const QString& message);
    bool CastCall(Expr& e);
    bool ConvertCall(Expr& e);
    QString CastText(const QString& value, QStringView typeText, Expr& e) const;
    int FindAtDepthZero(int open, int close, TokenKind kind, Word word) const;

    // UPDATE with several tables (sql_rewriter_update.cpp).
    bool OuterJoinUpdate(int u, int listStart, int listEnd, const QString& key, int s, int setEnd,
                         int w, int z);
    bool JoinedDelete();
    bool ReplaceStatement(int start, int z, const QString& text);
    bool SelectInto();
    std::vector<TableSpan> TableSpans(int a, int b) const;
    bool HasOuterJoin(int a, int b) const;
    QString ItemNameText(const TableSpan& t, QString* aliasText);
    QString RowKeyName() const { return pg_ ? QStringLiteral("ctid") : QStringLiteral("rowid"); }
    bool ParseTableList(int a, int b, std::vector<TableItem>& items, QStringList& conds);
    int ParseTableItem(int k, int b, std::vector<TableItem>& items, QStringList& conds);
    int ConditionEnd(int k, int b) const;
    QString Piece(int a, int b, const std::function<void()>& body);
    QString SetQualifier(int a, int b) const;

    QStringView src_;
    const std::vector<Token>& toks_;
    int first_;
    int end_;
    bool pg_;
    int i_ = 0;
    int copied_ = 0;
    int depth_ = 0;
    bool failed_ = false;
    bool ddl_ = false;
    bool tableDdl_ = false;   // CREATE TABLE or ALTER TABLE: text columns get the legacy collation
    bool valueList_ = false;  // inside a call's arguments or an IN or VALUES list
    bool simpleCase_ = false; // inside CASE x WHEN …: its WHEN values are no conditions
    QString renameQualifier_; // a qualifier written as zk_self (the target of a joined UPDATE)
    int dropFrom_ = -1;       // tokens dropFrom_…dropTo_ are left out (SELECT … INTO t)
    int dropTo_ = -1;
    QString out_;
};

// The cursor's small steps, inline: the rewriter takes them for every token.

inline int Rewriter::NextSig(int k) const
{
    while (k < end_ && IsTrivia(toks_[k].kind))
        ++k;
    return std::min(k, end_);
}

inline int Rewriter::Peek(int n) const
{
    int k = i_;
    for (int j = 0; j < n && k < end_; ++j)
        k = NextSig(k + 1);
    return k;
}

inline TokenKind Rewriter::KindAt(int k) const
{
    return k < end_ ? toks_[k].kind : TokenKind::Space;
}

inline Word Rewriter::WordAt(int k) const
{
    return k < end_ && toks_[k].kind == TokenKind::Word ? toks_[k].word : Word::None;
}

inline QStringView Rewriter::TextAt(int k) const
{
    return k < end_ ? src_.mid(toks_[k].pos, toks_[k].len) : QStringView();
}

inline bool Rewriter::IsOp(int k, QStringView op) const
{
    return KindAt(k) == TokenKind::Operator && TextAt(k) == op;
}

inline bool Rewriter::IsNameToken(int k) const
{
    const TokenKind kind = KindAt(k);
    return kind == TokenKind::Bracketed || kind == TokenKind::Quoted ||
           (kind == TokenKind::Word && !IsReserved(toks_[k].word));
}

inline void Rewriter::FlushTo(int pos)
{
    if (pos > copied_) {
        out_.append(src_.mid(copied_, pos - copied_));
        copied_ = pos;
    }
}

// Copies the blanks and comments before the current token (none at the end: what trails a
// statement is copied last, after anything appended to it).
inline void Rewriter::FlushTrivia()
{
    if (!AtEnd())
        FlushTo(Cur().pos);
}

inline void Rewriter::CopyCur()
{
    FlushTo(Cur().pos + Cur().len);
    Advance();
}

// The index of the significant token before k, or -1.
inline int Rewriter::PrevSig(int k) const
{
    for (--k; k >= first_; --k)
        if (!IsTrivia(toks_[k].kind))
            return k;
    return -1;
}

} // namespace zk::sql
