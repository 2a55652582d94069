#pragma once

#include "forms/controls/zk_picture.h"

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

// The chart mode of the picture control: bars and smooth curves of grid
// columns over a scale, with axes, labels and a legend. The chart reads its
// data at every redraw, so it follows the grid it was given.

namespace zk {

// Where the chart reads its data: rows of cell texts, columns counted from 1
// (0 and columns beyond the data give the empty text).
class ChartSource {
public:
    virtual ~ChartSource() = default;
    virtual int RowCount() const = 0;
    virtual QString CellText(int row, int column) const = 0;
    // The header caption of a column.
    virtual QString ColumnCaption(int column) const = 0;
};

// One series of the chart.
struct ChartSeries {
    int kind = 1;       // above 0: drawn as bars
    int lineFlag = 0;   // above 0: drawn as a smooth curve with dots
    int dataColumn = 2; // the column holding the values, from 1
    int barWidth = 50;  // pixels
    quint32 colour = 0xFF000000u;
};

struct ChartSettings {
    std::vector<ChartSeries> series; // at most ZkChart::kMaxSeries are kept
    QString title = QStringLiteral("标题");
    int labelColumn = 0; // the category labels; its caption names the x axis
    int splitWidth = 0;  // pixels between two categories
    QString leftSign;    // the scale's maximum, read as an integer
    QString leftTitle;   // the y axis caption
    QString rightSign;   // kept, never drawn
    QString rightTitle;  // kept, never drawn
    quint32 signColour = 0xFF000000u;
};

class ZkChart : public ZkPictureRenderer {
public:
    static constexpr int kMaxSeries = 20;

    void SetChart(std::shared_ptr<const ChartSource> source, ChartSettings settings);
    const ChartSettings& Settings() const { return settings_; }
    // The sum of the bar widths of all series.
    int TotalSeriesWidth() const;
    // The scale's maximum: the left sign text read as an integer; when that
    // is 0 the largest value the series show (at least 1), so a chart
    // without a given maximum still fits its data.
    int ScaleMaximum() const;

    void Paint(ZkPicture& picture, QPainter& painter, const QSize& size) override;
    // The chart alone on a white image of `size`.
    QImage Render(const QSize& size) const;

private:
    void Draw(QPainter& painter, const QSize& size) const;
    void DrawAxes(QPainter& painter, int w, int h) const;
    void DrawScale(QPainter& painter, int w, int h, int max) const;
    void DrawSeries(QPainter& painter, int h, int max) const;
    void DrawLegend(QPainter& painter, int w) const;

    std::shared_ptr<const ChartSource> source_;
    ChartSettings settings_;
};

// The chart of a picture control, installed when it has none.
ZkChart& ChartOf(ZkPicture& picture);

// Gives the picture control a chart and switches it to chart mode.
void SetChart(ZkPicture& picture, std::shared_ptr<const ChartSource> source,
              ChartSettings settings);

// Renders the control's chart on white at the control's size, shows it, and
// saves it at `path`. The file's format follows its extension (".png",
// ".jpg", ".bmp", …); a path without an extension the image writers know is
// written as BMP. False when the file could not be written.
bool ExportChart(ZkPicture& picture, const QString& path);

} // namespace zk
