// The steps of grids, trees and tab pages: select, tick, edit, tree, page, dump.

#include "formrun/form_runner.h"
#include "formrun/step_file.h"
#include "formrun/step_support.h"
#include "formrun/step_vocabulary.h"
#include "formrun/transcript.h"
#include "forms/controls/zk_tab_ctrl.h"
#include "forms/controls/zk_tree_ctrl.h"
#include "forms/grid/list_ctrl_ex.h"
#include "util/tsv.h"

#include <QItemSelectionModel>

using namespace Qt::StringLiterals;

namespace zk::formrun {

namespace {

// Every row number is checked before the selection changes, so a single bad number fails the step
// and leaves the grid's selection as it was.
StepResult Select(FormRunner& runner, const Step& step)
{
    QString problem;
    CListCtrlEx* grid = runner.Grid(step.args[0], problem);
    if (!grid)
        return StepResult::Fail(problem);
    QList<int> rows;
    // args[1] onward is the Numbers argument, one one-based row per argument.
    for (qsizetype i = 1; i < step.args.size(); ++i) {
        const std::optional<int> row = IndexOf(step.args[i], grid->RowCount(), u"行"_s, problem);
        if (!row)
            return StepResult::Fail(problem);
        rows.append(*row);
    }
    // The old selection is cleared first, so afterwards exactly the rows named are selected.
    grid->DeselectAllRows();
    for (int row : rows)
        grid->SelectRow(row);
    // The first row becomes the focused one, as a click on it makes it: the
    // grid reports a focused and selected row (EN_CHANGE).
    grid->selectionModel()->setCurrentIndex(grid->model()->index(rows.first(), 0),
                                            QItemSelectionModel::NoUpdate);
    return StepResult::Ok();
}

// Shared by tick and tree: the lookup starts at the first top-level item, and a missing uid fills
// problem with a message naming it.
QTreeWidgetItem* TreeItem(CZkTreeCtrl& tree, const QString& uid, QString& problem)
{
    QTreeWidgetItem* item = FindItemByUid(tree, tree.topLevelItem(0), uid.toInt());
    if (!item)
        problem = QStringLiteral("树中没有 uid 为 %1 的项").arg(uid);
    return item;
}

StepResult Tick(FormRunner& runner, const Step& step)
{
    QString problem;
    QWidget* control = runner.Control(step.args[0], problem);
    if (!control)
        return StepResult::Fail(problem);
    // Only a tree is ticked; a grid gets its own failure message, different from the one for any
    // other kind of control.
    auto* tree = qobject_cast<CZkTreeCtrl*>(control);
    if (!tree) {
        // The grid's rows carry no check boxes in this version of the grid.
        return StepResult::Fail(qobject_cast<CListCtrlEx*>(control)
                                    ? QStringLiteral("表格 %1 的行没有复选框").arg(step.args[0])
                                    : QStringLiteral("控件 %1 不是树或表格").arg(step.args[0]));
    }
    // A tree without check boxes is refused rather than given a check state.
    if (!tree->CheckBoxes())
        return StepResult::Fail(QStringLiteral("树 %1 没有复选框").arg(step.args[0]));
    QTreeWidgetItem* item = TreeItem(*tree, step.args[1], problem);
    if (!item)
        return StepResult::Fail(problem);
    // Any word but "on" unchecks the item; the entry's choices allow only on or off.
    item->setCheckState(0, step.args[2] == u"on" ? Qt::Checked : Qt::Unchecked);
    return StepResult::Ok();
}

StepResult Edit(FormRunner& runner, const Step& step)
{
    QString problem;
    CListCtrlEx* grid = runner.Grid(step.args[0], problem);
    if (!grid)
        return StepResult::Fail(problem);
    // As in expect cell, row and column are one-based and checked in that order, so problem
    // reports the first failure.
    const std::optional<int> row = IndexOf(step.args[1], grid->RowCount(), u"行"_s, problem);
    const std::optional<int> column =
        row ? IndexOf(step.args[2], grid->ColumnCount(), u"列"_s, problem) : std::nullopt;
    if (!row || !column)
        return StepResult::Fail(problem);
    runner.Activate();
    // BeginCellEdit returning false means no editor was opened, and the failure message names both
    // possible reasons.
    if (!grid->BeginCellEdit(*row, *column))
        return StepResult::Fail(QStringLiteral("单元格 (%1,%2) 不能编辑: 列没有编辑控件，或已锁定")
                                    .arg(step.args[1], step.args[2]));
    // The text is typed key by key into the editor the grid opened, so the editor's own key
    // handling and the form's key rules both apply.
    TypeInto(runner, grid->ActiveEditor(), step.args[3]);
    // Typing a line break or a tab may have ended the edit already.
    if (grid->IsEditing())
        grid->EndCellEdit(true);
    return StepResult::Ok();
}

StepResult SelectTreeItem(FormRunner& runner, const Step& step)
{
    QString problem;
    CZkTreeCtrl* tree = runner.Tree(step.args[0], problem);
    if (!tree)
        return StepResult::Fail(problem);
    QTreeWidgetItem* item = TreeItem(*tree, step.args[1], problem);
    if (!item)
        return StepResult::Fail(problem);
    // The item is scrolled into view and then made current, which is the change the tree reports.
    tree->scrollToItem(item);
    tree->setCurrentItem(item);
    return StepResult::Ok();
}

// A click on a tab: the page's controls are shown (and can be clicked).
StepResult Page(FormRunner& runner, const Step& step)
{
    QString problem;
    QWidget* control = runner.Control(step.args[0], problem);
    if (!control)
        return StepResult::Fail(problem);
    // Control resolves any control, so the tab type is checked here to give its own message.
    auto* tabs = qobject_cast<CZkTabCtrl*>(control);
    if (!tabs)
        return StepResult::Fail(QStringLiteral("控件 %1 不是分页控件").arg(step.args[0]));
    // Pages are one-based in the step: "page 4 2" shows page index 1.
    const std::optional<int> page = IndexOf(step.args[1], tabs->PageCount(), u"页"_s, problem);
    if (!page)
        return StepResult::Fail(problem);
    tabs->ShowPage(*page);
    return StepResult::Ok();
}

// Writes nothing to the form: the header row and then each row go to the runner's output as TSV
// lines, so the step fails only when the grid is not found.
StepResult Dump(FormRunner& runner, const Step& step)
{
    QString problem;
    CListCtrlEx* grid = runner.Grid(step.args[0], problem);
    if (!grid)
        return StepResult::Fail(problem);
    QStringList header;
    for (int c = 0; c < grid->ColumnCount(); ++c)
        header.append(grid->HeaderText(c));
    runner.Out().Line(TsvLine(header));
    for (int r = 0; r < grid->RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->ColumnCount(); ++c)
            cells.append(grid->CellText(r, c));
        runner.Out().Line(TsvLine(cells));
    }
    return StepResult::Ok();
}

} // namespace

