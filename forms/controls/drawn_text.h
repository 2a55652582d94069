#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

// The texts the picture control draws itself (chart and tree list): one
// face, sizes in points at the screen's 96 dots per inch, drawn either boxed
// (aligned in a layout rectangle and clipped to it) or free (from a top-left
// point).

namespace zk {

// "微软雅黑" at `points` (the font substitutions give its stand-in).
QFont DrawnFont(double points);

// Draws `text` aligned in `box` (Qt::AlignLeft/HCenter/Right combined with
// Qt::AlignTop/VCenter/Bottom), clipped to it.
void DrawBoxedText(QPainter& painter, const QRectF& box, Qt::Alignment alignment,
                   const QString& text, const QColor& colour);

// Draws `text` with its top-left corner at `point`.
void DrawFreeText(QPainter& painter, const QPointF& point, const QString& text,
                  const QColor& colour);

} // namespace zk
