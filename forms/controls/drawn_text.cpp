#include "forms/controls/drawn_text.h"

#include <QPainter>

#include <cmath>

namespace zk {

QFont DrawnFont(double points)
{
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(std::max(1, int(std::lround(points * 96.0 / 72.0))));
    return font;
}

void DrawBoxedText(QPainter& painter, const QRectF& box, Qt::Alignment alignment,
                   const QString& text, const QColor& colour)
{
    if (text.isEmpty() || box.width() <= 0 || box.height() <= 0)
        return;
    painter.setPen(colour);
    painter.drawText(box, int(alignment) | Qt::TextSingleLine, text);
}

void DrawFreeText(QPainter& painter, const QPointF& point, const QString& text,
                  const QColor& colour)
{
    if (text.isEmpty())
        return;
    painter.setPen(colour);
    painter.drawText(QRectF(point, QSizeF(1e5, 1e5)),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
}

} // namespace zk
