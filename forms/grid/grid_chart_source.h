#pragma once

#include "forms/controls/zk_chart.h"

#include <QPointer>

namespace zk {

class CListCtrlEx;

// A grid as the data of a chart: its rows and cell texts as they are at each
// redraw, columns counted from 1. A grid that is gone gives no rows.
class GridChartSource : public ChartSource {
public:
    explicit GridChartSource(CListCtrlEx* grid);

    int RowCount() const override;
    QString CellText(int row, int column) const override;
    QString ColumnCaption(int column) const override;

private:
    QPointer<CListCtrlEx> grid_;
};

} // namespace zk
