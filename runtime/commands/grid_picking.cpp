// Values handed on: return_selected and return_selected_node give a picking
// form's choice to the form that opened it (HandPickedValue); select_into
// copies the rows a query finds for every row of one grid into another.

#include "data/session/db_session.h"
#include "data/xml/xml_node.h"
#include "data/xml/xml_nodes.h"
#include "forms/controls/control_values.h"
#include "forms/controls/zk_tree_ctrl.h"
#include "forms/grid/list_ctrl_ex.h"
#include "runtime/commands/grid_control_handlers.h"
#include "runtime/commands/grid_control_support.h"
#include "runtime/commands/query_form.h"
#include "runtime/form_window/form_window.h"
#include "util/numbers.h"
#include "util/sql_text.h"

namespace zk {

namespace {

// The control whose script runs (table_id 0 and the node's tree).
QWidget* EventControl(const D_T1& form)
{
    return form.Registry().Find(form.current_control);
}

} // namespace

bool ReturnSelected(const CXmlNode& command, D_T1& form)
{
    const QString tableId = Attr(command, "table_id");
    const CListCtrlEx* grid = ToInt(tableId) == 0
                                  ? qobject_cast<const CListCtrlEx*>(EventControl(form))
                                  : GridById(form, tableId);
    const int row = grid ? grid->FirstSelectedRow() : -1;
    if (row < 0)
        return false;
    const int column1 = ToInt(Attr(command, "values"));
    QString value;
    if (column1 == 0)
        value = QString::number(grid->RowKey(row));
    else
        value = grid->CellText(row, column1 + std::max(form.column_offset, 0) - 1);
    // The value reaches the opener when this form has closed (outside picking
    // nothing is handed on).
    form.HandPickedValue(value);
    return true;
}

bool ReturnSelectedNode(const CXmlNode& command, D_T1& form)
{
    const auto* tree = qobject_cast<const CZkTreeCtrl*>(EventControl(form));
    const QTreeWidgetItem* item = tree ? tree->currentItem() : nullptr;
    if (!item)
        return false;
    form.HandPickedValue(ToInt(Attr(command, "values")) != 0 ? item->text(0)
                                                             : QString::number(ItemUid(item)));
    return true;
}

bool SelectInto(const CXmlNode& command, D_T1& form)
{
    const CXmlNodePtr parameters = command.GetChild(QStringLiteral("para_info"));
    const CListCtrlEx* from = GridById(form, Attr(*parameters, "from_table_id"));
    CListCtrlEx* to = QueryGrid(form, Attr(*parameters, "to_table_id"));
    if (!from || !to)
        return true;
    QList<int> columns; // para_out: source column and target column, from 1 (0: the uid / column 1)
    const CXmlNodesPtr outputs = parameters->GetChild(QStringLiteral("para_out"))->GetChildren();
    for (int k = 0; k < outputs->GetCount(); ++k)
        columns.append(ToInt(Attr(*outputs->GetItem(k), "value")));
    const CXmlNodePtr inputs = parameters->GetChild(QStringLiteral("para_in"));
    CDbSession& session = QuerySession(form, TextSession(command));
    bool numbered = false;
    for (int source = 0; source < from->RowCount(); ++source) {
        QString select = Attr(*parameters, "select");
        for (qsizetype k = 0; k < columns.size(); ++k) {
            QString cell = columns[k] == 0 ? QString::number(from->RowKey(source))
                                           : from->CellText(source, columns[k] - 1);
            EscapeSql(cell);
            select.replace(QStringLiteral("{{c%1}}").arg(k + 1), cell);
        }
        ApplyConditions(form, *inputs, ConditionRule::EscapedIdText, select);
        QStringList names;
        QStringList values;
        if (!session.QueryTable(Expand(form, select), names, values) || names.isEmpty())
            continue;
        for (qsizetype first = 0; first + names.size() <= values.size(); first += names.size()) {
            // The rows come from elsewhere: for this grid they are new lines.
            const int row = to->InsertRow(to->RowCount(), QString());
            to->SetRowState(row, kRowNew);
            for (qsizetype k = 0; k < columns.size() && k < names.size(); ++k) {
                QString value = values[first + k];
                if (value == QLatin1String("{{row_num}}")) {
                    value = QString::number(row + 1);
                    numbered = true;
                }
                to->SetCellText(row, columns[k] > 0 ? columns[k] - 1 : 0, value);
            }
        }
    }
    if (numbered)
        to->RenumberRows(0);
    RunFormCommand(form, QStringLiteral("sum_table_col"), QStringLiteral("target_ids"),
                   QString::number(ElementIdOf(to)));
    return true;
}

} // namespace zk
