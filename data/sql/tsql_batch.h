#pragma once

#include "data/sql/sql_translate.h"
#include "data/sql/sql_types.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace zk::sql {

// A T-SQL batch as form authors write it for SQL Server: variables (DECLARE, SET @v =,
// SELECT @v = …), IF … ELSE, WHILE, BEGIN … END, IF [NOT] EXISTS, @@ROWCOUNT, RAISERROR,
// RETURN, with or without ';' between statements. The backends run it statement by statement
// over their engine (data/backends/batch_runner.h), the variables' values bound as parameters.

struct BatchNode {
    enum class Kind {
        Statement,    // text: any other statement (it may name variables)
        Declare,      // variables, types, expressions (empty when none is given)
        Set,          // variables[0], op ("=", "+=", …), text: the expression
        SelectAssign, // variables, expressions, op: "SELECT [TOP n]", text: FROM … (or empty)
        If,           // text: the condition; children: then [, else]
        While,        // text: the condition; children: the body
        Block,        // children
        Break,
        Continue,
        Return,
        Raise,    // expressions: message [, severity]
        Rollback, // ROLLBACK inside the batch: the batch fails, the caller rolls back
        Nothing,  // BEGIN TRAN, COMMIT, PRINT, SET options, GO
    };
    Kind kind = Kind::Nothing;
    QString text;
    QString op;
    QStringList variables; // lower case, without '@'
    QStringList expressions;
    std::vector<LegacyType> types;
    std::vector<BatchNode> children;
};

struct Batch {
    std::vector<BatchNode> nodes;
    QString error; // why it could not be read; empty when it could
};

// Whether a statement text needs the batch interpreter: it names @variables or @@ROWCOUNT, or
// a statement of it is DECLARE, IF, WHILE, BEGIN, PRINT, RAISERROR, THROW or RETURN.
bool IsTsqlBatch(QStringView sql);

Batch ParseBatch(QStringView sql);

// A legacy statement with its variables as parameters of the target, each typed by its
// declaration: "CAST(?1 AS int)" for SQLite, "CAST($1 AS int)" for PostgreSQL (the same number
// for the same variable). `order` gets the variable (or "@@rowcount") of each number, from 1.
// False with `error` for a variable that was not declared.
struct BatchVariableType {
    QString name; // lower case, without '@'
    LegacyType type;
};
bool BindBatchVariables(QStringView statement, const std::vector<BatchVariableType>& declared,
                        Dialect target, QString& out, QStringList& order, QString& error);

// What the backend runs for a batch, for people to read: each statement translated with its
// variables as parameters, the rest (DECLARE, SET, IF, WHILE, …) as comment lines that show the
// translated expressions and conditions.
QString DescribeBatch(QStringView sql, Dialect target);

} // namespace zk::sql
