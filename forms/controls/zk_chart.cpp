/*
 * Draws a bar-and-curve chart from a ChartSource, both for the picture control's chart mode and
 * for export to an image. Draw runs the axes, scale, series and legend in that order, all placed
 * by fixed pixel margins. The plot spans x from 50 to w-50, and y from the baseline at h-30 up to
 * the top grid line at 120. Values are read from the source on every paint, and ScaleMaximum maps
 * them onto that span.
 */
#include "forms/controls/zk_chart.h"

#include "forms/controls/drawn_text.h"
#include "util/format.h"
#include "util/numbers.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace zk {

namespace {

constexpr quint32 kLabelColour = 0xC8000000u;
constexpr quint32 kGridLineColour = 0x32FF0000u;

QColor Argb(quint32 argb)
{
    return QColor::fromRgba(argb);
}

// A line with an outlined triangular head at its end: the triangle
// (-1,-1), (0,1), (1,-1) in pen widths, y pointing along the line.
void DrawArrow(QPainter& painter, const QPointF& from, const QPointF& to, const QPen& pen)
{
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(from, to);
    // This finds the unit direction along the line and its perpendicular. A zero-length line gets
    // no head, which also avoids a division by zero.
    QPointF along = to - from;
    const double length = std::hypot(along.x(), along.y());
    if (length <= 0)
        return;
    along /= length;
    const QPointF across(-along.y(), along.x());
    // The head scales with the pen width: a 2-pixel axis pen gives a tip 2 pixels past the end and
    // corners 2 pixels back and 2 to each side.
    const double unit = pen.widthF();
    const QPointF head[] = {to + (-across - along) * unit, to + along * unit,
                            to + (across - along) * unit};
    painter.drawPolygon(head, 3);
}

// A cardinal spline of tension 0.5 through the points, as cubic pieces.
QPainterPath CardinalSpline(const QList<QPointF>& points)
{
    QPainterPath path;
    if (points.size() < 2)
        return path;
    // Dividing tension 0.5 by 3 turns cardinal tangents into cubic control-point offsets. The
    // first and last pieces reuse the end point as their missing neighbour.
    constexpr double kTension = 0.5 / 3.0;
    path.moveTo(points.first());
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        const QPointF& p0 = points[std::max<qsizetype>(i - 1, 0)];
        const QPointF& p1 = points[i];
        const QPointF& p2 = points[i + 1];
        const QPointF& p3 = points[std::min<qsizetype>(i + 2, points.size() - 1)];
        path.cubicTo(p1 + (p2 - p0) * kTension, p2 - (p3 - p1) * kTension, p2);
    }
    return path;
}

} // namespace

void ZkChart::SetChart(std::shared_ptr<const ChartSource> source, ChartSettings settings)
{
    // Series beyond kMaxSeries are dropped, so 25 given series keep the first 20.
    if (settings.series.size() > size_t(kMaxSeries))
        settings.series.resize(size_t(kMaxSeries));
    source_ = std::move(source);
    settings_ = std::move(settings);
}

int ZkChart::TotalSeriesWidth() const
{
    int total = 0;
    for (const ChartSeries& series : settings_.series)
        total += series.barWidth;
    return total;
}

int ZkChart::ScaleMaximum() const
{
    const int given = ToInt(settings_.leftSign);
    // Any nonzero left sign is used as given. Otherwise the result is the largest value over every
    // series and row, starting from 1, so an empty or all-zero chart still divides by a positive
    // maximum.
    if (given != 0)
        return given;
    int largest = 1;
    const int rows = source_ ? source_->RowCount() : 0;
    for (const ChartSeries& series : settings_.series) {
        for (int row = 0; row < rows; ++row)
            largest = std::max(largest, ToInt(source_->CellText(row, series.dataColumn)));
    }
    return largest;
}

void ZkChart::Paint(ZkPicture& picture, QPainter& painter, const QSize& size)
{
    Q_UNUSED(picture);
    Draw(painter, size);
}

