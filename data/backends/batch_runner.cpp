/*
 * Runs a T-SQL batch that sql::ParseBatch turned into a tree of nodes, on an engine whose dialect
 * differs. Each statement has its variables bound to '?' parameters, is translated for
 * engine.Target(), and runs through the BatchEngine. BatchRun keeps the declared types, the
 * current values and @@rowcount while it walks the tree. It passes break, continue, return and
 * failure upward as a Flow value. BatchCheck walks the same tree but prepares each statement
 * instead of running it. RunBatch writes the final row count back to the engine.
 */
#include "data/backends/batch_runner.h"

#include "data/sql/tsql_batch.h"

#include <QHash>
#include <QRegularExpression>

namespace zk {

namespace {

using sql::BatchNode;

// Beyond this a WHILE is taken for one that never ends.
constexpr qint64 kMostLoops = 1'000'000;

// rowCount_ starts from the engine's last count, so @@rowcount read before any statement gives the
// previous batch's count.
class BatchRun {
public:
    BatchRun(BatchEngine& engine, RowSet* rows, QString& error)
        : engine_(engine)
        , rows_(rows)
        , error_(error)
        , rowCount_(engine.LastCount())
    {
    }

    // Break and Continue are consumed only by While. Outside a loop, Break, Continue and Return
    // simply stop the list, and RunBatch counts anything but Failed as success.
    enum class Flow { Next, Break, Continue, Return, Failed };

    Flow List(const std::vector<BatchNode>& nodes)
    {
        for (const BatchNode& node : nodes) {
            const Flow flow = Node(node);
            if (flow != Flow::Next)
                return flow;
        }
        return Flow::Next;
    }

    qint64 RowCount() const { return rowCount_; }

private:
    Flow Node(const BatchNode& n)
    {
        switch (n.kind) {
        case BatchNode::Kind::Statement: {
            RowSet rows;
            // Only the first statement that returns columns fills the caller's rows. Once
            // rows_->hasColumns is set, later results go to a local set that is thrown away.
            const bool keep = rows_ && !rows_->hasColumns;
            if (!Run(n.text, keep ? rows_ : &rows, rowCount_))
                return Flow::Failed;
            return Flow::Next;
        }
        case BatchNode::Kind::Declare:
            return Declare(n);
        case BatchNode::Kind::Set:
            return Set(n);
        case BatchNode::Kind::SelectAssign:
            return SelectAssign(n);
        // children[0] is the branch taken when the condition holds; an optional children[1] is the
        // other branch.
        case BatchNode::Kind::If: {
            bool yes = false;
            if (!Condition(n.text, yes))
                return Flow::Failed;
            if (yes)
                return Node(n.children.front());
            return n.children.size() > 1 ? Node(n.children[1]) : Flow::Next;
        }
        case BatchNode::Kind::While:
            return While(n);
        case BatchNode::Kind::Block:
            return List(n.children);
        case BatchNode::Kind::Break:
            return Flow::Break;
        case BatchNode::Kind::Continue:
            return Flow::Continue;
        case BatchNode::Kind::Return:
            return Flow::Return;
        case BatchNode::Kind::Raise:
            return Raise(n);
        case BatchNode::Kind::Rollback:
            error_ = QStringLiteral("批处理执行了 ROLLBACK，操作已撤销");
            return Flow::Failed;
        case BatchNode::Kind::Nothing:
            return Flow::Next;
        }
        return Flow::Next;
    }

    // A legacy statement with the variables bound, translated and run.
    bool Run(const QString& legacy, RowSet* rows, qint64& count)
    {
        QString bound;
        QStringList order;
        if (!sql::BindBatchVariables(legacy, declared_, engine_.Target(), bound, order, error_))
            return false;
        QVariantList params;
        // The binder returns variable names in placeholder order. @@rowcount binds as its current
        // count in text, and a variable without a value binds NULL.
        for (const QString& name : order)
            params << (name == u"@@rowcount" ? QVariant(QString::number(rowCount_))
                                             : values_.value(name));
        const QString translated = sql::TranslateSql(bound, engine_.Target());
        // A statement that translates to nothing succeeds without reaching the engine.
        if (translated.trimmed().isEmpty())
            return true;
        return engine_.RunTranslated(translated, params, rows, count, error_);
    }

    // Takes the first column of the first row. No row, or NULL, gives a null QVariant. Its count
    // goes to `ignored`, so evaluating an expression never changes @@rowcount.
    bool Value(const QString& expression, QVariant& value)
    {
        RowSet rows;
        qint64 ignored = 0;
        if (!Run("SELECT " + expression, &rows, ignored))
            return false;
        value = rows.rowCount == 0 || rows.IsNull(0, 0) ? QVariant() : QVariant(rows.Text(0, 0));
        return true;
    }

