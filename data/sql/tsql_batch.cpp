/*
 * Parses a T-SQL batch into a tree of BatchNode values and renders it as commented, translated
 * SQL. BatchReader tokenizes once, keeps only non-trivia tokens, and moves a single cursor k_
 * through them. Statement dispatches on the first word, and each handler uses End to find where
 * its statement stops before moving k_ past it; the first error stops all reading. MayBeBatch is a
 * cheap text scan that runs before IsTsqlBatch pays for tokenizing. BindBatchVariables turns
 * @variables into numbered, cast parameters, and BatchDescriber walks the parsed tree, collecting
 * declarations in order as it emits one line per node.
 */
#include "data/sql/tsql_batch.h"

#include "data/sql/sql_tokenizer.h"

#include <algorithm>
#include <cstring>

namespace zk::sql {

namespace {

// Words that begin a statement of a batch wherever they stand (outside parentheses and CASE).
bool IsControlWord(const QString& w)
{
    // Compares exactly against upper-case spellings, so callers pass Up(k); Up yields an empty
    // string for non-word tokens, which never matches.
    static const char* const kWords[] = {"DECLARE",   "IF",    "WHILE",  "BEGIN",    "PRINT",
                                         "RAISERROR", "THROW", "RETURN", "BREAK",    "CONTINUE",
                                         "GO",        "ELSE",  "COMMIT", "ROLLBACK", "SAVE"};
    return std::any_of(std::begin(kWords), std::end(kWords),
                       [&](const char* k) { return w == QLatin1StringView(k); });
}

// Words that begin a statement after a complete one (T-SQL needs no ';' between them).
bool IsStatementWord(const QString& w)
{
    // Includes every control word, so anything that starts a control statement also counts as a
    // statement start.
    static const char* const kWords[] = {"SELECT",   "INSERT", "UPDATE", "DELETE", "SET",
                                         "TRUNCATE", "DROP",   "CREATE", "ALTER",  "EXEC",
                                         "EXECUTE",  "MERGE",  "WITH"};
    return IsControlWord(w) ||
           std::any_of(std::begin(kWords), std::end(kWords),
                       [&](const char* k) { return w == QLatin1StringView(k); });
}

// Words before IF that make it part of the statement (DROP TABLE IF EXISTS, …).
bool IsObjectWord(const QString& w)
{
    // Lets End and NeedsInterpreter treat IF after one of these words as part of the current
    // statement rather than as the start of a conditional.
    static const char* const kWords[] = {"TABLE",      "VIEW",      "INDEX",     "SCHEMA",
                                         "FUNCTION",   "TRIGGER",   "SEQUENCE",  "TYPE",
                                         "COLLATION",  "EXTENSION", "PROCEDURE", "COLUMN",
                                         "CONSTRAINT", "DATABASE",  "ROLE"};
    return std::any_of(std::begin(kWords), std::end(kWords),
                       [&](const char* k) { return w == QLatin1StringView(k); });
}

// src_ is a view, and every token position points into it, so the source text must outlive the
// reader. k_ is the index of the next unread token, and error_ keeps the first error, after which
// reading stops.
class BatchReader {
public:
    explicit BatchReader(QStringView sql)
        : src_(sql)
    {
        // Trivia tokens are dropped, so neighbour checks such as t_[k - 1] and End's scan see only
        // meaningful tokens.
        for (const Token& t : Tokenize(sql)) {
            if (!IsTrivia(t.kind))
                t_.push_back(t);
        }
    }

    // The top level is read as a non-block list, so running out of tokens there is not an error.
    Batch Read()
    {
        Batch b;
        b.nodes = List(false);
        b.error = error_;
        return b;
    }

