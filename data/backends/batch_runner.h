#pragma once

#include "data/backends/backend.h"
#include "data/sql/sql_translate.h"

#include <QString>
#include <QVariantList>

namespace zk {

// What the T-SQL batch interpreter needs of a backend: run one statement already translated
// for the engine, with its parameters bound, and tell how many rows it changed or returned.
class BatchEngine {
public:
    virtual ~BatchEngine() = default;
    virtual sql::Dialect Target() const = 0;
    // `rows` may be null; `count` gets the rows changed (or returned, for a query).
    virtual bool RunTranslated(const QString& sql, const QVariantList& params, RowSet* rows,
                               qint64& count, QString& error) = 0;
    // @@ROWCOUNT before the batch: the rows the connection's last statement changed.
    // Reads a translated statement without running it.
    virtual bool PrepareTranslated(const QString& sql, QString& error) = 0;
    virtual qint64 LastCount() const = 0;
    virtual void SetLastCount(qint64 count) = 0;
};

// Runs a T-SQL batch (data/sql/tsql_batch.h) statement by statement: variables are kept here
// and bound to each statement as parameters (their text never goes into SQL), IF and WHILE
// ask the engine for their conditions, RAISERROR fails the batch with its message. The batch
// runs in whatever transaction the caller holds; a failing statement ends it. `rows` gets the
// first result set a statement returns.
bool RunBatch(const QString& sql, BatchEngine& engine, RowSet* rows, QString& error);

// Checks every statement, expression and condition of a batch (both ways of each IF) with
// PrepareTranslated, the variables bound as when it runs; false at the first that fails.
bool PrepareBatch(const QString& sql, BatchEngine& engine, QString& error);

} // namespace zk
