// The recordset operations: a row is looked for with the caller's SELECT, then written with
// an INSERT or UPDATE built from that SELECT's table, condition and order, the values bound
// as parameters.
#include "data/backends/backend.h"
#include "data/session/db_session_trace.h"
#include "data/session/select_parts.h"
#include "data/session/session_texts.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace zk {

namespace {

// A field name as given, or in brackets when it is not a plain name (the backends'
// translation turns brackets into their engine's quoting).
QString FieldName(const QString& name)
{
    // The pattern is compiled once. A plain name starts with a letter or underscore, followed by
    // letters, digits or underscores.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QString trimmed = name.trimmed();
    if (plain.match(trimmed).hasMatch() || (trimmed.startsWith(u'[') && trimmed.endsWith(u']')))
        return trimmed;
    // For example, Unit Price becomes [Unit Price], and a]b becomes [a]]b]; the closing bracket is
    // doubled so that it cannot end the quoted name early.
    return u'[' + QString(trimmed).replace(u']', u"]]"_s) + u']';
}

QStringList FieldNames(const QStringList& names)
{
    QStringList fields;
    for (const QString& name : names)
        fields.append(FieldName(name));
    return fields;
}

QString Placeholders(qsizetype count)
{
    // For example, a count of 3 gives ?,?,? and a count of 0 gives an empty text.
    return QStringList(count, QStringLiteral("?")).join(u',');
}

QString Clauses(const SelectParts& parts)
{
    // Rebuilds the FROM, WHERE and ORDER BY clauses of the caller's SELECT, so that a new query
    // picks the same rows in the same order.
    QString text = u" FROM "_s + parts.from;
    if (!parts.where.isEmpty())
        text += u" WHERE "_s + parts.where;
    if (!parts.order.isEmpty())
        text += u" ORDER BY "_s + parts.order;
    return text;
}

QString InsertStatement(const QString& table, const QStringList& names)
{
    if (names.isEmpty())
        return u"INSERT INTO "_s + table + u" DEFAULT VALUES"_s;
    return u"INSERT INTO "_s + table + u'(' + FieldNames(names).join(u',') + u") VALUES("_s +
           Placeholders(names.size()) + u')';
}

// A condition no row can meet, as forms write it to ask for a new row.
bool NeverTrue(const QString& condition)
{
    QString compact = condition;
    compact.remove(u' ');
    // Only spaces are removed before comparing, so 1 = 0 counts, but any other always-false
    // condition, such as 2=3, does not.
    return compact == u"1=0"_s || compact == u"0=1"_s || compact == u"1<>1"_s;
}

// An empty text means no value to a number or a date.
void EmptyTextsAsNull(const QList<ColumnKind>& kinds, QVariantList& values)
{
    // The loop stops at the shorter list, so values without a known kind are left as given.
    for (qsizetype i = 0; i < values.size() && i < kinds.size(); ++i) {
        // Only empty strings bound for columns whose kind is neither Text nor Other become null;
        // an empty text column keeps its empty string.
        if (kinds[i] != ColumnKind::Text && kinds[i] != ColumnKind::Other &&
            values[i].typeId() == QMetaType::QString && values[i].toString().isEmpty())
            values[i] = QVariant();
    }
}

QVariantList TextValues(const QStringList& values)
{
    QVariantList list;
    for (const QString& value : values)
        list.append(value);
    return list;
}

} // namespace

bool CDbSession::RecordStep(const QString& sql, RowSet& rows, RecordFailure& failure)
{
    const Step step = QueryStep(sql, rows);
    // failure is set even on success, and callers read it only after a false return. Step means
    // QueryFailed has already written errorText; Error covers a statement without a result set,
    // and later failures too, and leaves the message to the caller.
    failure = step == Step::Failed ? RecordFailure::Step : RecordFailure::Error;
    return step == Step::Rows;
}

