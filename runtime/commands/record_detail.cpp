// insert_detail and reset_detail: the lines of a document, kept in a grid.
// insert_detail deletes the rows removed since the last save, inserts new
// rows and updates changed ones, each row by its state; reset_detail marks
// the rows for the next save.
//
// A control action is one transaction. When a later row (or a later command)
// fails, the form window rolls the run back, and with it the rows already
// written: every row whose key or state this command changed is registered
// with the form (AddUndoRow), which puts both back, so that the next save
// writes those rows again instead of taking them for saved.
//
// New rows that need no statement of their own (no guard, no statement
// before or after them) are written together (InsertRecordBatch): through
// zk_server on PostgreSQL a thousand lines then cost a few exchanges instead
// of several each. Their look-ups are read as the rows are collected, before
// the rows ahead of them are written. When the rows cannot go at once, they
// go one by one as any other row, so a failure reads as it always does.

#include "data/session/db_session.h"
#include "data/xml/xml_node.h"
#include "data/xml/xml_nodes.h"
#include "forms/controls/control_values.h"
#include "forms/grid/list_ctrl_ex.h"
#include "runtime/commands/grid_control_support.h"
#include "runtime/commands/grid_definition.h"
#include "runtime/commands/query_form.h"
#include "runtime/commands/query_support.h"
#include "runtime/commands/record_handlers.h"
#include "runtime/commands/record_texts.h"
#include "runtime/form_window/form_window.h"
#include "runtime/template/template_expand.h"
#include "util/numbers.h"
#include "util/sql_text.h"