    // Reports true for any @variable, for @@ROWCOUNT, or for a control word standing where a
    // statement starts: first in the batch, after ';', or after a token that ends a value. ELSE,
    // GO, SAVE, COMMIT, ROLLBACK, BREAK and CONTINUE are excluded, so batches using only those
    // need no interpreter. For example, in "DROP TABLE IF EXISTS t" IF follows TABLE and does not
    // count, but in "SELECT 1 IF …" it does.
    bool NeedsInterpreter() const
    {
        const int n = Count();
        for (int k = 0; k < n; ++k) {
            const Token& t = t_[k];
            // Only parameters written with '@' are T-SQL variables; other parameter forms do not
            // count.
            if (t.kind == TokenKind::Parameter && src_[t.pos] == u'@')
                return true;
            if (t.kind == TokenKind::Variable &&
                Text(k).compare(u"@@ROWCOUNT", Qt::CaseInsensitive) == 0)
                return true;
            if (t.kind != TokenKind::Word)
                continue;
            const QString w = Up(k);
            if (w == u"IF") {
                if (k == 0 || t_[k - 1].kind == TokenKind::Semicolon ||
                    (EndsValue(k - 1) && !IsObjectWord(Up(k - 1))))
                    return true;
            } else if (IsControlWord(w) && w != u"ELSE" && w != u"GO" && w != u"SAVE" &&
                       w != u"COMMIT" && w != u"ROLLBACK" && w != u"BREAK" && w != u"CONTINUE") {
                if (k == 0 || t_[k - 1].kind == TokenKind::Semicolon || EndsValue(k - 1))
                    return true;
            }
        }
        return false;
    }

private:
    int Count() const { return static_cast<int>(t_.size()); }
    QStringView Text(int k) const { return src_.mid(t_[k].pos, t_[k].len); }
    // Safe for any k, including -1 and Count(): out-of-range or non-word tokens give an empty
    // string, which callers compare freely.
    QString Up(int k) const
    {
        return k >= 0 && k < Count() && t_[k].kind == TokenKind::Word ? Text(k).toString().toUpper()
                                                                      : QString();
    }
    bool Is(int k, const char* word) const { return Up(k) == QLatin1StringView(word); }
    bool IsOp(int k, QStringView op) const
    {
        return k < Count() && t_[k].kind == TokenKind::Operator && Text(k) == op;
    }
    bool IsVariable(int k) const
    {
        return k < Count() && t_[k].kind == TokenKind::Parameter && src_[t_[k].pos] == u'@';
    }
    // Drops the '@' and lower-cases, so @Total and @total are the same variable;
    // BindBatchVariables normalises names the same way.
    QString VariableName(int k) const { return Text(k).mid(1).toString().toLower(); }

    // The source text of tokens [a, b).
    QString Span(int a, int b) const
    {
        if (a >= b)
            return {};
        // Runs from the start of the first token to the end of the last, so trivia between them,
        // such as spacing, is kept verbatim.
        return src_.mid(t_[a].pos, t_[b - 1].pos + t_[b - 1].len - t_[a].pos).toString();
    }

    // A value ends here (see sql::EndsValue); so does SELECT * and BEGIN TRAN.
    bool EndsValue(int k) const
    {
        // Index -1 means no previous token, so the first token is never preceded by a value. '*'
        // and TRAN count so that "SELECT * IF …" and "BEGIN TRAN SELECT …" split into two
        // statements.
        if (k < 0)
            return false;
        return sql::EndsValue(t_[k]) || (t_[k].kind == TokenKind::Operator && Text(k) == u"*") ||
               Up(k) == u"TRAN" || Up(k) == u"TRANSACTION";
    }

