// Drawing the tree list: the rows that reach into the view, the lines of
// later rows that cross it, the header over them and the divider lines of a
// drag in progress.
#include "forms/controls/drawn_text.h"
#include "forms/controls/zk_tree_list.h"
#include "util/numbers.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zk {

namespace {

constexpr quint32 kGrey = 0xFFF0F0F0u;
constexpr quint32 kFrame = 0x64000000u;
constexpr quint32 kGridLine = 0x32000000u;
// Rows this far outside the view are drawn too: an expander of a low row
// reaches beyond it.
constexpr int kMargin = ZkTreeList::kExpanderSize;

QColor Argb(quint32 argb)
{
    return QColor::fromRgba(argb);
}

// Lines here run across or down, one pixel wide; they are filled as
// rectangles, which the raster engine blends as one span a row. Down lines
// go in pieces: a rectangle of many rows is handed to worker threads, whose
// waking costs more than a line of a few hundred pixels.
constexpr int kPiece = 64;

void Line(QPainter& painter, quint32 colour, int x1, int y1, int x2, int y2)
{
    const QColor colourOf = Argb(colour);
    if (y1 == y2) {
        painter.fillRect(QRect(QPoint(std::min(x1, x2), y1), QPoint(std::max(x1, x2), y1)),
                         colourOf);
        return;
    }
    const int bottom = std::max(y1, y2);
    const QRect clip =
        painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() : painter.viewport();
    for (int y = std::max(std::min(y1, y2), clip.top()); y <= std::min(bottom, clip.bottom());
         y += kPiece)
        painter.fillRect(QRect(x1, y, 1, std::min(kPiece, bottom - y + 1)), colourOf);
}

// A dotted black line across or down: one pixel on, two off, counted from
// its start. Only the dots inside the painter's area are drawn.
void DottedLine(QPainter& painter, int x1, int y1, int x2, int y2)
{
    const bool across = y1 == y2;
    const int from = across ? x1 : y1;
    const int to = across ? x2 : y2;
    const int step = to >= from ? 3 : -3;
    const QRect area = painter.viewport();
    const int low = across ? area.left() : area.top();
    const int high = across ? area.right() : area.bottom();
    const int first = std::min(from, to);
    const int last = std::max(from, to);
    if (last < low || first > high)
        return;
    // Skip the dots before the area.
    int k = 0;
    if (step > 0 && from < low)
        k = (low - from + 2) / 3;
    else if (step < 0 && from > high)
        k = (from - high + 2) / 3;
    for (int at = from + k * step; step > 0 ? at <= to : at >= to; at += step) {
        if (at < low || at > high) {
            if ((step > 0 && at > high) || (step < 0 && at < low))
                break;
            continue;
        }
        painter.fillRect(across ? QRect(at, y1, 1, 1) : QRect(x1, at, 1, 1), Qt::black);
    }
}

// A filled and framed grey box, as the header cells and the number column.
void GreyBox(QPainter& painter, const QRect& box)
{
    painter.fillRect(box, Argb(kGrey));
    // The frame as drawRect draws it with a one-pixel pen (right and bottom edges one
    // beyond the box, each pixel once: the colour is translucent), from filled lines:
    // the stroker's spans of a list's hundred boxes would go to worker threads.
    const int right = box.left() + box.width();
    const int bottom = box.top() + box.height();
    Line(painter, kFrame, box.left(), box.top(), right, box.top());
    Line(painter, kFrame, box.left(), bottom, right, bottom);
    if (bottom - box.top() > 1) {
        Line(painter, kFrame, box.left(), box.top() + 1, box.left(), bottom - 1);
        Line(painter, kFrame, right, box.top() + 1, right, bottom - 1);
    }
}

} // namespace

std::optional<QRect> ZkTreeList::TimelineBar(int kind, const QString& value, const QRect& cell)
{
    const int W = cell.width();
    const int top = cell.top() + cell.height() / 4;
    const int height = cell.height() / 2;
    const int wholeDay = int(W + 1);
    const double minute = double(wholeDay) / 1440.0;
    const QRect whole(cell.left(), top, W, height);
    if (kind == 1) {
        if (value == QLatin1String("0"))
            return std::nullopt;
        const int a = ToInt(value);
        if (a >= 1 && a <= 1440)
            return QRect(cell.left(), top, int(minute * a), height);
        if (a >= -1440 && a <= -1) {
            const int d = int(W - minute * std::abs(a));
            return QRect(cell.left() + d, top, W - d, height);
        }
        if (a >= 10000) {
            const int before = int(minute * (a / 10000));
            const int after = int(minute * (a % 10000));
            return QRect(cell.left() + before, top, std::max(1, W - before - after), height);
        }
        return whole;
    }
    if (kind == 2) {
        if (value.isEmpty() || value == QLatin1String("0"))
            return std::nullopt;
        const double hours = ToReal(value);
        if (!(hours > 0))
            return whole;
        const double width = minute * std::trunc(hours * 60);
        const int left = cell.left() + int((wholeDay - width) * 0.5);
        return QRect(left, top, std::max(1, int(width)), height);
    }
    return std::nullopt;
}

void ZkTreeList::Paint(ZkPicture& picture, QPainter& painter, const QSize& size)
{
    Q_UNUSED(picture);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(DrawnFont(9));
    if (leaves_.size() >= 2)
        DrawRows(painter, size);
    for (const std::unique_ptr<ZkTree>& cell : header_.children)
        DrawHeader(painter, *cell, size.height());
    if (columnDrag_.active)
        Line(painter, 0xFF000000u, columnDrag_.current, 0, columnDrag_.current, size.height());
    if (rowDrag_.active)
        Line(painter, 0xFF000000u, 0, rowDrag_.current, size.width(), rowDrag_.current);
    painter.restore();
}

