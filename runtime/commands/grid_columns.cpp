// Grid columns and their arithmetic: format_cols, sum_cols (a running
// balance), sum_table_col (the totals a grid's definition asks for),
// lock_col and show_cols.

#include "data/xml/xml_node.h"
#include "data/xml/xml_nodes.h"
#include "forms/controls/control_registry.h"
#include "forms/controls/control_values.h"
#include "forms/grid/list_ctrl_ex.h"
#include "runtime/commands/grid_control_handlers.h"
#include "runtime/commands/grid_control_support.h"
#include "runtime/commands/grid_definition.h"
#include "util/format.h"
#include "util/numbers.h"

namespace zk {

namespace {

constexpr int kShownColumnWidth = 60;

// Amounts written with thousands separators are read without them; an empty
// or non-numeric text reads as 0. `grouped` learns whether the text had any.
double Amount(const QString& text, bool& grouped)
{
    if (!text.contains(u','))
        return ToReal(text);
    grouped = true;
    return ToReal(QString(text).remove(u','));
}

// A sum is written as the amounts were: "%.2f" with separators when any of
// them had one, else "%.6f" without trailing zeros.
QString AmountText(double value, bool grouped)
{
    return grouped ? FormatThousands(FixedText(value, 2)) : TrimZeros(FixedText(value, 6));
}

// The grid column (from 0) of a format_cols number: n from 1, -1 the last,
// -2 the one before; 0 and numbers beyond the grid name none (-1).
int ListedColumn(int number, int columnCount)
{
    const int column = number > 0 ? number - 1 : columnCount + number;
    return number == 0 || column < 0 || column >= columnCount ? -1 : column;
}

// The text of a cell in a format_cols mode; nullopt for a mode that changes
// nothing.
std::optional<QString> Formatted(const QString& text, int mode)
{
    const double value = ToReal(QString(text).remove(u','));
    switch (mode) {
    case 1:
        return FixedText(value, 2);
    case 2:
        return FormatThousands(QString(text).remove(u','));
    case 3:
        return TrimZeros(text);
    case 4:
        return TrimZeros(FixedText(value, 4));
    case 6:
        return TrimZeros(FixedText(value, 6));
    default:
        return std::nullopt;
    }
}

} // namespace

bool FormatCols(const CXmlNode& command, D_T1& form)
{
    const CXmlNodePtr parameters = command.GetChild(QStringLiteral("para_info"));
    CListCtrlEx* grid = QueryGrid(form, Attr(*parameters, "table_id"));
    if (!grid)
        return true;
    const int mode = ToInt(Attr(*parameters, "values"));
    for (const QString& part : Attr(*parameters, "target_ids").split(u',', Qt::SkipEmptyParts)) {
        const int column = ListedColumn(ToInt(part), grid->ColumnCount());
        if (column < 0)
            continue;
        for (int row = 0; row < grid->RowCount(); ++row) {
            const QString text = grid->CellText(row, column);
            if (text.isEmpty())
                continue;
            const std::optional<QString> formatted = Formatted(text, mode);
            if (!formatted)
                return true;
            grid->SetCellText(row, column, *formatted);
        }
    }
    return true;
}

bool SumCols(const CXmlNode& command, D_T1& form)
{
    const CXmlNodePtr parameters = command.GetChild(QStringLiteral("para_info"));
    CListCtrlEx* grid = QueryGrid(form, Attr(*parameters, "table_id"));
    if (!grid)
        return true;
    const int plus = ToInt(Attr(*parameters, "col1")) - 1;
    const int minus = ToInt(Attr(*parameters, "col2")) - 1;
    const int balance = ToInt(Attr(*parameters, "col3")) - 1;
    bool grouped = false;
    QList<double> results;
    for (int row = 0; row < grid->RowCount(); ++row) {
        const double own = Amount(grid->CellText(row, balance), grouped);
        const double change = Amount(grid->CellText(row, plus), grouped) -
                              Amount(grid->CellText(row, minus), grouped);
        // The first row keeps an opening balance of its own.
        if (row == 0)
            results.append(own != 0 ? own : change);
        else
            results.append(own + change + results.last());
    }
    for (int row = 0; row < grid->RowCount(); ++row)
        grid->SetCellText(row, balance, AmountText(results[row], grouped));
    return true;
}

bool SumTableCol(const CXmlNode& command, D_T1& form)
{
    CListCtrlEx* grid = GridById(form, Attr(command, "target_ids"));
    if (!grid)
        return true;
    const CXmlNodesPtr columns = GridColumns(*GridElement(form, ElementIdOf(grid)))->GetChildren();
    for (int column = 0; column < columns->GetCount(); ++column) {
        const int target = columns->GetItem(column)->GetAttribute(QStringLiteral("sum"), 0);
        if (target == 0)
            continue;
        bool grouped = false;
        double total = 0;
        for (int row = 0; row < grid->RowCount(); ++row) {
            QString text = grid->CellText(row, column);
            if (text.startsWith(u'.')) {
                text.prepend(u'0');
                grid->SetCellText(row, column, text);
            }
            total += Amount(text, grouped);
        }
        SetControlText(QueryControlById(form, target), AmountText(total, grouped));
    }
    return true;
}

bool LockCol(const CXmlNode& command, D_T1& form)
{
    CXmlNodePtr parameters = command.GetChild(QStringLiteral("para_info_where"));
    ConditionRule rule = ConditionRule::EscapedFragmentOfValue;
    if (parameters->IsNull()) {
        parameters = command.GetChild(QStringLiteral("para_info"));
        rule = ConditionRule::PlainValue;
    }
    const std::optional<QStringList> values =
        AbleLikeValues(form, *parameters, *parameters, rule, false, true);
    if (!values || values->isEmpty())
        return true;
    const QStringList targets = SplitTargets(Attr(*parameters, "target_ids"));
    // Fewer targets than values is refused; a surplus target takes the last value.
    if (targets.size() < values->size())
        return CountsMatch(form, values->size(), targets.size());
    CListCtrlEx* grid = QueryGrid(form, Attr(*parameters, "table_id"));
    if (!grid)
        return true;
    for (qsizetype k = 0; k < targets.size(); ++k) {
        const int column1 = ToInt(targets[k]);
        if (ToInt(values->value(k, values->last())) <= 0 || column1 < 1)
            continue;
        if (!ColumnListHolds(grid->FixedColumnList(), column1))
            grid->AddFixedColumn(column1);
        grid->SetColumnWidth(column1 - 1, 0);
        grid->SetColumnReadOnly(column1 - 1, true);
    }
    return true;
}

bool ShowCols(const CXmlNode& command, D_T1& form)
{
    CListCtrlEx* grid = GridById(form, Attr(command, "table_id"));
    if (!grid)
        return true;
    for (int column = 0; column < grid->ColumnCount(); ++column) {
        if (grid->ColumnWidth(column) == 0 && !grid->IsFixedColumn(column + 1) &&
            !grid->IsHiddenColumn(column + 1))
            grid->SetColumnWidth(column, kShownColumnWidth);
    }
    return true;
}

} // namespace zk