QImage ZkChart::Render(const QSize& size) const
{
    // expandedTo keeps the image at least 1×1 so a zero-size control can still render, although
    // Draw receives the original size.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    Draw(painter, size);
    return image;
}

void ZkChart::Draw(QPainter& painter, const QSize& size) const
{
    // save and restore keep this chart's pen, font and render hints from reaching the caller's
    // painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const int w = size.width();
    const int h = size.height();
    const int max = ScaleMaximum();
    DrawAxes(painter, w, h);
    DrawScale(painter, w, h, max);
    DrawSeries(painter, h, max);
    DrawLegend(painter, w);
    painter.restore();
}

void ZkChart::DrawAxes(QPainter& painter, int w, int h) const
{
    const QColor sign = Argb(settings_.signColour);
    const QPen axis(sign, 2);
    // The x axis runs from (50, h-30) to (w-50, h-30), and the y axis rises from the same origin
    // to y 100; both end in arrow heads.
    DrawArrow(painter, QPointF(50, h - 30), QPointF(w - 50, h - 30), axis);
    DrawArrow(painter, QPointF(50, h - 30), QPointF(50, 100), axis);
    painter.setFont(DrawnFont(9));
    const QString xCaption = source_ ? source_->ColumnCaption(settings_.labelColumn) : QString();
    DrawBoxedText(painter, QRectF(w - 150, h - 25, 115, 20), Qt::AlignRight | Qt::AlignVCenter,
                  xCaption, sign);
    DrawFreeText(painter, QPointF(36, 75), settings_.leftTitle, sign);
    painter.setFont(DrawnFont(18));
    DrawBoxedText(painter, QRectF(0, 10, w, 100), Qt::AlignCenter, settings_.title,
                  Argb(kLabelColour));
}

void ZkChart::DrawScale(QPainter& painter, int w, int h, int max) const
{
    // The span h-150 between y 120 and the baseline is cut into four integer steps. Labels show
    // max, ¾, ½ and ¼ of max, and the zero line is the x axis itself. Example: h = 350 and max =
    // 200 give lines at y 120, 170, 220 and 270, labelled 200, 150, 100 and 50.
    const double quarter = max * 0.25;
    const int step = (h - 150) / 4;
    painter.setFont(DrawnFont(9));
    for (int i = 0; i < 4; ++i) {
        const int y = 120 + i * step;
        painter.setPen(QPen(Argb(kGridLineColour), 1));
        painter.drawLine(QPointF(50, y), QPointF(w - 50, y));
        const QString label = TrimZeros(FixedText(max - i * quarter, 2));
        DrawBoxedText(painter, QRectF(0, y - 20, 50, 40), Qt::AlignRight | Qt::AlignVCenter, label,
                      Qt::black);
    }
}

