/*
 * Translates SQL for a target dialect. The text is tokenized once and token ranges are handed to
 * Rewriter. A text without any ';' token is one range. Otherwise each range between separators is
 * rewritten on its own and joined back together with ';'. RefusalMessage looks for a zk_refuse
 * call in already translated text and recovers its string argument.
 */
#include "data/sql/sql_translate.h"

#include "data/sql/sql_rewriter.h"
#include "data/sql/sql_tokenizer.h"

#include <algorithm>

namespace zk::sql {

QString TranslateSql(const QString& sql, Dialect target)
{
    // The tokens go into a buffer the thread keeps (a translation inside a translation, as for
    // DLookup's text, takes a buffer of its own).
    thread_local std::vector<Token> buffer;
    thread_local int depth = 0;
    std::vector<Token> own;
    // Only the outermost call on a thread uses the shared buffer. A nested call that reused it
    // would overwrite tokens the outer Rewriter is still reading. The guard lowers depth again on
    // every return path.
    std::vector<Token>& tokens = depth == 0 ? buffer : own;
    struct Depth {
        int& d;
        explicit Depth(int& value)
            : d(value)
        {
            ++d;
        }
        ~Depth() { --d; }
    } guard(depth);
    Tokenize(sql, tokens);
    const int n = static_cast<int>(tokens.size());
    // A ';' inside a string, name or comment belongs to that token, so only real separators split
    // the script.
    if (std::none_of(tokens.begin(), tokens.end(),
                     [](const Token& t) { return t.kind == TokenKind::Semicolon; }))
        return Rewriter(sql, tokens, 0, n, target).Translate();
    QString out;
    out.reserve(sql.size() + 32);
    int start = 0;
    // The pass with k == n handles the range after the last ';'.
    for (int k = 0; k <= n; ++k) {
        if (k < n && tokens[k].kind != TokenKind::Semicolon)
            continue;
        const QString statement = Rewriter(sql, tokens, start, k, target).Translate();
        if (statement.isNull()) {
            // Nothing left of it: it goes with its separator (the one before it when last).
            if (k == n && start > 0 && out.endsWith(u';'))
                out.chop(1);
        } else {
            out += statement;
            if (k < n)
                out += u';';
        }
        start = k + 1;
    }
    return out;
}

std::optional<QString> RefusalMessage(QStringView translated)
{
    // This cheap substring test spares tokenizing most texts.
    if (!translated.contains(u"zk_refuse"))
        return std::nullopt;
    const std::vector<Token> tokens = Tokenize(translated);
    std::vector<const Token*> sig;
    for (const Token& t : tokens) {
        if (!IsTrivia(t.kind))
            sig.push_back(&t);
    }
    // Trivia is skipped, so "zk_refuse ( 'x')" matches too. The k + 2 bound keeps all three
    // indexes inside sig.
    for (size_t k = 0; k + 2 < sig.size(); ++k) {
        if (sig[k]->kind != TokenKind::Word ||
            translated.mid(sig[k]->pos, sig[k]->len).compare(u"zk_refuse", Qt::CaseInsensitive) !=
                0 ||
            sig[k + 1]->kind != TokenKind::LParen || sig[k + 2]->kind != TokenKind::String)
            continue;
        const QStringView literal = translated.mid(sig[k + 2]->pos, sig[k + 2]->len);
        // Strips the outer quotes and undoes the doubling, so the literal 'it''s' gives it's.
        return literal.mid(1, literal.size() - 2)
            .toString()
            .replace(QStringLiteral("''"), QStringLiteral("'"));
    }
    return std::nullopt;
}

} // namespace zk::sql
