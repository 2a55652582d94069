#include "data/session/db_session_trace.h"
#include "data/backends/backend.h"
#include "data/session/link_server_ops.h"

namespace zk {

CDbSession::TraceStart CDbSession::StartTrace()
{
    TraceStart start;
    start.time = QDateTime::currentDateTime();
    start.errorText = errorText;
    // Cleared for the statement, so that a failure shows even when it repeats the text of
    // the previous one; put back when the statement leaves it alone.
    start.errorDetail = errorDetail;
    errorDetail.clear();
    traceRows_ = -1;
    start.clock.start();
    return start;
}

bool CDbSession::TraceFailed(const TraceStart& start, TraceOutcome outcome, qint64 result) const
{
    switch (outcome) {
    case TraceOutcome::FalseFails:
        return result == 0;
    case TraceOutcome::FalseMayBeEmpty:
        return result == 0 && (!errorDetail.isEmpty() || errorText != start.errorText);
    case TraceOutcome::NegativeFails:
        return result < 0;
    }
    return false;
}

QString CDbSession::TranslatedText(const QString& sql) const
{
    // A server session leaves it to the trace, which knows the server's engine.
    if (useServer || !backend_)
        return {};
    return backend_->TranslatedText(sql);
}

void CDbSession::FinishTrace(const TraceStart& start, const char* operation, const QString& sql,
                             bool failed)
{
    SqlTraceRecord record;
    record.microseconds = start.clock.nsecsElapsed() / 1000;
    record.time = start.time;
    record.server = useServer;
    record.action = traceAction;
    record.operation = QString::fromLatin1(operation);
    record.sql = sql;
    record.translated = TranslatedText(sql);
    record.rows = failed ? -1 : traceRows_;
    if (failed)
        record.error = errorDetail.isEmpty() ? errorText : errorDetail;
    if (errorDetail.isEmpty())
        errorDetail = start.errorDetail;
    trace_->Record(record);
}

} // namespace zk
