// Grid colours: set_row_color, set_rows_colors, set_cell_color, and
// del_cell_text, which groups rows by a column and shades the groups.

#include "data/xml/xml_node.h"
#include "data/xml/xml_nodes.h"
#include "forms/controls/control_registry.h"
#include "forms/grid/list_ctrl_ex.h"
#include "runtime/commands/grid_control_handlers.h"
#include "runtime/commands/grid_control_support.h"
#include "runtime/commands/grid_definition.h"
#include "util/numbers.h"

namespace zk {

namespace {

// Defaults for absent colour attributes; kGroupShade marks every second group in DelCellText.
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kGroupShade(220, 230, 240);

// The text of a cell by its column number from 1 (empty outside the grid).
QString Cell(const CListCtrlEx& grid, int row, int column1)
{
    // Column 0 maps to -1, which reads as empty.
    return grid.CellText(row, column1 - 1);
}

// The parameters of a command that reads para_info_where, else para_info.
CXmlNodePtr WhereOrInfo(const CXmlNode& command)
{
    const CXmlNodePtr where = command.GetChild(QStringLiteral("para_info_where"));
    // Whichever child exists is used; para_info_where takes precedence when both are present.
    return where->IsNull() ? command.GetChild(QStringLiteral("para_info")) : where;
}

QList<int> ColumnNumbers(const QString& text)
{
    QList<int> columns;
    // Empty parts are skipped, so "2,,5" gives [2, 5].
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts))
        columns.append(ToInt(part));
    return columns;
}

// set_cell_color with text_col -1: every cell is tested by itself, from
// column n to the last for color_col "-n", else in the listed columns.
void ColourMatchingCells(CListCtrlEx& grid, const QString& colourColumns, const QString& text,
                         const QColor& background, const QColor& foreground)
{
    QList<int> columns;
    // In a 5-column grid "-3" gives columns 3, 4 and 5; in a listed form, columns below 1 are
    // dropped.
    if (colourColumns.startsWith(u'-')) {
        for (int c = ToInt(colourColumns.mid(1)); c <= grid.ColumnCount(); ++c)
            columns.append(c);
    } else {
        for (int c : ColumnNumbers(colourColumns))
            if (c >= 1)
                columns.append(c);
    }
    // Each listed cell is compared by itself, so one row can have some cells coloured and others
    // not.
    for (int row = 0; row < grid.RowCount(); ++row)
        for (int c : columns)
            if (c >= 1 && Cell(grid, row, c) == text)
                grid.SetCellColors(row, c - 1, background, foreground);
}

} // namespace

// Only the grid comes from the command; the column, text and colours come from the grid
// definition's options.
bool SetRowColor(const CXmlNode& command, D_T1& form)
{
    CListCtrlEx* grid = QueryGrid(form, Attr(command, "table_id"));
    if (!grid)
        return true;
    // The rule lives with the grid's definition; a grid without one has no
    // row colours to set.
    const CXmlNodePtr options = GridOptions(*GridElement(form, ElementIdOf(grid)));
    const int column = ToInt(Attr(*options, "col"));
    // An absent or non-positive col leaves the grid untouched.
    if (column < 1)
        return true;
    const QString text = Attr(*options, "text");
    const QColor background = ColourOf(form, Attr(*options, "row_color_bg"), kWhite);
    const QColor foreground = ColourOf(form, Attr(*options, "row_color_text"), kBlack);
    // The comparison is exact, so an empty text colours rows whose cell is empty.
    for (int row = 0; row < grid->RowCount(); ++row)
        if (Cell(*grid, row, column) == text)
            grid->SetRowColors(row, background, foreground);
    return true;
}