void ZkTreeList::DrawRows(QPainter& painter, const QSize& client) const
{
    if (order_.empty())
        return;
    if (drawEveryRow_) {
        for (const ZkTree* row : order_)
            DrawRow(painter, *row);
        return;
    }
    // The rows from the first whose bottom reaches into the view.
    const int firstBottom = vOffset_ - headerHeight_ - kMargin;
    auto first = std::upper_bound(order_.begin(), order_.end(), firstBottom,
                                  [](int y, const ZkTree* row) { return y < row->bottom; });
    auto end = first;
    for (; end != order_.end() && WindowTop(**end) < client.height() + kMargin; ++end)
        DrawRow(painter, **end);
    // A later row's connector runs up to its previous sibling: it crosses the
    // view when that sibling, or an ancestor's, was drawn above.
    if (end == order_.end() || end == first)
        return;
    const ZkTree* last = *(end - 1);
    for (const ZkTree* node = last; node && node != &body_; node = node->parent) {
        if (node->next && node->next->height > 0)
            DrawVerticalConnector(painter, *node->next);
    }
}

void ZkTreeList::DrawRow(QPainter& painter, const ZkTree& row) const
{
    if (row.height <= 0 || row.right <= 0)
        return;
    const int rowLeft = -hOffset_;
    const int top = WindowTop(row);
    const int bottom = top + row.height;
    const int rowsRight = TotalWidth() - hOffset_;
    const int numberRight = columnLefts_[1] - hOffset_;
    Line(painter, kGridLine, numberRight, top, numberRight, bottom);
    if (&row == selected_)
        painter.fillRect(QRect(rowLeft, top + 1, rowsRight - rowLeft, row.height), Argb(kGrey));
    const QRect numberBox(rowLeft, top, leaves_[0]->width, row.height);
    GreyBox(painter, numberBox);
    DrawBoxedText(painter, numberBox, Qt::AlignCenter, QString::number(row.number), Qt::black,
                  &texts_);
    Line(painter, kGridLine, rowLeft, bottom, rowsRight, bottom);

    const int x = row.connectorX - hOffset_;
    const int centre = WindowCentre(row);
    DottedLine(painter, x, centre, x + kConnectorLength, centre);
    DrawVerticalConnector(painter, row);
    if (row.HasChildren())
        DrawExpander(painter, row);
    DrawBoxedText(painter,
                  QRect(x + kConnectorLength, top, row.width - kConnectorLength, row.height),
                  Qt::AlignLeft | Qt::AlignVCenter, row.title, Qt::black, &texts_);
    DrawCells(painter, row);
}

void ZkTreeList::DrawVerticalConnector(QPainter& painter, const ZkTree& row) const
{
    int target = 0;
    if (row.previous) {
        target = WindowCentre(*row.previous);
        if (row.previous->HasChildren() && target > headerHeight_)
            target += 5;
    } else if (row.parent && row.parent != &body_) {
        target = WindowCentre(*row.parent);
    } else {
        return;
    }
    const int x = row.connectorX - hOffset_;
    DottedLine(painter, x, WindowCentre(row), x, target);
}

void ZkTreeList::DrawExpander(QPainter& painter, const ZkTree& row) const
{
    const int left = row.connectorX - hOffset_ - kExpanderOffset;
    const int top = WindowTop(row) + (row.height - kExpanderSize) / 2;
    const QRect box(left, top, kExpanderSize - 1, kExpanderSize - 1);
    painter.fillRect(box, Qt::white);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    painter.setPen(QPen(Qt::black, 1));
    const int middle = top + kExpanderSize / 2;
    const int centre = left + kExpanderSize / 2;
    painter.drawLine(left + 2, middle, left + kExpanderSize - 3, middle);
    if (!row.expanded)
        painter.drawLine(centre, top + 2, centre, top + kExpanderSize - 3);
}

void ZkTreeList::DrawCells(QPainter& painter, const ZkTree& row) const
{
    const int top = WindowTop(row);
    for (size_t k = 2; k < leaves_.size() && qsizetype(k - 2) < row.items.size(); ++k) {
        const QRect cell(columnLefts_[k] - hOffset_, top, leaves_[k]->width, row.height);
        const QString& value = row.items[qsizetype(k - 2)].value;
        const int kind = columnKinds_[k];
        if (kind == 1 || kind == 2) {
            if (const std::optional<QRect> bar = TimelineBar(kind, value, cell))
                painter.fillRect(*bar, Argb(row.colour));
        } else {
            DrawBoxedText(painter, cell, Qt::AlignCenter, value, Qt::black, &texts_);
        }
    }
}

void ZkTreeList::DrawHeader(QPainter& painter, const ZkTree& cell, int clientHeight) const
{
    if (cell.width > 0 && cell.height > 0) {
        const QRect box(cell.left - hOffset_, cell.top, cell.width, cell.height);
        GreyBox(painter, box);
        DrawBoxedText(painter, box, Qt::AlignCenter, cell.title, Qt::black, &texts_);
        if (!cell.HasChildren()) {
            const int left = box.left();
            const int right = cell.right - hOffset_;
            Line(painter, kGridLine, left, cell.bottom, right, cell.bottom);
            Line(painter, kGridLine, left, cell.top, left, clientHeight);
            Line(painter, kGridLine, right, cell.top, right, clientHeight);
        }
    }
    for (const std::unique_ptr<ZkTree>& child : cell.children)
        DrawHeader(painter, *child, clientHeight);
}

} // namespace zk
