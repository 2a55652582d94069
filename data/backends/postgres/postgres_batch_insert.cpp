// Many recordset inserts in few exchanges with the engine. One by one, every row costs
// several round trips (the SELECT, the INSERT, the identity, each under its savepoint);
// here the same statements of all rows go through libpq's pipeline, 500 rows to an
// exchange, each statement text prepared once for the batch. (A large exchange cannot lock
// up: while libpq waits to write, it reads and keeps what the server answered.) A savepoint
// frames the whole batch: when a statement fails or a SELECT finds a row, everything goes
// back to it and the caller inserts the rows one by one, which gives the failure its usual
// text. Sequence numbers the rolled-back rows drew stay used, as after any rollback.
#include "data/backends/postgres/postgres_backend.h"
#include "data/backends/statement_text.h"

#include <libpq-fe.h>

#include <memory>
#include <vector>

namespace zk {

namespace {

constexpr qsizetype kRowsPerExchange = 500;

const QByteArray kSavepoint = QByteArrayLiteral("SAVEPOINT zk_batch");
const QByteArray kRollback = QByteArrayLiteral("ROLLBACK TO SAVEPOINT zk_batch");
const QByteArray kRelease = QByteArrayLiteral("RELEASE SAVEPOINT zk_batch");
const QByteArray kLastId = QByteArrayLiteral("SELECT lastval()");

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

bool RunPlain(PGconn* connection, const QByteArray& sql)
{
    const Result result(PQexec(connection, sql.constData()));
    return PQresultStatus(result.get()) == PGRES_COMMAND_OK;
}

// What a step of the pipeline must give.
enum class Expect { Prepared, NoRow, Command, Identity };

struct Step {
    Expect expect;
    QByteArray name; // of the statement a Prepared step makes
};

} // namespace

// A row's statements as the engine takes them, and its values as libpq's texts.
struct PostgresBackend::BatchTexts {
    QByteArray select;
    QByteArray insert;
    std::vector<QByteArray> values;
    std::vector<bool> nulls;
    bool findsNothing = false;
};

bool PostgresBackend::BatchStatements(const QList<BatchInsertRow>& rows, QList<BatchTexts>& texts)
{
    // The rows of one grid share their statements: each text is translated once.
    QString select, insert;
    QByteArray selectText, insertText;
    for (const BatchInsertRow& row : rows) {
        if (texts.isEmpty() || row.select != select) {
            select = row.select;
            selectText = SingleStatement(select).toUtf8();
        }
        if (texts.isEmpty() || row.insert != insert) {
            insert = row.insert;
            const QString translated = SingleStatement(insert);
            // Explicit identity values move the sequence after each row: one by one only.
            const InsertTarget target = ReadInsertTarget(translated);
            QList<Identity> identity;
            QString error;
            if (!target.isInsert || !target.hasColumns ||
                !IdentityOf(target.table, identity, error))
                return false;
            for (const Identity& column : identity) {
                if (target.columns.contains(column.column, Qt::CaseInsensitive))
                    return false;
            }
            insertText = NumberedParameters(translated).toUtf8();
        }
        if (selectText.isEmpty() || insertText.isEmpty())
            return false;
        BatchTexts ready{selectText, insertText, {}, {}, row.findsNothing};
        for (const QVariant& value : row.values) {
            if (!value.isNull() && value.typeId() != QMetaType::QString)
                return false;
            ready.values.push_back(value.toString().toUtf8());
            ready.nulls.push_back(value.isNull());
        }
        texts.append(std::move(ready));
    }
    return true;
}

namespace {

// The statement texts of a batch, each prepared on the connection under a name of its own
// the first time it is queued, and deallocated when the batch is over (those the engine
// prepared: deallocating one it refused would fail, and abort the transaction).
class PreparedStatements {
public:
    explicit PreparedStatements(PGconn* connection)
        : connection_(connection)
    {
    }

    // Queues the statement (its preparation first when it is new) with its values; false
    // when libpq could not queue it. Each queued step's result is expected in `sent`.
    bool Queue(const QByteArray& sql, Expect expect, std::vector<Step>& sent,
               const std::vector<QByteArray>& values = {}, const std::vector<bool>& nulls = {})
    {
        const int count = int(values.size());
        QByteArray name = names_.value(sql);
        if (name.isEmpty()) {
            name = "zk_batch_" + QByteArray::number(names_.size() + 1);
            if (PQsendPrepare(connection_, name.constData(), sql.constData(), count, nullptr) != 1)
                return false;
            names_.insert(sql, name);
            sent.push_back({Expect::Prepared, name});
        }
        std::vector<const char*> pointers;
        for (int i = 0; i < count; ++i)
            pointers.push_back(nulls[i] ? nullptr : values[i].constData());
        if (PQsendQueryPrepared(connection_, name.constData(), count, pointers.data(), nullptr,
                                nullptr, 0) != 1)
            return false;
        sent.push_back({expect, {}});
        return true;
    }