// Rules run in document order, so a row matched by several rules keeps the colours of the last
// one.
bool SetRowsColors(const CXmlNode& command, D_T1& form)
{
    const CXmlNodePtr rules = command.GetChild(QStringLiteral("rows_colors"));
    CListCtrlEx* grid = QueryGrid(form, Attr(*rules, "table_id"));
    if (!grid)
        return true;
    const CXmlNodesPtr children = rules->GetChildren();
    for (int i = 0; i < children->GetCount(); ++i) {
        const CXmlNodePtr rule = children->GetItem(i);
        const QColor background = ColourOf(form, Attr(*rule, "color_bg"), kWhite);
        const QColor foreground = ColourOf(form, Attr(*rule, "color_text"), kBlack);
        const int column = ToInt(Attr(*rule, "text_col"));
        const int empty = ToInt(Attr(*rule, "empty"));
        const QString text = Attr(*rule, "text");
        for (int row = 0; row < grid->RowCount(); ++row) {
            const QString cell = Cell(*grid, row, column);
            bool matches = false;
            // empty 1 matches empty cells and empty 2 non-empty ones. Otherwise the text "-0"
            // matches cells starting with '-', and any other text must equal the cell exactly. An
            // empty text with empty 0 matches nothing.
            if (empty == 1)
                matches = cell.isEmpty();
            else if (empty == 2)
                matches = !cell.isEmpty();
            else if (text == QLatin1String("-0"))
                matches = cell.startsWith(u'-');
            else
                matches = !text.isEmpty() && cell == text;
            if (matches)
                grid->SetRowColors(row, background, foreground);
        }
    }
    return true;
}

bool SetCellColor(const CXmlNode& command, D_T1& form)
{
    const CXmlNodePtr parameters = command.GetChild(QStringLiteral("para_info"));
    CListCtrlEx* grid = QueryGrid(form, Attr(*parameters, "table_id"));
    if (!grid)
        return true;
    const QColor background = ColourOf(form, Attr(*parameters, "color_bg"), kWhite);
    const QColor foreground = ColourOf(form, Attr(*parameters, "color_text"), kBlack);
    const int textColumn = ToInt(Attr(*parameters, "text_col"));
    const QString text = Attr(*parameters, "text");
    const QString colourColumns = Attr(*parameters, "color_col");
    const bool negative = text == QLatin1String("-0");
    // text_col -1 tests every coloured cell by itself; "-0" does not take that path.
    if (textColumn == -1 && !negative) {
        ColourMatchingCells(*grid, colourColumns, text, background, foreground);
        return true;
    }
    const QList<int> columns = ColumnNumbers(colourColumns);
    for (int row = 0; row < grid->RowCount(); ++row) {
        const QString cell = Cell(*grid, row, textColumn);
        if (negative ? !cell.startsWith(u'-') : cell != text)
            continue;
        // color_col "0" colours the whole matching row instead of listed columns.
        if (colourColumns == QLatin1String("0")) {
            grid->SetRowColors(row, background, foreground);
            continue;
        }
        for (int c : columns)
            grid->SetCellColors(row, c - 1, background, foreground);
    }
    return true;
}

// Rows join a group only while their key equals the previous row's key. Keys A, A, B, A form
// groups 0, 0, 1, 2, so the grid should be sorted by the key column.
bool DelCellText(const CXmlNode& command, D_T1& form)
{
    const CXmlNodePtr parameters = WhereOrInfo(command);
    CListCtrlEx* grid = QueryGrid(form, Attr(*parameters, "table_id"));
    if (!grid)
        return true;
    const int column = ToInt(Attr(*parameters, "col"));
    const int from = ToInt(Attr(*parameters, "col_from"));
    const int to = ToInt(Attr(*parameters, "col_to"));
    int group = -1;
    QString previous;
    for (int row = 0; row < grid->RowCount(); ++row) {
        const QString key = Cell(*grid, row, column);
        if (row == 0 || key != previous) {
            ++group; // the first row of a group keeps its texts
            previous = key;
        } else {
            // A col_from below 1 starts at column 1, and a col_to below col_from clears nothing.
            for (int c = std::max(from, 1); c <= to; ++c)
                grid->SetCellText(row, c - 1, QString());
        }
        // Even groups are white and odd groups shaded, so neighbouring groups always differ.
        grid->SetRowColors(row, group % 2 == 0 ? kWhite : kGroupShade, kBlack);
    }
    return true;
}

} // namespace zk