    // Where the statement beginning at `start` ends: at ';', at a word that begins the next
    // statement, at an END that closes a block, or at a ')' nothing opened.
    int End(int start, bool condition = false) const
    {
        // kind is the statement's first word and guides three cases: the first SET after UPDATE,
        // the first SELECT or VALUES after INSERT or WITH, and SELECT or VALUES after UNION, ALL,
        // EXCEPT or INTERSECT all stay inside the statement. In condition mode, kind is empty and
        // the scan starts at start itself. For example, in "UPDATE t SET a = 1 SELECT 2", SET is
        // skipped once, and SELECT follows the value 1, so the statement ends there.
        const QString kind = condition ? QString() : Up(start);
        bool setSeen = false;
        bool bodySeen = false;
        int depth = 0;
        int cases = 0;
        for (int k = condition ? start : start + 1; k < Count(); ++k) {
            const TokenKind tk = t_[k].kind;
            // Inside parentheses nothing ends the statement; a ')' at depth 0 belongs to an
            // enclosing construct and ends it.
            if (tk == TokenKind::LParen) {
                ++depth;
                continue;
            }
            if (tk == TokenKind::RParen) {
                if (depth == 0)
                    return k;
                --depth;
                continue;
            }
            if (depth > 0)
                continue;
            if (tk == TokenKind::Semicolon)
                return k;
            if (tk != TokenKind::Word)
                continue;
            const QString w = Up(k);
            // CASE…END pairs are counted so that the END of a CASE expression is not taken as the
            // END of a BEGIN block.
            if (w == u"CASE") {
                ++cases;
                continue;
            }
            if (w == u"END") {
                if (cases == 0)
                    return k;
                --cases;
                continue;
            }
            if (cases > 0)
                continue;
            const bool afterValue = EndsValue(k - 1);
            if (w == u"ELSE")
                return k;
            if (w == u"IF" && k > 0 && IsObjectWord(Up(k - 1)))
                continue;
            // A control word ends the statement only after a complete value, or, in condition
            // mode, at the very first token; elsewhere it may be part of an expression.
            if (IsControlWord(w) && (afterValue || k == start))
                return k;
            if (w == u"SET" && kind == u"UPDATE" && !setSeen) {
                setSeen = true;
                continue;
            }
            if (w == u"SELECT" || w == u"VALUES") {
                const QString before = Up(k - 1);
                if (before == u"UNION" || before == u"ALL" || before == u"EXCEPT" ||
                    before == u"INTERSECT")
                    continue;
                if ((kind == u"INSERT" || kind == u"WITH") && !bodySeen) {
                    bodySeen = true;
                    continue;
                }
            }
            if (IsStatementWord(w) && afterValue)
                return k;
        }
        // With no terminator, the statement runs to the end of the tokens.
        return Count();
    }

    // With block set, reads until the matching END and consumes it; reaching the end of the tokens
    // first sets an error. Stray semicolons are skipped.
    std::vector<BatchNode> List(bool block)
    {
        std::vector<BatchNode> nodes;
        while (k_ < Count() && error_.isEmpty()) {
            if (t_[k_].kind == TokenKind::Semicolon) {
                ++k_;
                continue;
            }
            if (block && Is(k_, "END")) {
                ++k_;
                return nodes;
            }
            // Each branch of Statement either moves k_ forward or sets error_, which is what keeps
            // this loop finite.
            nodes.push_back(Statement());
        }
        if (block && error_.isEmpty())
            error_ = QStringLiteral("BEGIN 缺少对应的 END");
        return nodes;
    }

    BatchNode Statement()
    {
        const QString w = Up(k_);
        if (w == u"DECLARE")
            return Declare();
        // SET followed by an @variable is an assignment; any other SET is a session option.
        if (w == u"SET" && IsVariable(k_ + 1))
            return Set();
        if (w == u"SET")
            return SetOption();
        if (w == u"SELECT" && IsSelectAssign())
            return SelectAssign();
        if (w == u"IF" || w == u"WHILE")
            return Conditional(w == u"IF");
        if (w == u"BEGIN")
            return Begin();
        if (w == u"COMMIT" || w == u"ROLLBACK" || w == u"SAVE")
            return Transaction(w == u"ROLLBACK");
        if (w == u"RAISERROR")
            return RaiseError();
        if (w == u"THROW")
            return Throw();
        if (w == u"ELSE" || w == u"END") {
            error_ = QStringLiteral("%1 没有对应的 IF 或 BEGIN").arg(w);
            return {};
        }
        BatchNode node;
        // These take only their own word; GO yields a Nothing node that the describer skips.
        if (w == u"BREAK" || w == u"CONTINUE" || w == u"GO") {
            node.kind = w == u"BREAK"      ? BatchNode::Kind::Break
                        : w == u"CONTINUE" ? BatchNode::Kind::Continue
                                           : BatchNode::Kind::Nothing;
            ++k_;
            return node;
        }
        const int end = End(k_);
        // PRINT's argument and RETURN's value are discarded: only the node kind is kept.
        if (w == u"PRINT" || w == u"RETURN") {
            node.kind = w == u"PRINT" ? BatchNode::Kind::Nothing : BatchNode::Kind::Return;
        } else {
            node.kind = BatchNode::Kind::Statement;
            node.text = Span(k_, end);
        }
        // Ensures that at least the first token is consumed, whatever End returns.
        k_ = std::max(end, k_ + 1);
        return node;
    }