    bool Condition(const QString& condition, bool& yes)
    {
        QVariant value;
        // Wrapping the condition in CASE makes a NULL condition fall to ELSE 0, so it counts as
        // false.
        if (!Value("CASE WHEN (" + condition + ") THEN 1 ELSE 0 END", value))
            return false;
        yes = value.toString() == u"1";
        return true;
    }

    const sql::LegacyType* TypeOf(const QString& name) const
    {
        for (const sql::BatchVariableType& v : declared_) {
            if (v.name == name)
                return &v.type;
        }
        return nullptr;
    }

    // An expression converted to the variable's type, as T-SQL converts on assignment
    // (whole numbers cut toward zero).
    QString Converted(const QString& name, const QString& expression) const
    {
        // For a variable declared as an integer type with original text "int" and the expression
        // "7/2", this gives "CAST(Fix(7/2) AS int)". For an undeclared name it casts to
        // sql_variant.
        const sql::LegacyType* type = TypeOf(name);
        const QString value = type && type->family == sql::TypeFamily::Integer
                                  ? "Fix(" + expression + u')'
                                  : u'(' + expression + u')';
        return "CAST(" + value + " AS " + (type ? type->original : QStringLiteral("sql_variant")) +
               u')';
    }

    // Returns true when the name is NOT declared, and sets the error as it does so.
    bool Undeclared(const QString& name)
    {
        if (TypeOf(name))
            return false;
        error_ = QStringLiteral("必须先声明变量 @%1").arg(name);
        return true;
    }

    Flow Declare(const BatchNode& n)
    {
        for (qsizetype k = 0; k < n.variables.size(); ++k) {
            const QString& name = n.variables[k];
            if (TypeOf(name)) {
                error_ = QStringLiteral("变量 @%1 已声明").arg(name);
                return Flow::Failed;
            }
            // The type is recorded before the initializer is evaluated, so Converted finds it. A
            // duplicate name, even within the same DECLARE, fails.
            declared_.push_back({name, n.types[static_cast<size_t>(k)]});
            values_.insert(name, QVariant());
            if (n.expressions[k].trimmed().isEmpty())
                continue;
            QVariant value;
            if (!Value(Converted(name, n.expressions[k]), value))
                return Flow::Failed;
            values_.insert(name, value);
        }
        return Flow::Next;
    }

    Flow Set(const BatchNode& n)
    {
        const QString& name = n.variables.front();
        if (Undeclared(name))
            return Flow::Failed;
        // A compound operator uses its first character. For example, op "+=" with text "1" on @n
        // gives "@n + (1)".
        const QString expression =
            n.op == u"=" ? n.text
                         : u'@' + name + u' ' + n.op.left(1) + QStringLiteral(" (") + n.text + u')';
        QVariant value;
        if (!Value(Converted(name, expression), value))
            return Flow::Failed;
        values_.insert(name, value);
        // A SET leaves @@rowcount at 1.
        rowCount_ = 1;
        return Flow::Next;
    }

    // SELECT @a = x, @b = y FROM …: the values of the last row found; none leaves them as
    // they were.
    Flow SelectAssign(const BatchNode& n)
    {
        QStringList columns;
        for (qsizetype k = 0; k < n.variables.size(); ++k) {
            if (Undeclared(n.variables[k]))
                return Flow::Failed;
            // Column k is variable k's converted expression, so the value read back from column k
            // goes to variable k.
            columns << Converted(n.variables[k], n.expressions[k]);
        }
        RowSet rows;
        qint64 count = 0;
        if (!Run(n.op + u' ' + columns.join(QStringLiteral(", ")) + u' ' + n.text, &rows, count))
            return Flow::Failed;
        // @@rowcount takes the number of rows found, even zero, when no variable changes.
        rowCount_ = rows.rowCount;
        if (rows.rowCount == 0)
            return Flow::Next;
        const qsizetype last = rows.rowCount - 1;
        for (qsizetype k = 0; k < n.variables.size(); ++k)
            values_.insert(n.variables[k],
                           rows.IsNull(last, k) ? QVariant() : QVariant(rows.Text(last, k)));
        return Flow::Next;
    }

    Flow While(const BatchNode& n)
    {
        // Each pass checks the condition first. A body ending in Next or Continue loops again, and
        // after kMostLoops passes the batch fails.
        for (qint64 loops = 0;; ++loops) {
            if (loops >= kMostLoops) {
                error_ = QStringLiteral("WHILE 循环超过 %1 次，已停止").arg(kMostLoops);
                return Flow::Failed;
            }
            bool yes = false;
            if (!Condition(n.text, yes))
                return Flow::Failed;
            if (!yes)
                return Flow::Next;
            const Flow flow = Node(n.children.front());
            if (flow == Flow::Break)
                return Flow::Next;
            if (flow == Flow::Return || flow == Flow::Failed)
                return flow;
        }
    }

