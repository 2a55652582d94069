/*
 * Finds the SQL in a form definition and makes it runnable for a check. FormStatements parses the
 * XML with pugixml and walks it recursively. Elements that are commands (found by FindCommand or
 * named kJumpName), and every element beneath one, have each attribute tested, and those whose
 * text opens with a statement keyword are kept with the element's line. WithStandIns splits a
 * statement into quoted literals and the text between them, and fills placeholders differently in
 * each.
 */
#include "runtime/lint/form_statements.h"

#include "runtime/commands/command_table.h"
#include "runtime/lint/lint_support.h"

#include <pugixml.hpp>

#include <QRegularExpression>

#include <functional>

namespace zk {

namespace {

bool IsStatementText(const QString& value)
{
    // Leading blanks are allowed, and \b makes the keyword a whole word, so "SELECTED x" does not
    // count; letter case is ignored.
    static const QRegularExpression start(
        QStringLiteral("^\\s*(SELECT|INSERT|UPDATE|DELETE|WITH|DECLARE|IF|EXEC|EXECUTE|TRUNCATE|"
                       "CREATE|DROP|ALTER|MERGE|BEGIN)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return start.match(value).hasMatch();
}

bool IsFragment(QStringView name)
{
    // The names are compared exactly, with case kept, so "top30" is not a fragment.
    return name == u"pk" || name == u"para_in" || name == u"TOP30" || name == u"TOP100";
}

// Whether what a statement has so far ends where a value must come.
bool ExpectsValue(const QString& before)
{
    const QString text = before.trimmed();
    if (text.isEmpty())
        return false;
    // "a =" ends in '=' and so expects a value, while "x" does not.
    if (QStringView(u"=<>(,+-*/%|&").contains(text.back()))
        return true;
    // Anchored at the end and bounded by \b: "ORDER BY" matches, but "BRAND" does not match AND.
    static const QRegularExpression keyword(
        QStringLiteral("\\b(SELECT|WHERE|AND|OR|NOT|IN|TOP|THEN|ELSE|WHEN|BY|LIMIT|VALUES|SET|"
                       "BETWEEN|LIKE|CASE|RETURN|PERCENT)$"),
        QRegularExpression::CaseInsensitiveOption);
    return keyword.match(text).hasMatch();
}

} // namespace

QList<FormStatement> FormStatements(const QString& xmlText, QString* error)
{
    const QByteArray utf8 = xmlText.toUtf8();
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()),
                             pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        if (error)
            *error = QStringLiteral("XML 无法解析: ") + QString::fromUtf8(parsed.description());
        return {};
    }
    const lint::Sink lines(utf8);
    QList<FormStatement> statements;
    // The visitor is a std::function so that the lambda can call itself. inCommand carries down
    // the tree, so every element under a command counts as a command.
    std::function<void(pugi::xml_node, bool)> visit = [&](pugi::xml_node node, bool inCommand) {
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            const QString name = QString::fromUtf8(child.name());
            const bool command = inCommand || FindCommand(name) ||
                                 name == QLatin1StringView(kJumpName.data(), kJumpName.size());
            if (command) {
                for (pugi::xml_attribute a = child.first_attribute(); a; a = a.next_attribute()) {
                    const QString value = QString::fromUtf8(a.value());
                    if (IsStatementText(value))
                        statements.append(
                            {lines.LineOf(child), QString::fromUtf8(a.name()), value});
                }
            }
            visit(child, command);
        }
    };
    // The walk starts at the document node, so the root element itself is checked as well.
    visit(document, false);
    return statements;
}

QString WithStandIns(const QString& sql)
{
    // A placeholder holds no braces, so "{{a{b}}" is not one.
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{([^{}]*)\\}\\}"));
    QString out;
    qsizetype i = 0;
    // Outside texts a placeholder stands for a value where one is expected (after an operator,
    // '(' or ',', or a keyword that a value follows) and for a piece of SQL elsewhere (right
    // after a value: '{{p2}}'{{p3}} adds a condition).
    auto fill = [&](const QString& text, bool inText) {
        // Copies the text between matches. A placeholder becomes '0' or nothing, and is never
        // kept. ExpectsValue sees everything emitted so far. In "x = {{p}}" the placeholder gets
        // 0. In "'{{p2}}'{{p3}}" the literal has already become NULL, which ends in no operator or
        // keyword, so {{p3}} is dropped.
        QString filled;
        qsizetype copied = 0;
        for (auto it = placeholder.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            filled += text.mid(copied, m.capturedStart() - copied);
            // Inside a literal, every placeholder that is not a fragment becomes 0: '%{{p1}}%'
            // gives '%0%'.
            if (!IsFragment(m.capturedView(1)) && (inText || ExpectsValue(out + filled)))
                filled += u'0';
            copied = m.capturedEnd();
        }
        return filled + text.mid(copied);
    };
    while (i < sql.size()) {
        if (sql[i] != u'\'') {
            const qsizetype quote = sql.indexOf(u'\'', i);
            const qsizetype end = quote < 0 ? sql.size() : quote;
            out += fill(sql.mid(i, end - i), false);
            i = end;
            continue;
        }
        // A text literal, with '' standing for a quote.
        qsizetype j = i + 1;
        // The scan stops at a quote that is not doubled, and a doubled quote advances by two.
        // 'it''s' is read whole, up to its last quote.
        while (j < sql.size() && !(sql[j] == u'\'' && (j + 1 >= sql.size() || sql[j + 1] != u'\'')))
            j += sql[j] == u'\'' ? 2 : 1;
        const QString literal = sql.mid(i, std::min(j + 1, sql.size()) - i);
        const QString inner = literal.mid(1, literal.size() - 2);
        const QRegularExpressionMatch whole = placeholder.match(inner);
        // Only a literal that is nothing but one placeholder becomes NULL, quotes included:
        // '{{date}}' gives NULL, and 'a{{d}}' gives 'a0'.
        if (whole.hasMatch() && whole.capturedStart() == 0 &&
            whole.capturedLength() == inner.size() && !IsFragment(whole.capturedView(1)))
            out += QStringLiteral("NULL");
        else
            out += fill(literal, true);
        i = j + 1;
    }
    return out;
}

} // namespace zk
