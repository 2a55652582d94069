#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QStaticText>
#include <QString>

class QPainter;

// The texts the picture control draws itself (chart and tree list): one
// face, sizes in points at the screen's 96 dots per inch, drawn either boxed
// (aligned in a layout rectangle and clipped to it) or free (from a top-left
// point).

namespace zk {

// "微软雅黑" at `points` (the font substitutions give its stand-in).
QFont DrawnFont(double points);

// Laid-out texts kept between redraws: a list redraws the same few hundred
// texts over and over, and laying a text out costs far more than drawing it.
// Texts are kept per font; the cache forgets everything when it has grown
// large, so a long list scrolled through does not fill the memory.
class DrawnTextCache {
public:
    const QStaticText& Get(const QString& text, const QFont& font);

private:
    QHash<QString, QStaticText> texts_;
    QFont font_;
};

// Draws `text` aligned in `box` (Qt::AlignLeft/HCenter/Right combined with
// Qt::AlignTop/VCenter/Bottom), clipped to it, on one line. With a cache the
// painter's font must be the one the cache is used with.
void DrawBoxedText(QPainter& painter, const QRectF& box, Qt::Alignment alignment,
                   const QString& text, const QColor& colour, DrawnTextCache* cache = nullptr);

// Draws `text` with its top-left corner at `point`.
void DrawFreeText(QPainter& painter, const QPointF& point, const QString& text,
                  const QColor& colour);

} // namespace zk