    // RAISERROR(message, severity, state, arguments…): %s, %d and %i take the arguments in
    // order; severity 11 and above fails the batch with the message, below it is only
    // information.
    Flow Raise(const BatchNode& n)
    {
        QVariant message;
        QVariant severity;
        // expressions[0] is the message and [1] the severity. [2], the state, is never evaluated.
        if (!Value(n.expressions[0], message) || !Value(n.expressions[1], severity))
            return Flow::Failed;
        QString text = message.toString();
        for (qsizetype k = 3; k < n.expressions.size(); ++k) {
            QVariant argument;
            if (!Value(n.expressions[k], argument))
                return Flow::Failed;
            static const QRegularExpression placeholder(QStringLiteral("%[-+ #0]*\\d*[sdiu]"));
            const QRegularExpressionMatch m = placeholder.match(text);
            if (!m.hasMatch())
                break;
            // Each argument replaces the first placeholder still left. For example, "row %d of %s"
            // with 5 and x gives "row 5 of x"; the loop stops when no placeholder remains.
            text.replace(m.capturedStart(), m.capturedLength(), argument.toString());
        }
        // Below severity 11 the message is dropped and the batch goes on.
        if (severity.toString().toDouble() < 11)
            return Flow::Next;
        error_ = text;
        return Flow::Failed;
    }

    BatchEngine& engine_;
    RowSet* rows_;
    QString& error_;
    qint64 rowCount_;
    std::vector<sql::BatchVariableType> declared_;
    QHash<QString, QVariant> values_;
};

// The batch read through, each statement prepared instead of run.
class BatchCheck {
public:
    BatchCheck(BatchEngine& engine, QString& error)
        : engine_(engine)
        , error_(error)
    {
    }

    // No values are kept, only the declared types that binding needs. Every IF branch and loop
    // body is checked once, whatever its condition would give.
    bool List(const std::vector<BatchNode>& nodes)
    {
        for (const BatchNode& n : nodes) {
            if (!Node(n))
                return false;
        }
        return true;
    }

private:
    bool Node(const BatchNode& n)
    {
        switch (n.kind) {
        case BatchNode::Kind::Statement:
            return Check(n.text);
        case BatchNode::Kind::Declare:
            for (qsizetype k = 0; k < n.variables.size(); ++k) {
                declared_.push_back({n.variables[k], n.types[static_cast<size_t>(k)]});
                if (!n.expressions[k].trimmed().isEmpty() && !Check("SELECT " + n.expressions[k]))
                    return false;
            }
            return true;
        case BatchNode::Kind::Set:
            // Selecting the variable alongside the expression makes binding resolve both names.
            return Check("SELECT @" + n.variables.front() + ", " + n.text);
        case BatchNode::Kind::SelectAssign: {
            QStringList columns = n.expressions;
            for (const QString& v : n.variables)
                columns << u'@' + v;
            return Check(n.op + u' ' + columns.join(QStringLiteral(", ")) + u' ' + n.text);
        }
        case BatchNode::Kind::If:
        case BatchNode::Kind::While:
            return Check("SELECT CASE WHEN (" + n.text + ") THEN 1 ELSE 0 END") && List(n.children);
        case BatchNode::Kind::Block:
            return List(n.children);
        case BatchNode::Kind::Raise:
            return Check("SELECT " + n.expressions.join(QStringLiteral(", ")));
        // Break, Continue, Return, Rollback and Nothing have no text to check, so they pass.
        default:
            return true;
        }
    }

    bool Check(const QString& legacy)
    {
        QString bound;
        QStringList order;
        if (!sql::BindBatchVariables(legacy, declared_, engine_.Target(), bound, order, error_))
            return false;
        const QString translated = sql::TranslateSql(bound, engine_.Target());
        // As in BatchRun::Run, a statement that translates to nothing passes unchecked.
        return translated.trimmed().isEmpty() || engine_.PrepareTranslated(translated, error_);
    }

    BatchEngine& engine_;
    QString& error_;
    std::vector<sql::BatchVariableType> declared_;
};

} // namespace

bool PrepareBatch(const QString& sql, BatchEngine& engine, QString& error)
{
    const sql::Batch batch = sql::ParseBatch(sql);
    if (!batch.error.isEmpty()) {
        error = batch.error;
        return false;
    }
    BatchCheck check(engine, error);
    return check.List(batch.nodes);
}

bool RunBatch(const QString& sql, BatchEngine& engine, RowSet* rows, QString& error)
{
    const sql::Batch batch = sql::ParseBatch(sql);
    if (!batch.error.isEmpty()) {
        error = batch.error;
        return false;
    }
    BatchRun run(engine, rows, error);
    const bool ok = run.List(batch.nodes) != BatchRun::Flow::Failed;
    // The count reached is stored even when the batch failed part way.
    engine.SetLastCount(run.RowCount());
    return ok;
}

} // namespace zk