    // DECLARE @a int [= expr], @b nvarchar(20), …
    BatchNode Declare()
    {
        BatchNode node;
        node.kind = BatchNode::Kind::Declare;
        const int end = End(k_);
        int k = k_ + 1;
        while (k < end) {
            if (!IsVariable(k)) {
                error_ = QStringLiteral("DECLARE 之后应是 @变量");
                return node;
            }
            const QString name = VariableName(k);
            ++k;
            if (Is(k, "AS"))
                ++k;
            const int typeStart = k;
            int depth = 0;
            while (k < end && !(depth == 0 && (IsOp(k, u"=") || t_[k].kind == TokenKind::Comma))) {
                depth += t_[k].kind == TokenKind::LParen   ? 1
                         : t_[k].kind == TokenKind::RParen ? -1
                                                           : 0;
                ++k;
            }
            const QString type = Span(typeStart, k);
            // Table variables are refused with an error.
            if (type.trimmed().compare(u"TABLE", Qt::CaseInsensitive) == 0 ||
                type.trimmed().startsWith(u"TABLE", Qt::CaseInsensitive)) {
                error_ = QStringLiteral("不支持表变量 @%1，请改用临时表 #表名").arg(name);
                return node;
            }
            if (type.trimmed().isEmpty()) {
                error_ = QStringLiteral("变量 @%1 缺少类型").arg(name);
                return node;
            }
            QString expression;
            if (IsOp(k, u"=")) {
                const int exprStart = ++k;
                depth = 0;
                while (k < end && !(depth == 0 && t_[k].kind == TokenKind::Comma)) {
                    depth += t_[k].kind == TokenKind::LParen   ? 1
                             : t_[k].kind == TokenKind::RParen ? -1
                                                               : 0;
                    ++k;
                }
                expression = Span(exprStart, k);
            }
            node.variables << name;
            node.types.push_back(ParseLegacyType(type));
            node.expressions << expression;
            if (k < end && t_[k].kind == TokenKind::Comma)
                ++k;
        }
        k_ = end;
        return node;
    }

    // The operator after a variable: =, +=, -=, *=, /=, %=, &=, |=.
    bool Operator(int& k, QString& op) const
    {
        if (IsOp(k, u"=")) {
            op = QStringLiteral("=");
            ++k;
            return true;
        }
        if (k + 1 < Count() && t_[k].kind == TokenKind::Operator && IsOp(k + 1, u"=") &&
            t_[k + 1].pos == t_[k].pos + t_[k].len && QStringView(u"+-*/%&|").contains(Text(k))) {
            op = Text(k).toString() + u'=';
            k += 2;
            return true;
        }
        return false;
    }

    // Statement checked that an @variable follows SET. "SET @n += 1" gives variables ["n"], op
    // "+=" and text "1"; a missing operator or an empty right side is an error.
    BatchNode Set()
    {
        BatchNode node;
        node.kind = BatchNode::Kind::Set;
        const int end = End(k_);
        int k = k_ + 1;
        node.variables << VariableName(k);
        ++k;
        if (!Operator(k, node.op) || k >= end) {
            error_ = QStringLiteral("SET @变量 之后应是 = 和表达式");
            return node;
        }
        node.text = Span(k, end);
        k_ = end;
        return node;
    }

    // SET NOCOUNT, SET IDENTITY_INSERT (the translator knows them) and the other options,
    // which mean nothing here.
    BatchNode SetOption()
    {
        // Only NOCOUNT and IDENTITY_INSERT are kept as statements; any other option leaves the
        // node at its default kind and is only skipped.
        BatchNode node;
        const int end = End(k_);
        const QString option = Up(k_ + 1);
        if (option == u"NOCOUNT" || option == u"IDENTITY_INSERT") {
            node.kind = BatchNode::Kind::Statement;
            node.text = Span(k_, end);
        }
        k_ = std::max(end, k_ + 1);
        return node;
    }

    // Returns the index just after "TOP n" or "TOP (expr)", or k unchanged when there is no TOP.
    // For example, at "TOP (5) @a", depth goes to 1 at '(' and back to 0 at ')', so the result is
    // the index of @a. An unclosed paren gives Count().
    int AfterTop(int k) const
    {
        if (!Is(k, "TOP"))
            return k;
        ++k;
        if (k < Count() && t_[k].kind == TokenKind::LParen) {
            int depth = 0;
            for (; k < Count(); ++k) {
                depth += t_[k].kind == TokenKind::LParen   ? 1
                         : t_[k].kind == TokenKind::RParen ? -1
                                                           : 0;
                if (depth == 0)
                    return k + 1;
            }
            return k;
        }
        return k + 1;
    }

