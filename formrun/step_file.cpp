/*
 * Reads a step file into Steps, refusing the whole file at its first mistake. ParseStepFile splits
 * the text into lines, TokenizeLine cuts each into bare words and quoted texts, and ReadStep looks
 * up the step name (one word, or "expect" plus the next) in the step vocabulary and checks each
 * argument's count and kind through Mismatch. A bad line clears the steps, so the caller gets
 * either every step or none. QuoteText writes a text back in the form TokenizeLine reads, for each
 * step's source.
 */
#include "formrun/step_file.h"

#include "formrun/step_vocabulary.h"

#include <QRegularExpression>

namespace zk::formrun {

namespace {

const QString kExpect = QStringLiteral("expect");

// Adds the character for an escape after a backslash; false for any other, which TokenizeLine
// reports as an unknown escape.
bool ReadEscape(QChar c, QString& text)
{
    switch (c.unicode()) {
    case u'"':
    case u'\\':
        text += c;
        return true;
    case u'n':
        text += u'\n';
        return true;
    case u'r':
        text += u'\r';
        return true;
    case u't':
        text += u'\t';
        return true;
    default:
        return false;
    }
}

bool IsReference(const QString& word)
{
    // One to three digit groups joined by colons, e.g. "3", "2:5", "1:0:4"; "1:2:3:4" and "a:1"
    // fail.
    static const QRegularExpression pattern(QStringLiteral("^\\d+(:\\d+){0,2}$"));
    return pattern.match(word).hasMatch();
}

bool IsNumber(const QString& word)
{
    // One to nine digits, so the value fits an int; leading zeros such as "007" pass.
    static const QRegularExpression pattern(QStringLiteral("^\\d{1,9}$"));
    return pattern.match(word).hasMatch();
}

// Why `token` does not fit `kind`; empty when it does.
QString Mismatch(const Token& token, ArgKind kind, const StepEntry& entry)
{
    const QString shown = token.quoted ? QuoteText(token.text) : token.text;
    // A text argument takes any word, quoted or bare; every other kind refuses quotes.
    if (kind == ArgKind::Text)
        return {};
    if (token.quoted)
        return QStringLiteral("%1 不应加引号").arg(shown);
    switch (kind) {
    case ArgKind::Reference:
        return IsReference(token.text)
                   ? QString()
                   : QStringLiteral("%1 不是控件引用（n、x:n 或 t:p:n）").arg(shown);
    case ArgKind::Number:
    case ArgKind::Numbers:
        return IsNumber(token.text) ? QString() : QStringLiteral("%1 不是整数").arg(shown);
    case ArgKind::Choice:
        if (entry.choices.contains(token.text))
            return {};
        // A long list (the key names) is better read in the usage line.
        return entry.choices.size() > 8
                   ? QStringLiteral("%1 不是可用的名称").arg(shown)
                   : QStringLiteral("%1 应为 %2 之一").arg(shown, entry.choices.join(u'|'));
    case ArgKind::Text:
        break;
    }
    return {};
}

// The step of one line's words; an error text instead when they do not make one.
QString ReadStep(const QList<Token>& tokens, Step& step)
{
    if (tokens.first().quoted)
        return QStringLiteral("一行须以步骤名开头");
    QString name = tokens.first().text;
    qsizetype first = 1;
    // "expect" joins the next bare word into the name, so `expect X "a"` is looked up as "expect
    // X" with "a" as its argument.
    if (name == kExpect) {
        if (tokens.size() < 2 || tokens[1].quoted)
            return QStringLiteral("expect 后须写检查的种类");
        name += u' ' + tokens[1].text;
        first = 2;
    }
    step.entry = FindStep(name);
    if (!step.entry)
        return QStringLiteral("未知的步骤 \"%1\"").arg(name);
    const std::vector<ArgKind>& kinds = step.entry->args;
    const qsizetype given = tokens.size() - first;
    // A trailing Numbers kind takes one or more numbers: kinds [Reference, Numbers] with "2:5 1 4
    // 9" give four arguments, at least two, and min(i, wanted-1) checks every one past the first
    // as Numbers.
    const bool rest = !kinds.empty() && kinds.back() == ArgKind::Numbers;
    const qsizetype wanted = qsizetype(kinds.size());
    if (rest ? given < wanted : given != wanted)
        return QStringLiteral("参数个数不对，应写作: %1").arg(step.entry->usage);
    for (qsizetype i = 0; i < given; ++i) {
        const ArgKind kind = kinds[size_t(std::min(i, wanted - 1))];
        const QString problem = Mismatch(tokens[first + i], kind, *step.entry);
        if (!problem.isEmpty())
            return problem + QStringLiteral("；应写作: ") + step.entry->usage;
        step.args.append(tokens[first + i].text);
    }
    QStringList shown;
    for (const Token& token : tokens)
        shown.append(token.quoted ? QuoteText(token.text) : token.text);
    // The source is rebuilt from the tokens, so spacing is normalized, comments dropped and texts
    // requoted.
    step.source = shown.join(u' ');
    return {};
}

} // namespace

std::optional<QList<Token>> TokenizeLine(const QString& line, QString& error)
{
    QList<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        const QChar c = line[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // A "#" outside a text ends the line's words.
        if (c == u'#')
            break;
        Token token;
        if (c == u'"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar d = line[i++];
                if (d == u'"') {
                    closed = true;
                    break;
                }
                if (d != u'\\') {
                    token.text += d;
                    continue;
                }
                // A backslash at the end or an unknown escape refuses the whole line.
                if (i >= n || !ReadEscape(line[i], token.text)) {
                    error = i >= n ? QStringLiteral("文本以反斜杠结尾")
                                   : QStringLiteral("文本中有未知的转义 \\%1").arg(line[i]);
                    return std::nullopt;
                }
                ++i;
            }
            if (!closed) {
                error = QStringLiteral("文本缺少结尾的双引号");
                return std::nullopt;
            }
            // A text ends a word: `"a"b` is two words, as blanks would make them.
        } else {
            // A bare word stops at a blank, a quote or "#": `a#b` is the word "a" and a comment.
            while (i < n && !line[i].isSpace() && line[i] != u'"' && line[i] != u'#')
                token.text += line[i++];
        }
        tokens.append(token);
    }
    return tokens;
}

