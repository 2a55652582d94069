/*
 * Hooks the form's grids to their cell edits and runs the edited column's end-of-edit commands.
 * Each command expands its `values` query against the form, the command element and the edited
 * row's cell texts, runs it on the form's session and writes the returned fields into the row's
 * `target_ids` columns. The first failing command stops the rest and shows one message. Afterwards
 * the grid's column totals and row colours are recomputed. The one exception is an edit that
 * arrives while an action runs on a column with a script: it is dropped, totals included.
 */
#include "forms/definition/definition_paths.h"
#include "forms/grid/list_ctrl_ex.h"
#include "runtime/commands/query_form.h"
#include "runtime/form_window/form_texts.h"
#include "runtime/form_window/form_window.h"
#include "runtime/template/template_expand.h"

namespace zk {

namespace {

const QString kEndEditIncomplete = QStringLiteral("数据处理不完整，请联系管理员!");
const QString kFieldCountMismatch = QStringLiteral("参数和值数量不匹配!");

// The row's cell texts in column order, which ExpandQueryParams takes as the row values.
QStringList RowTexts(const CListCtrlEx& grid, int row)
{
    QStringList texts;
    for (int c = 0; c < grid.ColumnCount(); ++c)
        texts.append(grid.CellText(row, c));
    return texts;
}

} // namespace

// Only grids already in grids_ get the handler; a destroyed grid (null QPointer) is skipped.
void D_T1::ConnectGrids()
{
    for (const QPointer<CListCtrlEx>& grid : grids_) {
        if (grid)
            grid->SetCellEditedHandler(
                [this](int windowId, int row, int column) { OnCellEdited(windowId, row, column); });
    }
}

void D_T1::OnCellEdited(int gridWindowId, int row, int column)
{
    auto* grid = qobject_cast<CListCtrlEx*>(registry_.Find(gridWindowId));
    const CXmlNodePtr html = FormElement();
    // Nothing happens for an unknown window id, a form without an element or a row outside the
    // grid.
    if (!grid || html->IsNull() || row < 0 || row >= grid->RowCount())
        return;
    // The column's script is found by its position: col[@id = column + 1].
    const CXmlNodePtr endEdit = html->SelectSingleNode(
        GridColumnEndEditPathInForm(gridWindowId - kWindowIdBase, column + 1));
    if (!endEdit->IsNull()) {
        // While an action runs, the session and its transaction are that run's.
        if (busy)
            return;
        TraceAction(gridWindowId, QStringLiteral("ENDEDIT"));
        // A session that cannot open ends the edit silently, without totals.
        if (!session.EnsureOpen())
            return;
        bool ok = true;
        const CXmlNodesPtr commands = endEdit->GetChildren();
        // The loop stops at the first command that returns false.
        for (int i = 0; ok && i < commands->GetCount(); ++i)
            ok = RunEndEditCommand(*commands->GetItem(i), *grid, row);
        // The session is closed and the main session restored whether or not the commands
        // succeeded.
        session.Close();
        SwitchToMainSession();
        if (!ok) {
            ShowBox(kEndEditIncomplete, texts::kCaption);
            return;
        }
    }
    // A changed cell changes the column totals and may change the row's colour,
    // whether the column has a script or not: a total that ignored a typed
    // amount would be wrong.
    const QString gridId = QString::number(gridWindowId - kWindowIdBase);
    RunFormCommand(*this, QStringLiteral("sum_table_col"), QStringLiteral("target_ids"), gridId);
    RunFormCommand(*this, QStringLiteral("set_row_color"), QStringLiteral("table_id"), gridId);
}

bool D_T1::RunEndEditCommand(const CXmlNode& command, CListCtrlEx& grid, int row)
{
    const QString sql =
        ExpandQueryParams(*this, command.GetAttribute(QStringLiteral("values"), QString()), command,
                          RowTexts(grid, row));
    QList<int> targets;
    // For example "2; 4;" gives targets 2 and 4, numbered from 1, hence `target - 1` below. Blank
    // parts are dropped.
    for (const QString& part :
         command.GetAttribute(QStringLiteral("target_ids"), QString()).split(QLatin1Char(';')))
        if (!part.trimmed().isEmpty())
            targets.append(part.trimmed().toInt());
    QStringList names;
    QStringList values;
    // On failure the session has left its own text in errorText.
    if (!session.QueryTable(sql, names, values))
        return false;
    // A query with no fields clears every target cell and counts as success.
    if (names.isEmpty()) {
        for (int target : targets)
            grid.SetCellText(row, target - 1, QString());
        return true;
    }
    // A mismatch fails the command, so OnCellEdited also shows its message.
    if (names.size() != targets.size()) {
        ShowBox(kFieldCountMismatch, texts::kCaption);
        return false;
    }
    // The i-th field goes to the i-th target; a missing value writes an empty text.
    for (qsizetype i = 0; i < targets.size(); ++i)
        grid.SetCellText(row, targets[i] - 1, values.value(i));
    return true;
}

} // namespace zk