void ZkChart::DrawSeries(QPainter& painter, int h, int max) const
{
    const int count = int(settings_.series.size());
    const int rows = source_ ? source_->RowCount() : 0;
    if (count == 0)
        return;
    const int split = settings_.splitWidth;
    const int total = TotalSeriesWidth();
    const QColor labelColour = Argb(kLabelColour);
    painter.setFont(DrawnFont(9));
    int startX = 50;
    for (int i = 0; i < count; ++i) {
        const ChartSeries& series = settings_.series[size_t(i)];
        // Each series starts half of its own bar width plus half of the previous one to the right,
        // so bars of widths 50 and 30 start 40 pixels apart.
        if (i > 0)
            startX += settings_.series[size_t(i - 1)].barWidth / 2 + series.barWidth / 2;
        const QColor colour = Argb(series.colour);
        QList<QPointF> points;
        int x = startX;
        for (int j = 0; j < rows; ++j) {
            // The first category sits split/count to the right of the series start, and each later
            // one a full split further. With split 100 and 2 series, x = startX+50, +150, +250 and
            // so on.
            x += j == 0 ? split / count : split;
            const QString cell = source_->CellText(j, series.dataColumn);
            const int value = ToInt(cell);
            // Values map linearly, 0 at the baseline h-30 and max at y 120. A value above max
            // rises past the top grid line.
            const int y = int((h - 30) - double(value) * (h - 150) / max);
            if (series.kind > 0) {
                // A flat cap makes each bar start exactly at the baseline and end exactly at its
                // value.
                painter.setPen(QPen(colour, series.barWidth, Qt::SolidLine, Qt::FlatCap));
                painter.drawLine(QPointF(x, h - 30), QPointF(x, y));
            }
            // Category labels come only from the first series' pass, one per row. Each label box
            // is split wide and right-aligned, and is placed from the first series' bar width, the
            // total width of all bars and the split.
            if (i == 0) {
                const int left =
                    50 + j * split + split / count - series.barWidth / 2 + total / 2 - split / 2;
                DrawBoxedText(painter, QRectF(left, h - 28, split, 100),
                              Qt::AlignRight | Qt::AlignTop,
                              source_->CellText(j, settings_.labelColumn), labelColour);
            }
            // The value text is centred on the point in a box 2×split wide, with the box's bottom
            // edge at the point's height.
            DrawBoxedText(painter, QRectF(x - split, y - 100, 2 * split, 100),
                          Qt::AlignHCenter | Qt::AlignBottom, cell, labelColour);
            points.append(QPointF(x, y));
        }
        // The curve and its dots are drawn after all of this series' bars, so they lie over them.
        if (series.lineFlag > 0) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(colour, 4));
            for (const QPointF& point : points)
                painter.drawEllipse(QRectF(point.x() - 2, point.y() - 2, 4, 4));
            painter.setPen(QPen(colour, 2));
            painter.drawPath(CardinalSpline(points));
        }
    }
}

void ZkChart::DrawLegend(QPainter& painter, int w) const
{
    painter.setFont(DrawnFont(9));
    int x = w - 50;
    for (auto it = settings_.series.rbegin(); it != settings_.series.rend(); ++it) {
        const QString caption = source_ ? source_->ColumnCaption(it->dataColumn) : QString();
        // The legend is laid out from right to left, and each entry takes 14 pixels per caption
        // character plus 42. A two-character caption moves x left by 70.
        x -= 14 * (int(caption.size()) + 3);
        painter.setPen(QPen(Argb(it->colour), 12, Qt::SolidLine, Qt::FlatCap));
        // The colour swatch is a 12-pixel-thick flat-capped line, 12 pixels long, at y 60.
        painter.drawLine(QPointF(x, 60), QPointF(x + 12, 60));
        DrawFreeText(painter, QPointF(x + 14, 52), caption, Argb(kLabelColour));
    }
}

ZkChart& ChartOf(ZkPicture& picture)
{
    // An installed chart renderer is reused. Otherwise a new one is created and handed to the
    // picture, which owns it, and the returned reference points into that owned object.
    if (auto* chart = dynamic_cast<ZkChart*>(picture.Renderer(ZkPicture::DisplayMode::Chart)))
        return *chart;
    auto chart = std::make_unique<ZkChart>();
    ZkChart& result = *chart;
    picture.InstallRenderer(ZkPicture::DisplayMode::Chart, std::move(chart));
    return result;
}

void SetChart(ZkPicture& picture, std::shared_ptr<const ChartSource> source, ChartSettings settings)
{
    ChartOf(picture).SetChart(std::move(source), std::move(settings));
    picture.SetMode(ZkPicture::DisplayMode::Chart);
}

bool ExportChart(ZkPicture& picture, const QString& path)
{
    // Rendering and the switch to chart mode happen before the path check, so an empty path still
    // shows the chart and returns false.
    const QImage image = ChartOf(picture).Render(picture.size());
    picture.SetMode(ZkPicture::DisplayMode::Chart);
    if (path.isEmpty())
        return false;
    if (image.save(path))
        return true;
    // An extension the writers do not know: the file is a BMP under that name.
    return image.save(path, "BMP");
}

} // namespace zk