StepFile ParseStepFile(const QString& text)
{
    StepFile file;
    // Split on "\n" with a trailing "\r" dropped, so LF and CRLF files read the same; a BOM is
    // dropped only from the first line.
    const QStringList lines = text.split(u'\n');
    for (qsizetype index = 0; index < lines.size(); ++index) {
        QString line = lines[index];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (index == 0 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        QString error;
        const std::optional<QList<Token>> tokens = TokenizeLine(line, error);
        Step step;
        step.line = int(index) + 1;
        // Blank and comment-only lines make no step but still count for later line numbers.
        if (tokens && tokens->isEmpty())
            continue;
        // A tokenizer error is kept; otherwise ReadStep decides.
        if (tokens)
            error = ReadStep(*tokens, step);
        if (!error.isEmpty()) {
            file.errorLine = step.line;
            file.error = error;
            // Steps read before the mistake are dropped so nothing of a bad file runs.
            file.steps.clear();
            return file;
        }
        file.steps.append(step);
    }
    return file;
}

QString QuoteText(const QString& text)
{
    // The same five escapes ReadEscape reads: a quote, newline and text a"b give "a\"b\n".
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            quoted += QStringLiteral("\\\"");
            break;
        case u'\\':
            quoted += QStringLiteral("\\\\");
            break;
        case u'\n':
            quoted += QStringLiteral("\\n");
            break;
        case u'\r':
            quoted += QStringLiteral("\\r");
            break;
        case u'\t':
            quoted += QStringLiteral("\\t");
            break;
        default:
            quoted += c;
        }
    }
    return quoted + u'"';
}

} // namespace zk::formrun