    // A SELECT is an assignment when the first item after DISTINCT or ALL and TOP is an @variable
    // followed by an assignment operator; "SELECT @a" alone returns a value and is not an
    // assignment.
    bool IsSelectAssign() const
    {
        int k = k_ + 1;
        if (Is(k, "DISTINCT") || Is(k, "ALL"))
            ++k;
        k = AfterTop(k);
        if (!IsVariable(k))
            return false;
        ++k;
        QString op;
        return Operator(k, op);
    }

    // SELECT @a = expr, @b = expr [FROM …]
    BatchNode SelectAssign()
    {
        BatchNode node;
        node.kind = BatchNode::Kind::SelectAssign;
        const int end = End(k_);
        // The head SELECT [DISTINCT|ALL] [TOP …] is kept in node.op, and the tail from FROM onward
        // in node.text, so the describer can put the query back together around the expressions.
        int k = AfterTop(k_ + 1 + ((Is(k_ + 1, "DISTINCT") || Is(k_ + 1, "ALL")) ? 1 : 0));
        const QString head = Span(k_, k); // SELECT [TOP n]
        while (k < end) {
            if (!IsVariable(k)) {
                error_ = QStringLiteral("SELECT 给变量赋值时不能同时返回结果");
                return node;
            }
            node.variables << VariableName(k);
            ++k;
            QString op;
            if (!Operator(k, op)) {
                error_ = QStringLiteral("SELECT @变量 之后应是 =");
                return node;
            }
            const int exprStart = k;
            int depth = 0;
            int cases = 0;
            while (k < end) {
                const TokenKind tk = t_[k].kind;
                depth += tk == TokenKind::LParen ? 1 : tk == TokenKind::RParen ? -1 : 0;
                const QString w = Up(k);
                cases += w == u"CASE" ? 1 : (w == u"END" && cases > 0 ? -1 : 0);
                // An expression ends at a top-level comma or at a clause word; paren depth and
                // CASE nesting keep "CASE WHEN … END" and function arguments whole.
                if (depth == 0 && cases == 0 &&
                    (tk == TokenKind::Comma || w == u"FROM" || w == u"WHERE" || w == u"GROUP" ||
                     w == u"HAVING" || w == u"ORDER" || w == u"UNION"))
                    break;
                ++k;
            }
            QString expression = Span(exprStart, k);
            // A compound assignment is rewritten as a plain one: "@n += 2" becomes the expression
            // "@n + (2)".
            if (op != u"=")
                expression = u'@' + node.variables.back() + u' ' + op.left(1) +
                             QStringLiteral(" (") + expression + u')';
            node.expressions << expression;
            if (k < end && t_[k].kind == TokenKind::Comma) {
                ++k;
                continue;
            }
            break;
        }
        node.text = Span(k, end);
        node.op = head;
        k_ = end;
        return node;
    }

    BatchNode Conditional(bool isIf)
    {
        BatchNode node;
        node.kind = isIf ? BatchNode::Kind::If : BatchNode::Kind::While;
        const int start = k_ + 1;
        // In condition mode, the condition ends where the first statement word of the body follows
        // a complete value. For example, "IF @a > 0 SELECT 1 ELSE SELECT 2" gives the condition
        // "@a > 0". An empty condition, or one that runs to the end with no body, is an error.
        const int end = End(start, true);
        if (end <= start || end >= Count()) {
            error_ = QStringLiteral("%1 之后缺少条件或语句").arg(isIf ? u"IF" : u"WHILE");
            return node;
        }
        node.text = Span(start, end);
        k_ = end;
        // The body is a single statement; BEGIN…END provides several. Its own End stops at ELSE,
        // which is then taken as the else branch for IF only.
        node.children.push_back(Statement());
        while (k_ < Count() && t_[k_].kind == TokenKind::Semicolon)
            ++k_;
        if (isIf && Is(k_, "ELSE")) {
            ++k_;
            node.children.push_back(Statement());
        }
        return node;
    }