void CDbSession::RecordError(const QString& what, const QString& sql)
{
    // Appends errorDetail, the operation's text and the SQL to errorText, so any earlier text is
    // kept.
    errorText += errorDetail + what + sql;
}

bool CDbSession::BindValues(const QString& table, const QStringList& names, QVariantList& values)
{
    QList<ColumnKind> kinds;
    QString error;
    // backend_ is used without a check, so callers test it first. The kinds are looked up under
    // the same field-name form that the INSERT or UPDATE uses.
    if (!backend_->ColumnKinds(table, FieldNames(names), kinds, error)) {
        errorDetail = error;
        return false;
    }
    EmptyTextsAsNull(kinds, values);
    return true;
}

bool CDbSession::InsertDirect(const QString& sql, const QStringList& names,
                              const QStringList& values, QString* id, RecordFailure& failure)
{
    RowSet rows;
    // The caller's SELECT runs first, and a row is inserted only when that SELECT finds none, so
    // the insert is a look-before-write on the condition.
    if (!RecordStep(sql, rows, failure))
        return false;
    if (rows.rowCount > 0) {
        failure = RecordFailure::NoRow; // the row is there already
        return false;
    }
    // failure is still Error from RecordStep for the failures below, so the caller adds
    // errorDetail to errorText.
    const SelectParts parts = ReadSelectParts(sql);
    if (!parts.ok) {
        errorDetail = texts::kNoTable;
        return false;
    }
    QVariantList bound = TextValues(values);
    if (!names.isEmpty() && !BindValues(parts.table, names, bound))
        return false;
    const QString insert = InsertStatement(parts.table, names);
    QString error;
    if (!backend_->Execute(insert, bound, error) ||
        (id && !backend_->LastInsertId(parts.table, *id, error))) {
        errorDetail = error;
        return false;
    }
    failure = RecordFailure::None;
    traceRows_ = 1;
    return true;
}

bool CDbSession::InsertBatchDirect(const QList<RecordInsert>& rows, QStringList* ids)
{
    if (!backend_)
        return false;
    QList<BatchInsertRow> ready;
    const RecordInsert* previous = nullptr;
    SelectParts parts;
    QList<ColumnKind> kinds;
    for (const RecordInsert& row : rows) {
        // A row with no names, or with a count mismatch, stops the whole batch before anything is
        // sent.
        if (row.names.isEmpty() || row.values.size() != row.names.size())
            return false;
        // The rows of one grid share their statement and columns: they are read once.
        const bool sameSelect = previous && previous->sql == row.sql;
        // Rows are compared only with the row just before them, so rows of one statement mixed
        // with rows of another are read again each time.
        const bool sameInsert = sameSelect && previous->names == row.names;
        if (!sameSelect)
            parts = ReadSelectParts(row.sql);
        if (!parts.ok)
            return false;
        QString error;
        // When sameInsert holds, kinds carries over from the previous row, so EmptyTextsAsNull
        // uses the columns already read.
        if (!sameInsert && !backend_->ColumnKinds(parts.table, FieldNames(row.names), kinds, error))
            return false;
        QVariantList bound = TextValues(row.values);
        EmptyTextsAsNull(kinds, bound);
        // When sameInsert holds, ready.last() exists because the previous row was appended. Each
        // entry also carries the SELECT and whether its condition can never be true.
        ready.append({row.sql,
                      sameInsert ? ready.last().insert : InsertStatement(parts.table, row.names),
                      std::move(bound), NeverTrue(parts.where)});
        previous = &row;
    }
    // All rows go to the backend in one call, and the returned ids come from there.
    return backend_->InsertBatch(ready, ids);
}

