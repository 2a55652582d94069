/*
 * Runs a session operation under the SQL trace: with no sink it simply runs. Otherwise StartTrace
 * saves the clock and error texts, TraceFailed judges the result (a bool counts as 0 or 1), and
 * FinishTrace records it.
 */
#pragma once

// The trace wrapper of the session's operations (private to data/session).

#include "data/session/db_session.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <type_traits>

namespace zk {

struct CDbSession::TraceStart {
    QDateTime time;
    QElapsedTimer clock;
    QString errorText;
    QString errorDetail;
};

template <class Run>
auto CDbSession::Traced(const char* operation, const QString& sql, TraceOutcome outcome, Run&& run)
    -> decltype(run())
{
    if (!trace_)
        return run();
    const TraceStart start = StartTrace();
    const auto result = run();
    FinishTrace(start, operation, sql, TraceFailed(start, outcome, qint64(result)));
    return result;
}

} // namespace zk