namespace zk {

namespace {

// One saved column: the database column and the grid column holding it.
struct DetailColumn {
    QString field;
    int column = 0; // grid column, from 0
    bool required = true;
    QString lookup; // parent_sql: its first value is stored instead of the cell
};

// A per-row condition of para_info_where: "{{pN}}" of the N-th one.
struct RowCondition {
    int value = 0; // below 50 a grid column (from 1), else a control id
    QString where;
};

// The command's statements, read once for all rows.
struct DetailStatements {
    QString canInsert, beforeInsert, insert, runSql, runSqlInsert;
    QString canUpdate, beforeUpdate, update, runSqlUpdate;
};

// The save of one grid by one insert_detail.
struct DetailSave {
    D_T1& form;
    CDbSession& session;
    CListCtrlEx& grid;
    const CXmlNode& detail;
    DetailStatements statements;
    // From the grid's definition and the detail element (ReadLayout, ReadConditions).
    QString parentField{};   // receives the head record's uid
    QString parentFieldId{}; // the control holding it
    bool autoIndex = false;
    QList<DetailColumn> columns{};
    QList<RowCondition> conditions{};
};

DetailStatements ReadStatements(const CXmlNode& detail)
{
    DetailStatements s;
    s.canInsert = Attr(detail, "can_insert_sql");
    s.beforeInsert = Attr(detail, "before_insert");
    s.insert = Attr(detail, "insert_sql");
    s.runSql = Attr(detail, "run_sql");
    s.runSqlInsert = Attr(detail, "run_sql_insert");
    s.canUpdate = Attr(detail, "can_update_sql");
    s.beforeUpdate = Attr(detail, "before_update");
    s.update = Attr(detail, "update_sql");
    s.runSqlUpdate = Attr(detail, "run_sql_update");
    return s;
}

// The columns the grid's own definition saves: every col_info child in
// order, in grid column `col_id` - 1 or, without one, the column of its own
// position. A column without a database name (a row number, a name shown
// beside a code) has nothing to receive it and is left out like `no_save`.
void ReadLayout(const CXmlNode& gridElement, DetailSave& save)
{
    const CXmlNodePtr options = GridOptions(gridElement);
    save.parentField = Attr(*options, "parent_field");
    save.parentFieldId = Attr(*options, "parent_field_ID");
    save.autoIndex = !Attr(*options, "auto_index_field").isEmpty();
    const CXmlNodesPtr children = GridColumns(gridElement)->GetChildren();
    for (int i = 0; i < children->GetCount(); ++i) {
        const CXmlNodePtr col = children->GetItem(i);
        DetailColumn column;
        column.field = Attr(*col, "field_name");
        if (column.field.isEmpty() || Attr(*col, "no_save") == QLatin1String("1"))
            continue;
        const int colId = col->GetAttribute(QStringLiteral("col_id"), 0);
        column.column = colId > 0 ? colId - 1 : i;
        column.required = col->GetAttribute(QStringLiteral("empty"), 0) == 0;
        column.lookup = Attr(*col, "parent_sql");
        save.columns.append(std::move(column));
    }
}

QList<RowCondition> ReadConditions(const CXmlNode& detail)
{
    QList<RowCondition> conditions;
    const CXmlNodesPtr children = detail.GetChild(QStringLiteral("para_info_where"))->GetChildren();
    for (int i = 0; i < children->GetCount(); ++i) {
        const CXmlNodePtr child = children->GetItem(i);
        conditions.append(
            RowCondition{child->GetAttribute(QStringLiteral("value"), 0), Attr(*child, "where")});
    }
    return conditions;
}

int RowUid(const DetailSave& save, int row)
{
    return save.grid.RowKey(row);
}

// A guard or before-statement of one row: the row's escaped cells for
// "{{id?N}}", the form's templates, the row conditions and the row's uid.
QString PrepareRowStatement(const DetailSave& save, int row, QString text)
{
    if (text.isEmpty())
        return text;
    ApplyRowTexts(save.grid, row, 0, text);
    text = Expand(save.form, text);
    for (qsizetype i = 0; i < save.conditions.size(); ++i) {
        const RowCondition& condition = save.conditions[i];
        QString value;
        if (condition.value < 50) {
            value = save.grid.CellText(row, condition.value - 1);
            EscapeSql(value);
        } else {
            value = ControlWindowText(QueryControlById(save.form, condition.value));
        }
        const QString fragment =
            value.isEmpty() ? QString()
                            : QString(condition.where).replace(QStringLiteral("{{self}}"), value);
        text.replace(QStringLiteral("{{p%1}}").arg(i + 1), fragment);
    }
    ApplyRowUid(QString::number(RowUid(save, row)), text);
    return text;
}

// The statement that writes the row: the form's templates, then the row's
// escaped cells for "{{id?N}}" and its uid for "{{id?uid}}".
QString PrepareWriteStatement(const DetailSave& save, int row, QString text, const QString& uid)
{
    text = Expand(save.form, text);
    ApplyRowTexts(save.grid, row, 0, text);
    ApplyRowUid(uid, text);
    return text;
}

bool FailRow(DetailSave& save, int row, const QString& text)
{
    SelectOnlyRow(save.grid, row);
    SetErrorText(save.form, text);
    return false;
}

QString ColumnTitle(const DetailSave& save, const DetailColumn& column)
{
    return save.grid.HeaderText(column.column);
}

// The guard of a row: a record found refuses the row with its first value
// (for updates after a line break); a query that fails refuses it with the
// database's text.
bool RowGuardAllows(DetailSave& save, int row, const QString& guard, const QString& prefix)
{
    if (guard.isEmpty())
        return true;
    QString value;
    const int found = save.session.IsFind2(guard, value);
    if (found == 0)
        return true;
    if (found == 1)
        return FailRow(save, row, prefix + value);
    SelectOnlyRow(save.grid, row);
    return false;
}

bool RunBefore(DetailSave& save, int row, const QString& statement)
{
    if (statement.isEmpty() || save.session.RunScript(statement))
        return true;
    return FailRow(save, row,
                   record_texts::kRowBeforeFailed.arg(row + 1).arg(save.session.errorText));
}

// Names and values of the row, by the grid's definition: the head record's
// uid first when the grid names a parent field, then every saved column,
// checked for emptiness and translated through its look-up. A row that
// cannot be saved gets the reason in `refusal`.
bool RowValues(DetailSave& save, int row, QStringList& names, QStringList& values, QString& refusal)
{
    if (!save.parentField.isEmpty()) {
        names.append(save.parentField);
        values.append(GetControlValue(FormHost(save.form), save.parentFieldId));
    }
    for (const DetailColumn& column : save.columns) {
        const QString cell = save.grid.CellText(row, column.column);
        if (cell.isEmpty() && column.required) {
            refusal = record_texts::kCellEmpty.arg(row + 1)
                          .arg(column.column + 1)
                          .arg(ColumnTitle(save, column));
            return false;
        }
        QString value = cell;
        // An empty cell that may stay empty is stored empty: there is nothing
        // to look up.
        if (!column.lookup.isEmpty() && !cell.isEmpty()) {
            QString self = cell;
            EscapeSql(self);
            QStringList found;
            const QString lookup =
                Expand(save.form, QString(column.lookup).replace(QStringLiteral("{{self}}"), self));
            if (save.session.QueryList(lookup, found) < 1 || found.isEmpty()) {
                refusal = record_texts::kLookupFailed.arg(row + 1)
                              .arg(column.column + 1)
                              .arg(ColumnTitle(save, column), cell);
                return false;
            }
            value = found.first();
        }
        names.append(column.field);
        values.append(value);
    }
    return true;
}

// A follow-up statement of a written row, with the detail element's
// parameter list and the row's uid.
bool RunFollowUp(DetailSave& save, int row, const QString& prepared, const QString& uid)
{
    if (prepared.isEmpty())
        return true;
    QString statement = ExpandParamList(FormTemplates(save.form), prepared, save.detail);
    ApplyRowUid(uid, statement);
    if (save.session.RunScript(Expand(save.form, statement)))
        return true;
    return FailRow(save, row, record_texts::kRowFailed.arg(row + 1).arg(save.session.errorText));
}

// The row's key and state become those of a saved row; the rollback of a
// failed run puts the old ones back.
void MarkSaved(DetailSave& save, int row, const QString& newUid = QString())
{
    save.form.AddUndoRow(&save.grid, row, save.grid.RowKey(row), save.grid.RowState(row));
    if (!newUid.isNull())
        save.grid.SetRowKey(row, ToInt(newUid));
    save.grid.SetRowState(row, kRowLoaded);
}

// What an insert and an update of a row share: the row's guard (a refusal
// preceded by `refusalPrefix`), its before-statement, then the names and
// values of the row and the prepared write statement.
bool PrepareRow(DetailSave& save, int row, const QString& guard, const QString& before,
                const QString& refusalPrefix, const QString& write, QStringList& names,
                QStringList& values, QString& prepared)
{
    QString refusal;
    if (!RowGuardAllows(save, row, PrepareRowStatement(save, row, guard), refusalPrefix) ||
        !RunBefore(save, row, PrepareRowStatement(save, row, before)))
        return false;
    if (!RowValues(save, row, names, values, refusal))
        return FailRow(save, row, refusal);
    prepared = PrepareWriteStatement(save, row, write, QString::number(RowUid(save, row)));
    return true;
}

// Writes a prepared new row, with the statements after it.
bool WriteNewRow(DetailSave& save, int row, const RecordInsert& prepared)
{
    const DetailStatements& s = save.statements;
    const QString& insert = prepared.sql;
    const QStringList& names = prepared.names;
    const QStringList& values = prepared.values;
    if (!save.autoIndex) {
        if (save.session.InsertRecord(insert, names, values)) {
            MarkSaved(save, row);
            return true;
        }
        return FailRow(save, row, record_texts::kRowInsertFailed.arg(row + 1).arg(insert));
    }
    QString newUid;
    save.session.errorText.clear();
    if (save.session.InsertUidRecord(newUid, insert, names, values) != 1)
        return FailRow(save, row, record_texts::kKeyedInsertFailed + save.session.errorText);
    QString runSql = s.runSql;
    QString runSqlInsert = s.runSqlInsert;
    ApplyRowTexts(save.grid, row, 0, runSql);
    ApplyRowTexts(save.grid, row, 0, runSqlInsert);
    if (!RunFollowUp(save, row, runSql, newUid) || !RunFollowUp(save, row, runSqlInsert, newUid))
        return false;
    MarkSaved(save, row, newUid);
    return true;
}

bool InsertRow(DetailSave& save, int row)
{
    const DetailStatements& s = save.statements;
    RecordInsert prepared;
    return PrepareRow(save, row, s.canInsert, s.beforeInsert, QString(), s.insert, prepared.names,
                      prepared.values, prepared.sql) &&
           WriteNewRow(save, row, prepared);
}

// New rows collected for one InsertRecordBatch.
struct PendingRows {
    QList<int> rows;
    QList<RecordInsert> inserts;
};

constexpr qsizetype kRowsPerBatch = 1000;

// New rows are collected when nothing has to run between them.
bool CollectsNewRows(const DetailSave& save)
{
    const DetailStatements& s = save.statements;
    return s.canInsert.isEmpty() && s.beforeInsert.isEmpty() && s.runSql.isEmpty() &&
           s.runSqlInsert.isEmpty();
}

// Writes the collected rows at once, or one by one when they cannot go at once.
bool WritePending(DetailSave& save, PendingRows& pending)
{
    QStringList ids;
    const bool together =
        pending.rows.size() > 1 &&
        save.session.InsertRecordBatch(pending.inserts, save.autoIndex ? &ids : nullptr);
    for (qsizetype i = 0; i < pending.rows.size(); ++i) {
        if (together)
            MarkSaved(save, pending.rows[i], save.autoIndex ? ids[i] : QString());
        else if (!WriteNewRow(save, pending.rows[i], pending.inserts[i]))
            return false;
        SetMessageText(save.form, record_texts::kDone);
    }
    pending = {};
    return true;
}

// Collects a new row; false (the rows before it written first) when it cannot be saved.
bool CollectNewRow(DetailSave& save, int row, PendingRows& pending)
{
    RecordInsert prepared;
    QString refusal;
    if (!RowValues(save, row, prepared.names, prepared.values, refusal))
        return WritePending(save, pending) && FailRow(save, row, refusal);
    prepared.sql = PrepareWriteStatement(save, row, save.statements.insert,
                                         QString::number(RowUid(save, row)));
    pending.rows.append(row);
    pending.inserts.append(std::move(prepared));
    return pending.rows.size() < kRowsPerBatch || WritePending(save, pending);
}

bool UpdateRow(DetailSave& save, int row)
{
    const DetailStatements& s = save.statements;
    QStringList names;
    QStringList values;
    QString update;
    if (!PrepareRow(save, row, s.canUpdate, s.beforeUpdate, QStringLiteral("\n"), s.update, names,
                    values, update))
        return false;
    const QString uid = QString::number(RowUid(save, row));
    if (!save.session.Update(update, names, values))
        return FailRow(save, row, record_texts::kRowFailed.arg(row + 1).arg(update));
    QString runSql = s.runSql;
    ApplyRowTexts(save.grid, row, 0, runSql);
    if (!RunFollowUp(save, row, runSql, uid))
        return false;
    // run_sql_update follows only what was edited, not what only moved.
    if (save.grid.RowState(row) >= kRowEdited) {
        QString runSqlUpdate = s.runSqlUpdate;
        ApplyRowTexts(save.grid, row, 0, runSqlUpdate);
        if (!RunFollowUp(save, row, runSqlUpdate, uid))
            return false;
    }
    MarkSaved(save, row);
    return true;
}

// The rows deleted since the last save ({{deleted_uid_0}}): the guard, the
// statement before, the deletion. The list is emptied by the form once the
// run has committed; a rolled-back run keeps it for the next save.
bool RunDeletions(DetailSave& save)
{
    D_T1& form = save.form;
    if (form.deleted_rows.isEmpty())
        return true;
    form.deleted_rows_used = true;
    const auto prepare = [&](const char* name) {
        const QString text = Attr(save.detail, name);
        return text.isEmpty() ? text : ExpandParamList(FormTemplates(form), text, save.detail);
    };
    const QString guard = prepare("can_delete_sql");
    if (!guard.isEmpty()) {
        QString value;
        const int found = save.session.IsFind2(guard, value);
        if (found == 1)
            SetErrorText(form, value);
        if (found != 0)
            return false;
    }
    const QString before = prepare("before_delete");
    if (!before.isEmpty() && !save.session.RunScript(before)) {
        SetErrorText(form, record_texts::kBeforeDeleteFailed);
        return false;
    }
    const QString deletion = prepare("delete_sql");
    if (!deletion.isEmpty() && !save.session.RunScript(deletion)) {
        SetErrorText(form, record_texts::kDeleteFailed);
        return false;
    }
    SetMessageText(form, record_texts::kDone);
    return true;
}

CListCtrlEx* NumberedGrid(const D_T1& form, int gridId)
{
    return qobject_cast<CListCtrlEx*>(QueryControlById(form, gridId));
}

} // namespace

bool InsertDetail(const CXmlNode& command, D_T1& form)
{
    const CXmlNodePtr detail = command.GetChildren()->GetItem(0);
    const QString gridId = Attr(*detail, "table_id");
    CListCtrlEx* grid = NumberedGrid(form, ToInt(gridId));
    if (!grid) {
        // Nothing can be saved: saying so beats reporting a save that did not happen.
        SetErrorText(form, record_texts::kNoGrid.arg(gridId));
        return false;
    }
    DetailSave save{form, FormSession(form), *grid, *detail, ReadStatements(*detail)};
    ReadLayout(*GridElement(form, ToInt(gridId)), save);
    save.conditions = ReadConditions(*detail);

    if (!RunDeletions(save))
        return false;
    if (grid->RowCount() == 0) {
        SetErrorText(form, record_texts::kNothingToSave);
        return true;
    }
    const bool skipMoved = detail->GetAttribute(QStringLiteral("not_save_rownum"), 0) != 0;
    const bool collect = CollectsNewRows(save);
    PendingRows pending;
    for (int row = 0; row < grid->RowCount(); ++row) {
        const int state = grid->RowState(row);
        if (state == kRowLoaded)
            continue;
        if (state == kRowMoved && skipMoved) {
            MarkSaved(save, row);
            continue;
        }
        if (state == kRowNew && collect) {
            if (!CollectNewRow(save, row, pending))
                return false;
            continue;
        }
        if (!WritePending(save, pending) ||
            !(state == kRowNew ? InsertRow(save, row) : UpdateRow(save, row)))
            return false;
        SetMessageText(form, record_texts::kDone);
    }
    return WritePending(save, pending);
}

bool ResetDetail(const CXmlNode& command, D_T1& form)
{
    CListCtrlEx* grid = NumberedGrid(form, ToInt(Attr(command, "target_ids")));
    const int mode = ToInt(Attr(command, "values"));
    if (!grid || (mode != 1 && mode != 2))
        return true;
    if (mode == 1) {
        // Saving a copy: every row is new again, and the rows deleted from
        // the original are none of the copy's business. A rolled-back run
        // gives the original its list back.
        if (!form.deleted_rows.isEmpty())
            form.undo_deleted_rows = form.undo_deleted_rows.isEmpty()
                                         ? form.deleted_rows
                                         : form.undo_deleted_rows + u',' + form.deleted_rows;
        form.deleted_rows.clear();
    }
    for (int row = 0; row < grid->RowCount(); ++row) {
        const int state = grid->RowState(row);
        // Mode 2 marks unchanged rows for a rewrite. A new or edited row keeps
        // its state: as "only moved" a new row would be updated instead of
        // inserted, and an edit could be skipped by not_save_rownum.
        if (mode == 2 && state != kRowLoaded)
            continue;
        form.AddUndoRow(grid, row, grid->RowKey(row), state);
        if (mode == 1) {
            grid->SetRowKey(row, 0);
            grid->SetRowState(row, kRowNew);
        } else {
            grid->SetRowState(row, kRowMoved);
        }
    }
    return true;
}

} // namespace zk