    BatchNode Begin()
    {
        const QString next = Up(k_ + 1);
        // BEGIN TRAN forms are transaction control, not blocks.
        if (next == u"TRAN" || next == u"TRANSACTION" || next == u"DISTRIBUTED")
            return Transaction(false);
        BatchNode node;
        node.kind = BatchNode::Kind::Block;
        if (next == u"TRY" || next == u"CATCH") {
            error_ = QStringLiteral("不支持 BEGIN %1").arg(next);
            return node;
        }
        ++k_;
        node.children = List(true);
        return node;
    }

    // BEGIN TRAN, COMMIT, SAVE: the caller's transaction holds the whole batch. ROLLBACK
    // ends the batch with a failure, so that the caller rolls back.
    BatchNode Transaction(bool rollback)
    {
        BatchNode node;
        node.kind = rollback ? BatchNode::Kind::Rollback : BatchNode::Kind::Nothing;
        ++k_;
        if (Is(k_, "DISTRIBUTED"))
            ++k_;
        // After TRAN, TRANSACTION or WORK, an optional name (a word or an @variable) is skipped.
        // It is not skipped when it is a statement word or END, since that starts what follows.
        if (Is(k_, "TRAN") || Is(k_, "TRANSACTION") || Is(k_, "WORK")) {
            ++k_;
            if (k_ < Count() && (t_[k_].kind == TokenKind::Word || IsVariable(k_)) &&
                !IsStatementWord(Up(k_)) && Up(k_) != u"END")
                ++k_;
        }
        return node;
    }

    // RAISERROR(message, severity, state[, arguments]) [WITH …]
    BatchNode RaiseError()
    {
        BatchNode node;
        node.kind = BatchNode::Kind::Raise;
        int k = k_ + 1;
        if (k >= Count() || t_[k].kind != TokenKind::LParen) {
            error_ = QStringLiteral("RAISERROR 之后应是括号中的参数");
            return node;
        }
        // Arguments are split at commas at depth 1, which is directly inside the outer
        // parentheses, and the last one is taken at the closing paren. For example,
        // "RAISERROR('x', 16, 1)" gives "'x'", "16" and "1".
        int depth = 0;
        int argStart = k + 1;
        for (; k < Count(); ++k) {
            const TokenKind tk = t_[k].kind;
            if (tk == TokenKind::LParen) {
                ++depth;
            } else if (tk == TokenKind::RParen) {
                if (--depth == 0) {
                    node.expressions << Span(argStart, k);
                    break;
                }
            } else if (tk == TokenKind::Comma && depth == 1) {
                node.expressions << Span(argStart, k);
                argStart = k + 1;
            }
        }
        // Also skips trailing options such as WITH …, through End, while always passing the
        // closing paren.
        k_ = std::max(End(k_), k + 1);
        if (node.expressions.size() < 2)
            error_ = QStringLiteral("RAISERROR 需要消息和严重级别");
        return node;
    }

    // THROW number, message, state (without arguments it only makes sense in CATCH).
    BatchNode Throw()
    {
        BatchNode node;
        node.kind = BatchNode::Kind::Raise;
        const int end = End(k_);
        QStringList args;
        int argStart = k_ + 1;
        int depth = 0;
        for (int k = k_ + 1; k < end; ++k) {
            const TokenKind tk = t_[k].kind;
            depth += tk == TokenKind::LParen ? 1 : tk == TokenKind::RParen ? -1 : 0;
            if (tk == TokenKind::Comma && depth == 0) {
                args << Span(argStart, k);
                argStart = k + 1;
            }
        }
        if (argStart < end)
            args << Span(argStart, end);
        node.expressions << (args.size() >= 2 ? args[1] : QStringLiteral("'THROW'"))
                         << QStringLiteral("16");
        k_ = end;
        return node;
    }

