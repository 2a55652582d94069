/*
 * Serves a grid's current rows, cell texts and captions to a chart, and answers empty or zero once
 * the grid has been destroyed.
 */
#include "forms/grid/grid_chart_source.h"

#include "forms/grid/list_ctrl_ex.h"

namespace zk {

GridChartSource::GridChartSource(CListCtrlEx* grid)
    : grid_(grid)
{
}

int GridChartSource::RowCount() const
{
    return grid_ ? grid_->RowCount() : 0;
}

QString GridChartSource::CellText(int row, int column) const
{
    if (!grid_ || column < 1 || column > grid_->ColumnCount())
        return {};
    // Chart column 1 reads grid column 0, while the row index passes through unchecked.
    return grid_->CellText(row, column - 1);
}

QString GridChartSource::ColumnCaption(int column) const
{
    if (!grid_ || column < 1 || column > grid_->ColumnCount())
        return {};
    return grid_->HeaderText(column - 1);
}

} // namespace zk
