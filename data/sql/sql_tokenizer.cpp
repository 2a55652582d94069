/*
 * Splits SQL text into tokens that leave no gaps. A Scanner moves one cursor through the text. For
 * each token, Run records where it starts, Scan picks a kind from the first one or two characters
 * and moves the cursor past the token, and the length is how far the cursor moved. Every branch of
 * Scan moves the cursor at least one character, so the loop always ends and the tokens cover the
 * text in order. An unterminated string, name or comment runs to the end of the text and is marked
 * broken rather than rejected. Words are classified by LookupWord, and a '#' run is checked with
 * ParseLegacyDateTime.
 */
#include "data/sql/sql_tokenizer.h"

#include "data/sql/legacy_dates.h"

namespace zk::sql {

namespace {

// Jet date literals are short; a longer run between two '#' is something else.
constexpr int kLongestDateLiteral = 40;

bool IsBlank(char16_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsDigit(char16_t c)
{
    return c >= '0' && c <= '9';
}

bool IsWordStart(char16_t c)
{
    // Outside ASCII, any letter or surrogate half can start a word, so names in any script,
    // including characters outside the BMP, become Word tokens.
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    return QChar::isLetter(c) || QChar::isSurrogate(c);
}

// ASCII characters that continue a name: letters, digits, '_', '$', '#'.
constexpr bool kAsciiWordChar[128] = {
    // 0-31
    false, false, false, false, false, false, false, false, false, false, false, false, false,
    false, false, false, false, false, false, false, false, false, false, false, false, false,
    false, false, false, false, false, false,
    // ' ' ! " # $
    false, false, false, true, true,
    // % & ' ( ) * + , - . /
    false, false, false, false, false, false, false, false, false, false, false,
    // 0-9
    true, true, true, true, true, true, true, true, true, true,
    // : ; < = > ? @
    false, false, false, false, false, false, false,
    // A-Z
    true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true,
    true, true, true, true, true, true, true, true, true, true,
    // [ \ ] ^ _ `
    false, false, false, false, true, false,
    // a-z
    true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true,
    true, true, true, true, true, true, true, true, true, true,
    // { | } ~ DEL
    false, false, false, false, false};

inline bool IsWordChar(char16_t c)
{
    // Outside ASCII, a name continues through letters, digits, surrogate halves and non-spacing
    // marks, so combining accents stay inside the word.
    if (c < 0x80)
        return kAsciiWordChar[c];
    return QChar::isLetterOrNumber(c) || QChar::isSurrogate(c) ||
           QChar::category(c) == QChar::Mark_NonSpacing;
}

class Scanner {
public:
    explicit Scanner(QStringView s)
        : p_(s.data())
        , n_(static_cast<int>(s.size()))
    {
    }

    void Run(std::vector<Token>& out)
    {
        // Clearing is needed because the caller may pass a reused buffer that still holds the
        // tokens of the previous text.
        out.clear();
        out.reserve(static_cast<size_t>(n_ / 2 + 8));
        while (i_ < n_) {
            Token t;
            t.pos = i_;
            Scan(t);
            t.len = i_ - t.pos;
            out.push_back(t);
        }
    }

private:
    // Past the end this returns '\0', which no test matches, so lookahead at i_ + 1 or further
    // needs no bounds check.
    char16_t At(int k) const { return k < n_ ? p_[k].unicode() : u'\0'; }

    void Scan(Token& t)
    {
        const char16_t c = At(i_);
        const char16_t next = At(i_ + 1);
        if (IsBlank(c)) {
            while (i_ < n_ && IsBlank(At(i_)))
                ++i_;
            t.kind = TokenKind::Space;
        } else if (c == '-' && next == '-') {
            while (i_ < n_ && At(i_) != '\n')
                ++i_;
            t.kind = TokenKind::Comment;
        } else if (c == '/' && next == '*') {
            t.kind = TokenKind::Comment;
            ScanBlockComment(t);
        } else if (c == '\'') {
            t.kind = TokenKind::String;
            ScanDelimited(t, '\'');
        } else if ((c == 'N' || c == 'n') && next == '\'') {
            t.kind = TokenKind::NString;
            ++i_;
            ScanDelimited(t, '\'');
        } else if (c == '[') {
            t.kind = TokenKind::Bracketed;
            ScanDelimited(t, ']');
        } else if (c == '"') {
            t.kind = TokenKind::Quoted;
            ScanDelimited(t, '"');
        } else if (c == '#') {
            ScanHash(t);
        } else if (IsDigit(c) || (c == '.' && IsDigit(next))) {
            t.kind = TokenKind::Number;
            ScanNumber();
        } else if (IsWordStart(c)) {
            ScanWord(t);
        } else {
            ScanPunctuation(t, c, next);
        }
    }

    // A quoted run whose closing character is doubled to stand for itself.
    void ScanDelimited(Token& t, char16_t close)
    {
        ++i_;
        while (i_ < n_) {
            if (At(i_) == close) {
                // A doubled closing character stays inside the token. For 'it''s', the second
                // quote is followed by a third, so both are skipped and the scan goes on to the
                // final quote.
                if (At(i_ + 1) == close) {
                    i_ += 2;
                    continue;
                }
                ++i_;
                return;
            }
            ++i_;
        }
        // Here i_ equals n_, so the token already reaches the end of the text.
        t.broken = true;
    }

    void ScanBlockComment(Token& t)
    {
        i_ += 2;
        while (i_ < n_) {
            if (At(i_) == '*' && At(i_ + 1) == '/') {
                i_ += 2;
                return;
            }
            ++i_;
        }
        t.broken = true;
    }

    // '#' opens a Jet date literal when a date follows up to the next '#'; otherwise it starts
    // a T-SQL temporary table name or stands alone.
    void ScanHash(Token& t)
    {
        // Searches at most kLongestDateLiteral characters after the '#'. A line break or a quote
        // ends the search early.
        for (int k = i_ + 1; k < n_ && k - i_ <= kLongestDateLiteral; ++k) {
            const char16_t c = At(k);
            if (c == '\n' || c == '\'')
                break;
            if (c == '#') {
                // Only the text strictly between the two '#' goes to the parser. The first closing
                // '#' decides the outcome: if its text does not parse, no later '#' is tried.
                if (ParseLegacyDateTime(QStringView(p_ + i_ + 1, k - i_ - 1))) {
                    t.kind = TokenKind::DateLiteral;
                    i_ = k + 1;
                    return;
                }
                break;
            }
        }
        // "#tmp" becomes a Word that includes the '#', because ScanWord steps over its first
        // character without testing it.
        if (IsWordChar(At(i_ + 1))) {
            ScanWord(t);
            return;
        }
        t.kind = TokenKind::Operator;
        ++i_;
    }

    void ScanNumber()
    {
        // The hex branch is taken for "0x" or "0X". OR-ing with 0x20 folds ASCII capitals to lower
        // case, so 'F' (0x46) becomes 'f' (0x66) and passes the range check.
        if (At(i_) == '0' && (At(i_ + 1) == 'x' || At(i_ + 1) == 'X')) {
            i_ += 2;
            while (i_ < n_ &&
                   (IsDigit(At(i_)) || ((At(i_) | 0x20) >= 'a' && (At(i_) | 0x20) <= 'f')))
                ++i_;
            return;
        }
        while (IsDigit(At(i_)))
            ++i_;
        if (At(i_) == '.') {
            ++i_;
            while (IsDigit(At(i_)))
                ++i_;
        }
        const char16_t e = At(i_);
        // The exponent is taken only when digits follow it. "1e+5" is one number, but in "1e" the
        // number stops before the 'e', which then starts a Word.
        if (e == 'e' || e == 'E') {
            int k = i_ + 1;
            if (At(k) == '+' || At(k) == '-')
                ++k;
            if (IsDigit(At(k))) {
                i_ = k;
                while (IsDigit(At(i_)))
                    ++i_;
            }
        }
    }

    void ScanWord(Token& t)
    {
        ++i_;
        while (i_ < n_ && IsWordChar(At(i_)))
            ++i_;
        t.kind = TokenKind::Word;
        // The lookup sees the whole token text from its start, including a leading '#'.
        t.word = LookupWord(QStringView(p_ + t.pos, i_ - t.pos));
    }

    void ScanPunctuation(Token& t, char16_t c, char16_t next)
    {
        // i_ is already past c, so At(i_) is the same character as next.
        ++i_;
        switch (c) {
        case '(':
            t.kind = TokenKind::LParen;
            return;
        case ')':
            t.kind = TokenKind::RParen;
            return;
        case ',':
            t.kind = TokenKind::Comma;
            return;
        case ';':
            t.kind = TokenKind::Semicolon;
            return;
        case '.':
            t.kind = TokenKind::Dot;
            return;
        case '?':
            t.kind = TokenKind::Parameter;
            // A '?' swallows the digits that follow it, so "?12" is a single parameter.
            while (IsDigit(At(i_)))
                ++i_;
            return;
        case '@':
            // For "@@IDENTITY", i_ points at the second '@' and At(i_ + 1) is 'I'. The extra
            // increment steps over the second '@' before the name is read.
            if (next == '@' && IsWordStart(At(i_ + 1))) {
                t.kind = TokenKind::Variable;
                ++i_;
                SkipWordChars();
                return;
            }
            if (IsWordStart(next)) {
                t.kind = TokenKind::Parameter;
                SkipWordChars();
                return;
            }
            // An '@' that no name follows falls through and becomes a one-character Operator.
            break;
        case ':':
            // "::" is not followed by a word start, so it falls through and IsTwoCharOperator
            // turns it into one two-character Operator.
            if (IsWordStart(next)) {
                t.kind = TokenKind::Parameter;
                SkipWordChars();
                return;
            }
            break;
        case '$':
            if (IsDigit(next)) {
                t.kind = TokenKind::Parameter;
                while (IsDigit(At(i_)))
                    ++i_;
                return;
            }
            break;
        default:
            break;
        }
        t.kind = TokenKind::Operator;
        // The second character is consumed only for the known pairs, so "<>" is one token while
        // "<-" is two.
        if (IsTwoCharOperator(c, next))
            ++i_;
    }

    static bool IsTwoCharOperator(char16_t c, char16_t next)
    {
        switch (c) {
        case '<':
            return next == '>' || next == '=' || next == '<';
        case '>':
            return next == '=' || next == '>';
        case '!':
            return next == '=' || next == '<' || next == '>';
        case '=':
            return next == '=';
        case '|':
            return next == '|';
        case ':':
            return next == ':';
        // A '-' followed by '-' never gets here, because Scan takes "--" as a comment first.
        case '-':
            return next == '>';
        default:
            return false;
        }
    }

    void SkipWordChars()
    {
        while (i_ < n_ && IsWordChar(At(i_)))
            ++i_;
    }

    // Points into the caller's text, which must outlive the Scanner. i_ is the single cursor that
    // every scan routine advances, and it always stays at or below n_.
    const QChar* p_;
    int n_;
    int i_ = 0;
};

} // namespace

std::vector<Token> Tokenize(QStringView sql)
{
    std::vector<Token> out;
    // The Scanner is a temporary created for this call, so its cursor starts at zero for each
    // text.
    Scanner(sql).Run(out);
    return out;
}

void Tokenize(QStringView sql, std::vector<Token>& out)
{
    Scanner(sql).Run(out);
}

} // namespace zk::sql
