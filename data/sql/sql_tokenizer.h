#pragma once

#include "data/sql/sql_words.h"

#include <QStringView>
#include <vector>

namespace zk::sql {

enum class TokenKind : quint8 {
    Space,       // blanks, tabs, line breaks
    Comment,     // -- to the end of the line, /* … */
    Word,        // name or keyword, letters of any script
    Bracketed,   // [name]
    Quoted,      // "name"
    String,      // 'text' with '' for a quote
    NString,     // N'text'
    DateLiteral, // #date#
    Number,
    Parameter, // ?, :name, @name, $1
    Variable,  // @@name
    Operator,
    LParen,
    RParen,
    Comma,
    Semicolon,
    Dot,
};

struct Token {
    int pos = 0;
    int len = 0;
    TokenKind kind = TokenKind::Space;
    Word word = Word::None; // for Word tokens
    bool broken = false;    // unterminated string, name or comment: it runs to the end of the text
};

inline bool IsTrivia(TokenKind k)
{
    return k == TokenKind::Space || k == TokenKind::Comment;
}

// Whether a token can be the last of a value, so that a keyword after it begins something new
// (a T-SQL statement that follows without ';'): a literal, a name, a parameter, ')' or END.
inline bool EndsValue(const Token& t)
{
    switch (t.kind) {
    case TokenKind::Number:
    case TokenKind::String:
    case TokenKind::NString:
    case TokenKind::DateLiteral:
    case TokenKind::Bracketed:
    case TokenKind::Quoted:
    case TokenKind::Parameter:
    case TokenKind::Variable:
    case TokenKind::RParen:
        return true;
    case TokenKind::Word:
        return !IsReserved(t.word) || t.word == Word::End;
    default:
        return false;
    }
}

// Splits a statement or script into tokens that cover every character of it, in order.
std::vector<Token> Tokenize(QStringView sql);
// The same into `out`, which is cleared first (its memory is kept for the next text).
void Tokenize(QStringView sql, std::vector<Token>& out);

} // namespace zk::sql
