/*
 * Statement texts are read through the SQL tokenizer rather than character by character, so
 * semicolons, question marks and names inside strings, quoted names or comments are told apart
 * from real SQL. Each token's position and length index back into the original text. That is how
 * statements, table names and the text between placeholders are copied out unchanged, and how only
 * the chosen tokens are rewritten. Whitespace and comments are trivia: they are ignored when
 * deciding what a statement holds.
 */
#include "data/backends/statement_text.h"

#include "data/sql/sql_tokenizer.h"

namespace zk {

namespace {

using sql::Token;
using sql::TokenKind;
using sql::Word;

// The name inside quotes or brackets, or the word itself.
QString NameText(QStringView sql, const Token& t)
{
    const QStringView text = sql.mid(t.pos, t.len);
    // Quoted and bracketed tokens lose their first and last characters, so [Order] and "Order"
    // both give Order.
    if ((t.kind == TokenKind::Quoted || t.kind == TokenKind::Bracketed) && text.size() >= 2)
        return text.mid(1, text.size() - 2).toString();
    return text.toString();
}

bool IsName(const Token& t)
{
    return t.kind == TokenKind::Word || t.kind == TokenKind::Quoted ||
           t.kind == TokenKind::Bracketed;
}

std::vector<Token> Significant(QStringView sql)
{
    std::vector<Token> tokens;
    for (const Token& t : sql::Tokenize(sql)) {
        if (!sql::IsTrivia(t.kind))
            tokens.push_back(t);
    }
    return tokens;
}

} // namespace

QStringList SplitStatements(const QString& script)
{
    QStringList statements;
    int start = 0;
    bool content = false;
    const std::vector<Token> tokens = sql::Tokenize(script);
    for (const Token& t : tokens) {
        if (t.kind == TokenKind::Semicolon) {
            // content records whether a non-trivia token came since the last ';'. So "a; ; --
            // note" yields only "a". Each kept piece leaves out its semicolon but keeps its
            // surrounding blanks.
            if (content)
                statements.append(script.mid(start, t.pos - start));
            start = t.pos + t.len;
            content = false;
        } else if (!sql::IsTrivia(t.kind)) {
            content = true;
        }
    }
    if (content)
        statements.append(script.mid(start));
    return statements;
}

InsertTarget ReadInsertTarget(const QString& statement)
{
    InsertTarget target;
    const std::vector<Token> t = Significant(statement);
    size_t k = 0;
    // At least three significant tokens are needed, with INSERT first; INTO is optional.
    if (t.size() < 3 || t[k].word != Word::Insert)
        return target;
    ++k;
    if (t[k].word == Word::Into)
        ++k;
    if (k >= t.size() || !IsName(t[k]))
        return target;
    target.isInsert = true;
    const int tableStart = t[k].pos;
    int tableEnd = t[k].pos + t[k].len;
    ++k;
    // A dotted name such as main.t or [s].[t] is taken whole, from the start of its first part to
    // the end of its last, exactly as written.
    while (k + 1 < t.size() && t[k].kind == TokenKind::Dot && IsName(t[k + 1])) {
        tableEnd = t[k + 1].pos + t[k + 1].len;
        k += 2;
    }
    target.table = statement.mid(tableStart, tableEnd - tableStart);
    if (k < t.size() && t[k].kind == TokenKind::LParen) {
        target.hasColumns = true;
        // Only name tokens up to ')' are gathered, so commas are skipped. Without a ')' the rest
        // of the statement is read.
        for (++k; k < t.size() && t[k].kind != TokenKind::RParen; ++k) {
            if (IsName(t[k]))
                target.columns.append(NameText(statement, t[k]));
        }
    }
    return target;
}

QString NumberedParameters(const QString& statement)
{
    QString numbered;
    int copied = 0;
    int number = 0;
    for (const Token& t : sql::Tokenize(statement)) {
        // Only a parameter token that is a single '?' is numbered, and other parameter tokens are
        // copied unchanged. For example, "a=? and b=?" becomes "a=$1 and b=$2".
        if (t.kind != TokenKind::Parameter || t.len != 1 || statement[t.pos] != u'?')
            continue;
        numbered += QStringView(statement).mid(copied, t.pos - copied);
        numbered += u'$' + QString::number(++number);
        copied = t.pos + t.len;
    }
    numbered += QStringView(statement).mid(copied);
    return numbered;
}

QHash<QString, QString> NameSpellings(const QString& sql)
{
    QHash<QString, QString> spellings;
    for (const Token& t : sql::Tokenize(sql)) {
        if (IsName(t)) {
            const QString name = NameText(sql, t);
            const QString key = name.toLower();
            // The first spelling wins: with "Name ... NAME", the key "name" maps to "Name".
            if (!spellings.contains(key))
                spellings.insert(key, name);
        }
    }
    return spellings;
}

} // namespace zk