// Every step here but dump has the Drive role; dump only reads the grid, so it is Other.
std::vector<StepEntry> GridSteps()
{
    using A = ArgKind;
    using R = StepEntry::Role;
    return {
        {QStringLiteral("select"),
         {A::Number, A::Numbers},
         {},
         Select,
         R::Drive,
         QStringLiteral("select GRID ROW [ROW…]")},
        {QStringLiteral("tick"),
         {A::Number, A::Number, A::Choice},
         {u"on"_s, u"off"_s},
         Tick,
         R::Drive,
         QStringLiteral("tick TREE|GRID UID|ROW on|off")},
        {QStringLiteral("edit"),
         {A::Number, A::Number, A::Number, A::Text},
         {},
         Edit,
         R::Drive,
         QStringLiteral("edit GRID ROW COL \"text\"")},
        {QStringLiteral("tree"),
         {A::Number, A::Number},
         {},
         SelectTreeItem,
         R::Drive,
         QStringLiteral("tree TREE UID")},
        {QStringLiteral("page"),
         {A::Number, A::Number},
         {},
         Page,
         R::Drive,
         QStringLiteral("page PANEL N")},
        {QStringLiteral("dump"), {A::Number}, {}, Dump, R::Other, QStringLiteral("dump GRID")},
    };
}

} // namespace zk::formrun