bool CDbSession::UpdateDirect(const QString& sql, const QStringList& names, QVariantList values,
                              RecordFailure& failure)
{
    RowSet rows;
    if (!RecordStep(sql, rows, failure))
        return false;
    if (rows.rowCount == 0) {
        failure = RecordFailure::NoRow;
        return false;
    }
    // With no fields to set, finding the row is enough for success.
    if (names.isEmpty()) {
        failure = RecordFailure::None;
        return true;
    }
    const SelectParts parts = ReadSelectParts(sql);
    if (!parts.ok) {
        errorDetail = texts::kNoTable;
        return false;
    }
    if (!BindValues(parts.table, names, values))
        return false;
    // The first row found, by its row identity (or, for a table without one, by all its values).
    const QStringList key = backend_->RowKey(parts.table);
    QStringList selected;
    for (const QString& column : key)
        selected.append(parts.qualifier + u'.' + column);
    RowSet found;
    QString error;
    // For example, key {id} with qualifier t gives SELECT t.id followed by the clauses; with no
    // key, the query selects t.* instead.
    const QString locate = u"SELECT "_s +
                           (key.isEmpty() ? parts.qualifier + u".*"_s : selected.join(u',')) +
                           Clauses(parts);
    if (!backend_->Query(locate, {}, found, error)) {
        errorDetail = error;
        return false;
    }
    // The row may be gone by the time of this second query, and then no update is made.
    if (found.rowCount == 0) {
        failure = RecordFailure::NoRow;
        return false;
    }
    QStringList assignments;
    for (const QString& name : FieldNames(names))
        assignments.append(name + u"=?"_s);
    QVariantList bound = values;
    QStringList conditions;
    // Each column of the found row becomes a WHERE term: a null becomes IS NULL, and any other
    // value is bound by its text after the SET values, so the placeholders line up with bound.
    // Binary columns add no term. For example, setting price to 5 on the row with id 7 gives SET
    // price=? WHERE id=? with bound {5, 7}.
    for (qsizetype c = 0; c < found.ColumnCount(); ++c) {
        const QString column = FieldName(found.names[c]);
        if (found.IsNull(0, c)) {
            conditions.append(column + u" IS NULL"_s);
        } else if (!found.IsBinary(0, c)) {
            conditions.append(column + u"=?"_s);
            bound.append(found.Text(0, c));
        }
    }
    const QString update = u"UPDATE "_s + parts.table + u" SET "_s + assignments.join(u',') +
                           u" WHERE "_s + conditions.join(u" AND "_s);
    if (!backend_->Execute(update, bound, error)) {
        errorDetail = error;
        return false;
    }
    failure = RecordFailure::None;
    traceRows_ = 1;
    return true;
}

bool CDbSession::InsertRecord(const QString& sql, const QStringList& names,
                              const QStringList& values)
{
    lastSql = sql;
    return Traced("InsertRecord", sql, TraceOutcome::FalseMayBeEmpty, [&] {
        if (useServer)
            return server_ ? server_->InsertRecord(*this, sql, names, values) : ServerMissing();
        // Values beyond the names would go nowhere; a partial row is never written.
        if (values.size() != names.size()) {
            // The count check sets lastState here, while Update's identical check leaves lastState
            // alone.
            lastState = -1;
            errorText = texts::kCountMismatch;
            return false;
        }
        if (!backend_) {
            errorDetail = texts::kNotConnected;
            RecordError(texts::kInsertRecordFailed, sql);
            lastState = -1;
            return false;
        }
        RecordFailure failure;
        if (InsertDirect(sql, names, values, nullptr, failure))
            return true;
        // Only Error adds text here. NoRow means the row already exists and returns false quietly,
        // and a Step failure already got its message from QueryFailed.
        if (failure == RecordFailure::Error) {
            RecordError(texts::kInsertRecordFailed, sql);
            lastState = -1;
        }
        return false;
    });
}

