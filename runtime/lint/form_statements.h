#pragma once

#include <QList>
#include <QString>

// The SQL of a form definition, for checking it against a company database before the form
// runs (zk_admin form check).

namespace zk {

struct FormStatement {
    int line = 0;      // of the element that carries it
    QString attribute; // the attribute's name
    QString sql;       // as written, placeholders and all
};

// Every attribute of a command element (or of the elements inside one) that holds a whole
// statement: its text begins with SELECT, INSERT, UPDATE, DELETE, WITH, DECLARE, IF, EXEC,
// TRUNCATE, CREATE, DROP, ALTER, MERGE or BEGIN. Where conditions and other pieces that
// commands join into a statement are not statements of their own. Empty, with `error`, for a
// text that is not XML.
QList<FormStatement> FormStatements(const QString& xmlText, QString* error = nullptr);

// The statement with its placeholders filled by stand-ins of a fitting kind: a placeholder
// that is a whole text literal ('{{date}}') becomes NULL, which any column takes; one inside
// a text ('%{{p1}}%') or where a value is expected outside texts (= {{uid}}) becomes 0; those
// that stand for pieces of SQL ({{pk}}, {{para_in}}, {{TOP30}}, {{TOP100}}, or one right after
// a value, as in '{{p2}}'{{p3}}) become nothing.
QString WithStandIns(const QString& sql);

} // namespace zk