    QStringView src_;
    std::vector<Token> t_;
    int k_ = 0;
    QString error_;
};

} // namespace

// Whether the text holds '@' or one of the words that make a batch: a quick look that spares
// most statements the tokenising.
bool MayBeBatch(QStringView sql)
{
    // Scans raw text, so words inside string literals or comments also match; IsTsqlBatch then
    // decides on real tokens.
    static const char* const kWords[] = {"IF",    "WHILE",     "DECLARE", "BEGIN",
                                         "PRINT", "RAISERROR", "THROW",   "RETURN"};
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const char16_t c = sql[i].unicode();
        if (c == u'@')
            return true;
        // Clearing bit 0x20 turns ASCII lower-case letters into upper case, so the scan is
        // case-insensitive without a conversion call.
        const char16_t up = c & ~0x20;
        if (up < u'A' || up > u'Z') {
            ++i;
            continue;
        }
        qsizetype j = i;
        char word[10];
        int length = 0;
        while (j < n) {
            const char16_t w = sql[j].unicode();
            const char16_t wu = w & ~0x20;
            if (!((wu >= u'A' && wu <= u'Z') || (w >= u'0' && w <= u'9') || w == u'_'))
                break;
            // Only the first ten characters are stored. Words longer than nine characters cannot
            // be any of kWords, since RAISERROR is the longest, so they are never compared.
            if (length < 10)
                word[length] = static_cast<char>(wu);
            ++length;
            ++j;
        }
        if (length <= 9) {
            for (const char* k : kWords) {
                if (std::strlen(k) == static_cast<size_t>(length) &&
                    std::memcmp(k, word, static_cast<size_t>(length)) == 0)
                    return true;
            }
        }
        i = j;
    }
    return false;
}

// The cheap text scan runs first; tokenizing happens only when it finds a candidate.
bool IsTsqlBatch(QStringView sql)
{
    return MayBeBatch(sql) && BatchReader(sql).NeedsInterpreter();
}

Batch ParseBatch(QStringView sql)
{
    return BatchReader(sql).Read();
}

// Replaces each @variable with "CAST(?N AS type)", or "$N" for PostgreSQL. N is the 1-based
// position of the variable's first appearance in order, so repeats reuse a number. For example,
// "SELECT @a + @b + @a" becomes ?1, ?2, ?1, and order is [a, b]. An undeclared variable sets error
// and returns false.
bool BindBatchVariables(QStringView statement, const std::vector<BatchVariableType>& declared,
                        Dialect target, QString& out, QStringList& order, QString& error)
{
    out.clear();
    order.clear();
    qsizetype copied = 0;
    for (const Token& t : Tokenize(statement)) {
        const QStringView text = statement.mid(t.pos, t.len);
        QString name;
        QString type;
        if (t.kind == TokenKind::Parameter && text.startsWith(u'@')) {
            name = text.mid(1).toString().toLower();
            const auto found =
                std::find_if(declared.begin(), declared.end(),
                             [&](const BatchVariableType& v) { return v.name == name; });
            if (found == declared.end()) {
                error = QStringLiteral("必须先声明变量 @%1").arg(text.mid(1));
                return false;
            }
            // The first declaration with this name wins, and its type is used as originally
            // written.
            type = found->type.original;
        } else if (t.kind == TokenKind::Variable &&
                   text.compare(u"@@ROWCOUNT", Qt::CaseInsensitive) == 0) {
            // Kept with its '@@' prefix, so Parameters shows it as is rather than adding another
            // '@'.
            name = QStringLiteral("@@rowcount");
            type = QStringLiteral("int");
        } else {
            continue;
        }
        qsizetype number = order.indexOf(name);
        if (number < 0) {
            order << name;
            number = order.size() - 1;
        }
        // Text between replaced tokens, including spacing and comments, is copied unchanged.
        out += statement.mid(copied, t.pos - copied);
        out += "CAST(" + QString(target == Dialect::PostgreSQL ? u'$' : u'?') +
               QString::number(number + 1) + " AS " + type + u')';
        copied = t.pos + t.len;
    }
    out += statement.mid(copied);
    return true;
}

namespace {

// declared_ grows as Declare nodes are visited in tree order, so a statement can bind only
// variables declared above it, whichever branch they were in.
class BatchDescriber {
public:
    explicit BatchDescriber(Dialect target)
        : target_(target)
    {
    }

    void List(const std::vector<BatchNode>& nodes, int depth)
    {
        for (const BatchNode& n : nodes)
            Node(n, depth);
    }

    QString Text() const { return lines_.join(u'\n'); }

private:
    QString Translated(const QString& legacy)
    {
        QString bound;
        QStringList order;
        QString error;
        // A binding error becomes a comment line in place of that statement, rather than failing
        // the whole description.
        if (!BindBatchVariables(legacy, declared_, target_, bound, order, error))
            return "-- " + error;
        return TranslateSql(bound, target_) + Parameters(order);
    }

