// Grids and trees as sources of values: get_ids_from_list,
// get_selected_rows, select_item, get_id_from_tree, get_name_from_tree,
// get_ids_from_tree and set_checked_all.

#include "data/xml/xml_node.h"
#include "forms/controls/control_values.h"
#include "forms/controls/zk_tree_ctrl.h"
#include "forms/grid/list_ctrl_ex.h"
#include "runtime/commands/grid_control_handlers.h"
#include "runtime/commands/grid_control_support.h"
#include "runtime/form_window/form_window.h"
#include "util/numbers.h"

#include <QCursor>
#include <QTreeWidgetItemIterator>

namespace zk {

namespace {

CXmlNodePtr Parameters(const CXmlNode& command)
{
    return command.GetChild(QStringLiteral("para_info"));
}

// The uids of the rows joined with "," into target_id, their count into
// target_id2.
bool RowsIntoTargets(D_T1& form, const CXmlNode& parameters, const CListCtrlEx& grid,
                     const QList<int>& rows)
{
    QStringList uids;
    for (int row : rows)
        uids.append(QString::number(grid.RowKey(row)));
    SetControlText(QueryControl(form, Attr(parameters, "target_id")), uids.join(u','));
    SetControlText(QueryControl(form, Attr(parameters, "target_id2")),
                   QString::number(rows.size()));
    return true;
}

QTreeWidgetItem* ItemUnderPointer(const CZkTreeCtrl& tree)
{
    return tree.itemAt(tree.viewport()->mapFromGlobal(QCursor::pos()));
}

// The item a tree command is about: while the tree's selection changes
// (EN_CHANGE) the selected one, otherwise the one under the mouse pointer,
// which becomes the selected one.
QTreeWidgetItem* EventItem(const D_T1& form, CZkTreeCtrl& tree)
{
    if (form.current_event == QLatin1String("EN_CHANGE"))
        return tree.currentItem();
    QTreeWidgetItem* item = ItemUnderPointer(tree);
    if (item)
        tree.setCurrentItem(item);
    return item;
}

// get_id_from_tree and get_name_from_tree: the item's uid or text into
// target_id; false when no item is there to read.
bool TreeItemIntoTarget(const CXmlNode& command, D_T1& form, bool uid)
{
    const CXmlNodePtr parameters = Parameters(command);
    CZkTreeCtrl* tree = TreeById(form, Attr(*parameters, "tree_id"));
    if (!tree)
        return true;
    const QTreeWidgetItem* item = EventItem(form, *tree);
    if (!item)
        return false;
    SetControlText(QueryControlById(form, ToInt(Attr(*parameters, "target_id"))),
                   uid ? QString::number(ItemUid(item)) : item->text(0));
    return true;
}

} // namespace

bool GetIdsFromList(const CXmlNode& command, D_T1& form)
{
    const CXmlNodePtr parameters = Parameters(command);
    const CListCtrlEx* grid = GridById(form, Attr(*parameters, "table_id"));
    if (!grid)
        return true;
    // The checked rows: the grid's rows carry no check boxes, so none is
    // checked, and the targets say so (nothing, and a count of 0).
    return RowsIntoTargets(form, *parameters, *grid, {});
}

bool GetSelectedRows(const CXmlNode& command, D_T1& form)
{
    const CXmlNodePtr parameters = Parameters(command);
    const CListCtrlEx* grid = GridById(form, Attr(*parameters, "table_id"));
    if (!grid)
        return true;
    return RowsIntoTargets(form, *parameters, *grid, grid->SelectedRows());
}

bool SelectItem(const CXmlNode& command, D_T1& form)
{
    CZkTreeCtrl* tree = TreeById(form, Attr(*Parameters(command), "tree_id"));
    if (tree) {
        if (QTreeWidgetItem* item = ItemUnderPointer(*tree))
            tree->setCurrentItem(item);
    }
    return true;
}

bool GetIdFromTree(const CXmlNode& command, D_T1& form)
{
    return TreeItemIntoTarget(command, form, true);
}

bool GetNameFromTree(const CXmlNode& command, D_T1& form)
{
    return TreeItemIntoTarget(command, form, false);
}

bool GetIdsFromTree(const CXmlNode& command, D_T1& form)
{
    const CXmlNodePtr parameters = Parameters(command);
    const CZkTreeCtrl* tree = TreeById(form, Attr(*parameters, "tree_id"));
    if (!tree)
        return true;
    QString uids;
    CollectCheckedItems(*tree, nullptr, uids, QStringLiteral(","));
    if (uids.endsWith(u','))
        uids.chop(1);
    SetControlText(QueryControlById(form, ToInt(Attr(*parameters, "target_id"))), uids);
    return true;
}

bool SetCheckedAll(const CXmlNode& command, D_T1& form)
{
    const CXmlNodePtr parameters = Parameters(command);
    CZkTreeCtrl* tree = TreeById(form, Attr(*parameters, "target_id"));
    if (!tree)
        return true;
    const Qt::CheckState state =
        Attr(*parameters, "check") == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        (*it)->setCheckState(0, state);
    return true;
}

} // namespace zk
