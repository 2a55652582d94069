// Row editing: addrow, delrow, uprow, downrow, select_all and
// set_table_readonly. The rows' states tell the save commands what to write:
// a new row is inserted, a moved one renumbered, a deleted one's uid goes to
// the form's deleted-row list.

#include "data/xml/xml_node.h"
#include "forms/grid/list_ctrl_ex.h"
#include "runtime/commands/grid_control_handlers.h"
#include "runtime/commands/grid_control_support.h"
#include "runtime/commands/query_form.h"
#include "runtime/form_window/form_window.h"
#include "util/numbers.h"

namespace zk {

namespace {

bool Numbered(const CXmlNode& parameters)
{
    return Attr(parameters, "rownum") == QLatin1String("1");
}

// A deleted row's uid joins the deleted-row list and leaves the loaded key
// list ({{selected_uid_0}}).
void ForgetRow(D_T1& form, const QString& uid)
{
    form.deleted_rows = form.deleted_rows.isEmpty() ? uid : form.deleted_rows + u',' + uid;
    QStringList keys = form.loaded_keys.split(u',', Qt::SkipEmptyParts);
    keys.removeAll(uid);
    form.loaded_keys = keys.join(u',');
}

// Exchanges the selected row with its neighbour `step` rows away: the row
// number in column 1 stays, the rest travels; the selection follows.
bool MoveRow(const CXmlNode& command, D_T1& form, int step)
{
    CListCtrlEx* grid = QueryGrid(form, Attr(command, "table_id"));
    if (!grid)
        return true;
    const int row = grid->FirstSelectedRow();
    const int other = row + step;
    if (row < 0 || other < 0 || other >= grid->RowCount())
        return true;
    grid->SwapRowData(row, other);
    for (int r : {row, other})
        if (grid->RowState(r) == kRowLoaded)
            grid->SetRowState(r, kRowMoved);
    SelectOnlyRow(*grid, other);
    return true;
}

} // namespace

bool AddRow(const CXmlNode& command, D_T1& form)
{
    const CXmlNodePtr parameters = command.GetChild(QStringLiteral("para_info"));
    CListCtrlEx* grid = QueryGrid(form, Attr(*parameters, "table_id"));
    if (!grid)
        return false;
    const int which = ToInt(Attr(*parameters, "which_row"));
    int row = grid->RowCount();
    if (which == -1) {
        row = 0;
    } else if (which != 1) {
        const int selected = grid->FirstSelectedRow();
        row = selected < 0 ? grid->RowCount() : selected;
    }
    const bool numbered = Numbered(*parameters);
    row = grid->InsertRow(row, numbered ? QString::number(row + 1) : grid_texts::kNewRowPrompt);
    grid->SetRowState(row, kRowNew);
    if (numbered)
        grid->RenumberRows(row + 1);
    else
        grid->BeginCellEdit(row, 0);
    return true;
}

bool DelRow(const CXmlNode& command, D_T1& form)
{
    const CXmlNodePtr parameters = command.GetChild(QStringLiteral("para_info"));
    const QString gridId = Attr(*parameters, "table_id");
    CListCtrlEx* grid = GridById(form, gridId);
    if (!grid)
        return true;
    const QList<int> rows = grid->SelectedRows();
    if (rows.isEmpty())
        return true;
    // A row that was never saved has nothing in the database to delete.
    for (int row : rows)
        if (grid->RowState(row) != kRowNew)
            ForgetRow(form, QString::number(grid->RowKey(row)));
    for (qsizetype i = rows.size() - 1; i >= 0; --i)
        grid->DeleteRow(rows[i]);
    if (Numbered(*parameters))
        grid->RenumberRows(rows.first());
    RunFormCommand(form, QStringLiteral("sum_table_col"), QStringLiteral("target_ids"), gridId);
    return true;
}

bool UpRow(const CXmlNode& command, D_T1& form)
{
    return MoveRow(command, form, -1);
}

bool DownRow(const CXmlNode& command, D_T1& form)
{
    return MoveRow(command, form, 1);
}

bool SelectAll(const CXmlNode& command, D_T1& form)
{
    if (CListCtrlEx* grid = GridById(form, Attr(command, "table_id")))
        grid->SelectAllRows();
    return true;
}

bool SetTableReadonly(const CXmlNode& command, D_T1& form)
{
    CListCtrlEx* grid = QueryGrid(form, Attr(command, "table_id"));
    if (!grid)
        return false;
    const bool readOnly = Attr(command, "values") == QLatin1String("1");
    for (int row = 0; row < grid->RowCount(); ++row)
        grid->SetRowReadOnly(row, readOnly);
    return true;
}

} // namespace zk
