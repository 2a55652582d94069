/*
 * Runs the session's read operations. Each one records its SQL in lastSql and goes to the server
 * object when useServer is set; otherwise it fetches a full RowSet through QueryStep and copies it
 * into the caller's outputs. Errors are reported through errorText, errorDetail and lastState, and
 * a database error closes the session. Traced wraps each operation with a TraceOutcome that says
 * whether false or a negative result counts as failure, and traceRows_ carries the row count into
 * the trace.
 */
#include "data/backends/backend.h"
#include "data/session/db_session_trace.h"
#include "data/session/session_texts.h"

namespace zk {

namespace {

// The columns of the named fields, in the order of the names; false with the first name
// the result does not have.
bool ColumnsOf(const RowSet& rows, const QStringList& names, QList<qsizetype>& columns,
               QString& missing)
{
    for (const QString& name : names) {
        const qsizetype column = rows.IndexOf(name);
        if (column < 0) {
            missing = name;
            return false;
        }
        // columns is appended to and never cleared, so callers pass an empty list; when a name is
        // missing, it may already hold the columns of the earlier names.
        columns.append(column);
    }
    return true;
}

} // namespace

// Every reading operation starts here: the whole result is fetched before the operation
// decides anything. A database error marks the session not open, so that its owner
// reconnects before the next use.
CDbSession::Step CDbSession::QueryStep(const QString& sql, RowSet& rows)
{
    // The error starts as the not-connected text, so a missing backend reports that; the backend
    // may overwrite it when its query fails.
    QString error = texts::kNotConnected;
    if (!backend_ || !backend_->Query(sql, {}, rows, error))
        return QueryFailed(sql, error);
    // hasColumns separates a statement that returned no result set from a result set with zero
    // rows, which still counts as Step::Rows.
    if (rows.hasColumns) {
        traceRows_ = rows.rowCount;
        return Step::Rows;
    }
    errorDetail = texts::kNoResultSet;
    return Step::NoResultSet;
}

CDbSession::Step CDbSession::QueryFailed(const QString& sql, const QString& error)
{
    errorDetail = error;
    // errorText is replaced here, not appended to, and lastState -1 marks the failure for later
    // readers.
    errorText = sql + texts::kSelectFailed;
    lastState = -1;
    isOpen_ = false;
    return Step::Failed;
}

bool CDbSession::Exists(const QString& sql)
{
    lastSql = sql;
    return Traced("Exists", sql, TraceOutcome::FalseMayBeEmpty, [&] {
        if (useServer)
            return server_ ? server_->Exists(*this, sql) : ServerMissing();
        RowSet rows;
        // false covers both a failed query and an empty result, which is why the trace treats
        // false as possibly empty.
        return QueryStep(sql, rows) == Step::Rows && rows.rowCount > 0;
    });
}

bool CDbSession::IsFind(const QString& sql, QString& value)
{
    lastSql = sql;
    return Traced("IsFind", sql, TraceOutcome::FalseMayBeEmpty, [&] {
        if (useServer)
            return server_ ? server_->IsFind(*this, sql, value) : ServerMissing();
        value.clear();
        RowSet rows;
        switch (QueryStep(sql, rows)) {
        case Step::Failed:
            return false;
        // Unlike the Failed case, this one appends its message to errorText and also hands it back
        // in value.
        case Step::NoResultSet:
            value = errorDetail + texts::kIsFindFailed + sql;
            errorText += value;
            lastState = -1;
            return false;
        case Step::Rows:
            break;
        }
        if (rows.rowCount == 0)
            return false;
        // Only the first column of the first row is returned; any further rows are ignored.
        value = rows.Text(0, 0);
        return true;
    });
}

int CDbSession::IsFind2(const QString& sql, QString& value)
{
    lastSql = sql;
    return Traced("IsFind2", sql, TraceOutcome::NegativeFails, [&] {
        if (useServer) {
            if (server_)
                return server_->IsFind2(*this, sql, value);
            ServerMissing();
            return -1;
        }
        value.clear();
        RowSet rows;
        switch (QueryStep(sql, rows)) {
        case Step::Failed:
            return -1;
        case Step::NoResultSet:
            errorText = texts::kIsFind2Failed + u'\n' + sql;
            value = texts::kIsFind2Failed;
            return -1;
        case Step::Rows:
            break;
        }
        // Three-way result: 1 with the first cell in value, 0 when there are no rows, and -1 on
        // failure.
        if (rows.rowCount == 0)
            return 0;
        value = rows.Text(0, 0);
        return 1;
    });
}

int CDbSession::QueryList(const QString& sql, QStringList& list)
{
    lastSql = sql;
    return Traced("QueryList", sql, TraceOutcome::NegativeFails, [&] {
        if (useServer) {
            if (server_)
                return server_->QueryList(*this, sql, list);
            list.clear();
            ServerMissing();
            return -1;
        }
        list.clear();
        RowSet rows;
        // A failed query and a statement without a result set both give -1, and errorText is
        // replaced by the SQL failure text.
        if (QueryStep(sql, rows) != Step::Rows) {
            errorText = texts::kSqlFailed + u'\n' + sql;
            return -1;
        }
        if (rows.rowCount == 0)
            return 0;
        // list takes all of the texts, moved out of the local RowSet rather than copied.
        list = std::move(rows.texts);
        // lastState is set to 1 only on this path; an empty result leaves it as it was.
        lastState = 1;
        return 1;
    });
}

bool CDbSession::QueryFields(const QString& sql, const QStringList& names, QStringList& list)
{
    lastSql = sql;
    return Traced("QueryFields", sql, TraceOutcome::FalseMayBeEmpty, [&] {
        // list is cleared before both paths, so neither one adds to entries left from an earlier
        // call.
        list.clear();
        if (useServer)
            return server_ ? server_->QueryFields(*this, sql, names, list) : ServerMissing();
        RowSet rows;
        const Step step = QueryStep(sql, rows);
        if (step == Step::Failed)
            return false;
        // fail closes the session just as QueryFailed does. It is used for a statement without a
        // result set and for a requested field the result lacks.
        auto fail = [this](const QString& detail) {
            errorDetail = detail;
            errorText = texts::kQueryFieldsFailed;
            lastState = -1;
            isOpen_ = false;
            return false;
        };
        if (step == Step::NoResultSet)
            return fail(texts::kNoResultSet);
        // Zero rows is not an error: lastState 0 tells the caller nothing was found, even though
        // the function returns false.
        if (rows.rowCount == 0) {
            lastState = 0;
            return false;
        }
        QList<qsizetype> columns;
        QString missing;
        if (!ColumnsOf(rows, names, columns, missing))
            return fail(texts::kNoSuchField + missing);
        // The output is row-major: for 2 rows and names {a,b}, list holds a0,b0,a1,b1.
        list.reserve(rows.rowCount * columns.size());
        for (qsizetype r = 0; r < rows.rowCount; ++r) {
            for (const qsizetype column : std::as_const(columns))
                list.append(rows.Text(r, column));
        }
        return true;
    });
}

bool CDbSession::QueryTable(const QString& sql, QStringList& names, QStringList& values)
{
    lastSql = sql;
    return Traced("QueryTable", sql, TraceOutcome::FalseFails, [&] {
        // QueryTableUntraced appends to names and values, so the sizes before the call are kept in
        // order to count only what this query added.
        const qsizetype namesBefore = names.size();
        const qsizetype valuesBefore = values.size();
        const bool ok = QueryTableUntraced(sql, names, values);
        if (ok && trace_) {
            const qsizetype columns = names.size() - namesBefore;
            // The row count is the values added divided by the names added; for example, 3 new
            // names and 12 new values give 4 rows. An empty result adds no names and gives 0.
            traceRows_ = columns > 0 ? (values.size() - valuesBefore) / columns : 0;
        }
        return ok;
    });
}

bool CDbSession::QueryTableUntraced(const QString& sql, QStringList& names, QStringList& values)
{
    if (useServer)
        return server_ ? server_->QueryTable(*this, sql, names, values) : ServerMissing();
    RowSet rows;
    if (QueryStep(sql, rows) != Step::Rows) {
        errorText = texts::kSqlFailed + u'\n' + sql;
        return false;
    }
    // On an empty result neither list changes, so names are only added together with rows.
    if (rows.rowCount == 0)
        return true;
    names.append(rows.names);
    // An empty values list takes the texts by move instead of copying them.
    if (values.isEmpty())
        values = std::move(rows.texts);
    else
        values.append(rows.texts);
    return true;
}

bool CDbSession::QueryTableJoined(const QString& sql, JoinedRows& rows)
{
    if (useServer) {
        // Through the server, the table is fetched with QueryTable, which does its own lastSql and
        // tracing, and is then joined into rows; hasColumns is set to true whatever the server
        // returned.
        QStringList names, values;
        if (!QueryTable(sql, names, values))
            return false;
        rows.hasColumns = true;
        JoinInto(rows, names, values);
        return true;
    }
    lastSql = sql;
    return Traced("QueryTable", sql, TraceOutcome::FalseFails, [&] {
        QString error = texts::kNotConnected;
        Step step = Step::Rows;
        // Follows QueryStep but fills JoinedRows through QueryJoined, and a database error closes
        // the session in the same way.
        if (!backend_ || !backend_->QueryJoined(sql, rows, error)) {
            step = QueryFailed(sql, error);
        } else if (!rows.hasColumns) {
            errorDetail = texts::kNoResultSet;
            step = Step::NoResultSet;
        }
        if (step != Step::Rows) {
            errorText = texts::kSqlFailed + u'\n' + sql;
            return false;
        }
        traceRows_ = rows.rowCount;
        return true;
    });
}

bool CDbSession::Prepare(const QString& sql)
{
    lastSql = sql;
    // Prepare is not traced. Through a server it always fails with the cannot-check text, because
    // the statement can only be checked against a local backend.
    QString error = useServer ? texts::kCannotCheckOnServer : texts::kNotConnected;
    if (!useServer && backend_ && backend_->Prepare(sql, error))
        return true;
    errorDetail = error;
    errorText = texts::kSqlFailed + u'\n' + sql;
    return false;
}

bool CDbSession::ReadBinary(const QString& sql, const QStringList& names,
                            QList<QByteArray>& buffers)
{
    lastSql = sql;
    return Traced("ReadBinary", sql, TraceOutcome::FalseMayBeEmpty, [&] {
        if (useServer)
            return server_ ? server_->ReadBinary(*this, sql, names, buffers) : ServerMissing();
        RowSet rows;
        // Failures leave buffers untouched, and lastState 0 marks only an empty result. Unlike
        // QueryFields, a missing field does not close the session.
        if (QueryStep(sql, rows) != Step::Rows)
            return false;
        if (rows.rowCount == 0) {
            lastState = 0;
            return false;
        }
        QList<qsizetype> columns;
        QString missing;
        if (!ColumnsOf(rows, names, columns, missing)) {
            errorDetail = texts::kNoSuchField + missing;
            return false;
        }
        for (qsizetype r = 0; r < rows.rowCount; ++r) {
            for (const qsizetype column : std::as_const(columns))
                buffers.append(rows.Bytes(r, column));
        }
        return true;
    });
}

} // namespace zk