int CDbSession::InsertUidRecord(QString& id, const QString& sql, const QStringList& names,
                                const QStringList& values)
{
    lastSql = sql;
    return Traced("InsertUidRecord", sql, TraceOutcome::NegativeFails, [&] {
        if (useServer) {
            if (server_)
                return server_->InsertUidRecord(*this, id, sql, names, values);
            ServerMissing();
            return -1;
        }
        if (values.size() != names.size()) {
            lastState = -1;
            errorText = texts::kCountMismatch;
            // -2 separates a count mismatch from -1, which covers every other failure, including a
            // row that already exists.
            return -2;
        }
        if (!backend_) {
            errorDetail = texts::kNotConnected;
            RecordError(texts::kInsertUidRecordFailed, sql);
            return -1;
        }
        RecordFailure failure;
        if (InsertDirect(sql, names, values, &id, failure))
            return 1;
        if (failure == RecordFailure::Error)
            RecordError(texts::kInsertUidRecordFailed, sql);
        return -1;
    });
}

bool CDbSession::InsertRecordBatch(const QList<RecordInsert>& rows, QStringList* ids)
{
    // An empty batch succeeds without setting lastSql and without tracing.
    if (rows.isEmpty())
        return true;
    lastSql = rows.first().sql;
    return Traced("InsertRecordBatch", lastSql, TraceOutcome::FalseMayBeEmpty, [&] {
        // Through the server, a missing server_ just gives false.
        const bool written = useServer ? server_ && server_->InsertRecordBatch(*this, rows, ids)
                                       : InsertBatchDirect(rows, ids);
        // On success, traceRows_ counts every row given.
        if (written)
            traceRows_ = rows.size();
        return written;
    });
}

bool CDbSession::Update(const QString& sql, const QStringList& names, const QStringList& values)
{
    lastSql = sql;
    return Traced("Update", sql, TraceOutcome::FalseMayBeEmpty, [&] {
        if (useServer)
            return server_ ? server_->Update(*this, sql, names, values) : ServerMissing();
        if (values.size() != names.size()) {
            errorText = texts::kCountMismatch;
            return false;
        }
        if (!backend_) {
            errorDetail = texts::kNotConnected;
            RecordError(texts::kUpdateFailed, sql);
            return false;
        }
        RecordFailure failure;
        // The values are turned into text variants before binding, so BindValues can null the
        // empty ones for number and date columns.
        if (UpdateDirect(sql, names, TextValues(values), failure))
            return true;
        if (failure == RecordFailure::Error)
            RecordError(texts::kUpdateFailed, sql);
        return false;
    });
}

bool CDbSession::UpdateBinaryRecord(const QString& sql, const QStringList& names,
                                    const QList<QByteArray>& buffers)
{
    lastSql = sql;
    return Traced("UpdateBinaryRecord", sql, TraceOutcome::FalseMayBeEmpty, [&] {
        if (useServer)
            return server_ ? server_->UpdateBinaryRecord(*this, sql, names, buffers)
                           : ServerMissing();
        if (buffers.size() != names.size()) {
            errorText = texts::kCountMismatch;
            return false;
        }
        if (!backend_ || names.isEmpty()) {
            errorDetail = backend_ ? texts::kNoSuchField : texts::kNotConnected;
            RecordError(texts::kUpdateBinaryFailed, sql);
            return false;
        }
        // Writing the field sets it to the buffer, whatever it held before.
        RecordFailure failure;
        // Only the first name and buffer are written, and the rest are ignored. The buffer is
        // passed as a byte-array variant, so EmptyTextsAsNull, which only looks at strings, leaves
        // it as it is.
        if (UpdateDirect(sql, {names.first()}, {QVariant(buffers.first())}, failure))
            return true;
        // NoRow gets its own detail here, since nothing else sets errorDetail for it; a Step
        // failure is skipped because QueryFailed has already written errorText.
        if (failure == RecordFailure::NoRow)
            errorDetail = texts::kNoRowToWrite;
        if (failure != RecordFailure::Step)
            RecordError(texts::kUpdateBinaryFailed, sql);
        return false;
    });
}

} // namespace zk
