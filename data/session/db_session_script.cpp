#include "data/backends/backend.h"
#include "data/session/db_session_trace.h"
#include "data/session/script_pieces.h"
#include "data/session/session_texts.h"
#include "data/sql/tsql_batch.h"

namespace zk {

bool CDbSession::ExecuteDirect(const QString& sql)
{
    QString error = texts::kNotConnected;
    const qint64 changesBefore = trace_ && backend_ ? backend_->ChangeCount() : -1;
    if (backend_ && backend_->Execute(sql, {}, error)) {
        lastState = 1;
        if (changesBefore >= 0)
            traceRows_ = backend_->ChangeCount() - changesBefore;
        return true;
    }
    errorDetail = error;
    errorText = texts::kExecuteFailed + sql;
    lastState = -1;
    isOpen_ = false;
    return false;
}

bool CDbSession::Execute(const QString& sql)
{
    lastSql = sql;
    return Traced("Execute", sql, TraceOutcome::FalseFails, [&] {
        if (useServer)
            return server_ ? server_->Execute(*this, sql) : ServerMissing();
        return ExecuteDirect(sql);
    });
}

bool CDbSession::RunPieces(const QString& sql, bool stopOnError)
{
    for (const QString& piece : ScriptPieces(sql)) {
        if (!Execute(piece) && stopOnError)
            return false;
    }
    return true;
}

bool CDbSession::RunScript(const QString& sql, bool stopOnError)
{
    if (sql.isEmpty())
        return true;
    // A T-SQL batch (variables, IF, BEGIN … END) was written for SQL Server, which runs the
    // script in one piece; split at ';' its statements would lose their variables and blocks.
    if (dbType == 1 || sql::IsTsqlBatch(sql))
        return Execute(sql);
    return RunPieces(sql, stopOnError);
}

bool CDbSession::RunScriptAll(const QString& sql)
{
    RunPieces(sql, false);
    return true;
}

} // namespace zk