    // Which parameter stands for which variable: "  -- ?1 = @n".
    QString Parameters(const QStringList& order) const
    {
        QStringList names;
        for (qsizetype k = 0; k < order.size(); ++k)
            names << QString(target_ == Dialect::PostgreSQL ? QChar(u'$') : QChar(u'?')) +
                         QString::number(k + 1) + " = " +
                         (order[k].startsWith(u'@') ? order[k] : u'@' + order[k]);
        // Adds the "  -- " marker, which Node looks for to place the ';' before the trailing
        // comment.
        return names.isEmpty() ? QString() : "  -- " + names.join(QStringLiteral(", "));
    }

    void Line(int depth, const QString& text) { lines_ << QString(depth * 2, u' ') + text; }

    void Node(const BatchNode& n, int depth)
    {
        switch (n.kind) {
        case BatchNode::Kind::Statement: {
            QString text = Translated(n.text);
            const qsizetype comment = text.lastIndexOf(QStringLiteral("  -- "));
            // The ';' goes before the parameter comment when one exists, otherwise at the end.
            text.insert(comment < 0 ? text.size() : comment, u';');
            Line(depth, text);
            break;
        }
        case BatchNode::Kind::Declare:
            for (qsizetype k = 0; k < n.variables.size(); ++k) {
                // The variable is recorded before its initializer is translated, so the
                // initializer can bind it as well as earlier variables.
                declared_.push_back({n.variables[k], n.types[static_cast<size_t>(k)]});
                Line(depth, "-- DECLARE @" + n.variables[k] + u' ' +
                                n.types[static_cast<size_t>(k)].original);
                if (!n.expressions[k].trimmed().isEmpty())
                    Line(depth, "--   = " + Translated("SELECT " + n.expressions[k]));
            }
            break;
        case BatchNode::Kind::Set:
            Line(depth, "-- SET @" + n.variables.front() + u' ' + n.op + u' ' +
                            Translated("SELECT " + n.text));
            break;
        case BatchNode::Kind::SelectAssign:
            Line(depth, "-- @" + n.variables.join(QStringLiteral(", @")) + " = " +
                            Translated(n.op + u' ' + n.expressions.join(QStringLiteral(", ")) +
                                       u' ' + n.text));
            break;
        case BatchNode::Kind::If:
        case BatchNode::Kind::While:
            Line(depth, (n.kind == BatchNode::Kind::If ? QStringLiteral("-- IF ")
                                                       : QStringLiteral("-- WHILE ")) +
                            Translated("SELECT CASE WHEN (" + n.text + ") THEN 1 ELSE 0 END"));
            Node(n.children.front(), depth + 1);
            if (n.children.size() > 1) {
                Line(depth, QStringLiteral("-- ELSE"));
                Node(n.children[1], depth + 1);
            }
            break;
        case BatchNode::Kind::Block:
            // A BEGIN…END block adds no indentation of its own; only IF and WHILE bodies are
            // indented.
            List(n.children, depth);
            break;
        case BatchNode::Kind::Raise:
            Line(depth, "-- RAISERROR " + n.expressions.join(QStringLiteral(", ")));
            break;
        case BatchNode::Kind::Break:
            Line(depth, QStringLiteral("-- BREAK"));
            break;
        case BatchNode::Kind::Continue:
            Line(depth, QStringLiteral("-- CONTINUE"));
            break;
        case BatchNode::Kind::Return:
            Line(depth, QStringLiteral("-- RETURN"));
            break;
        case BatchNode::Kind::Rollback:
            Line(depth, QStringLiteral("-- ROLLBACK: the batch fails"));
            break;
        case BatchNode::Kind::Nothing:
            break;
        }
    }

    Dialect target_;
    std::vector<BatchVariableType> declared_;
    QStringList lines_;
};

} // namespace

// A parse error is returned as a single comment line, and nothing from the batch is rendered.
QString DescribeBatch(QStringView sql, Dialect target)
{
    const Batch batch = ParseBatch(sql);
    if (!batch.error.isEmpty())
        return "-- " + batch.error;
    BatchDescriber describer(target);
    describer.List(batch.nodes, 0);
    return "-- T-SQL batch, run statement by statement:\n" + describer.Text();
}

} // namespace zk::sql