    void Prepared(const QByteArray& name) { prepared_.append(name); }

    // Outside the pipeline, with the transaction usable.
    void Deallocate()
    {
        QByteArray script;
        for (const QByteArray& name : std::as_const(prepared_))
            script += "DEALLOCATE " + name + ';';
        if (!script.isEmpty())
            PQclear(PQexec(connection_, script.constData()));
        names_.clear();
        prepared_.clear();
    }

private:
    PGconn* connection_;
    QHash<QByteArray, QByteArray> names_;
    QList<QByteArray> prepared_;
};

// Reads the results of one exchange in the order the statements went; false when any
// statement failed or did not give what it must. A broken connection ends the reading.
bool ReadExchange(PGconn* connection, const std::vector<Step>& sent, QStringList* ids,
                  PreparedStatements& statements, bool& broken)
{
    bool ok = true;
    for (const auto& [expect, name] : sent) {
        const Result result(PQgetResult(connection));
        if (!result) {
            broken = true;
            return false;
        }
        const ExecStatusType status = PQresultStatus(result.get());
        switch (expect) {
        case Expect::Prepared:
            if (status == PGRES_COMMAND_OK)
                statements.Prepared(name);
            ok = ok && status == PGRES_COMMAND_OK;
            break;
        case Expect::Command:
            ok = ok && status == PGRES_COMMAND_OK;
            break;
        case Expect::NoRow:
            ok = ok && status == PGRES_TUPLES_OK && PQntuples(result.get()) == 0;
            break;
        case Expect::Identity:
            ok = ok && status == PGRES_TUPLES_OK && PQntuples(result.get()) == 1;
            if (ok && ids)
                ids->append(QString::fromUtf8(PQgetvalue(result.get(), 0, 0)));
            break;
        }
        // Each statement's results end with a null result.
        while (PGresult* more = PQgetResult(connection)) {
            ok = ok && PQresultStatus(more) == PGRES_COMMAND_OK;
            PQclear(more);
        }
    }
    const Result sync(PQgetResult(connection));
    if (PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC) {
        broken = true;
        return false;
    }
    return ok;
}

} // namespace

bool PostgresBackend::InsertBatch(const QList<BatchInsertRow>& rows, QStringList* ids)
{
    // Outside a transaction every row is written on its own: one by one is that.
    if (!inTransaction_ || rows.isEmpty())
        return false;

    QList<BatchTexts> texts;
    if (!BatchStatements(rows, texts))
        return false;
    PGconn* connection = EngineHandle();
    if (!connection || PQtransactionStatus(connection) != PQTRANS_INTRANS ||
        !RunPlain(connection, kSavepoint))
        return false;
    if (PQenterPipelineMode(connection) != 1) {
        RunPlain(connection, kRelease);
        return false;
    }
    PreparedStatements statements(connection);
    QStringList found;
    bool ok = true;
    bool broken = false;
    // A SELECT that can find nothing and has run once stands for the rows after it.
    QByteArray ranNeverTrue;
    for (qsizetype first = 0; ok && first < texts.size(); first += kRowsPerExchange) {
        std::vector<Step> sent;
        const qsizetype end = std::min(first + kRowsPerExchange, texts.size());
        // A statement libpq could not queue has no result to read: the exchange still ends
        // with its sync, so that the connection leaves the pipeline clean.
        for (qsizetype r = first; ok && r < end; ++r) {
            const bool looked = texts[r].findsNothing && texts[r].select == ranNeverTrue;
            if (texts[r].findsNothing)
                ranNeverTrue = texts[r].select;
            ok = (looked || statements.Queue(texts[r].select, Expect::NoRow, sent)) &&
                 statements.Queue(texts[r].insert, Expect::Command, sent, texts[r].values,
                                  texts[r].nulls) &&
                 (!ids || statements.Queue(kLastId, Expect::Identity, sent));
        }
        if (PQpipelineSync(connection) != 1) {
            broken = true;
            break;
        }
        ok = ReadExchange(connection, sent, ids ? &found : nullptr, statements, broken) && ok;
    }
    PQexitPipelineMode(connection);
    const bool done = !broken && ok && RunPlain(connection, kRelease);
    if (!done && !broken && RunPlain(connection, kRollback))
        RunPlain(connection, kRelease);
    if (!broken)
        statements.Deallocate();
    if (!done)
        return false;
    if (ids)
        ids->append(found);
    connection_.CountChanges(texts.size());
    lastCount_ = 1;
    return true;
}

} // namespace zk
