/*
 * Builds the font for self-drawn texts and draws single-line texts, either aligned in a box or
 * from a top-left point. With a DrawnTextCache, boxed drawing reuses prepared static texts, places
 * them by hand from their laid-out size, and clips only when a text overflows. Without a cache it
 * falls back to QPainter::drawText.
 */
#include "forms/controls/drawn_text.h"

#include <QPainter>

#include <cmath>

namespace zk {

QFont DrawnFont(double points)
{
    QFont font(QStringLiteral("微软雅黑"));
    // Points become pixels at 96 dpi, rounded and kept at 1 or more: 9 points gives lround(12.0) =
    // 12 pixels.
    font.setPixelSize(std::max(1, int(std::lround(points * 96.0 / 72.0))));
    return font;
}

namespace {

constexpr qsizetype kMaxCachedTexts = 4096;

} // namespace

const QStaticText& DrawnTextCache::Get(const QString& text, const QFont& font)
{
    // A different font makes every laid-out text stale. The size test runs before the insert, so
    // the hash can reach 4097 entries before the next call clears it.
    if (font != font_ || texts_.size() > kMaxCachedTexts) {
        texts_.clear();
        font_ = font;
    }
    auto it = texts_.find(text);
    if (it == texts_.end()) {
        // Line breaks become spaces so the static text stays on one line, while the hash key keeps
        // the original text.
        QString line = text;
        line.replace(u'\n', u' ').replace(u'\r', u' ');
        QStaticText laidOut(line);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
        laidOut.prepare(QTransform(), font);
        it = texts_.insert(text, laidOut);
    }
    return *it;
}

void DrawBoxedText(QPainter& painter, const QRectF& box, Qt::Alignment alignment,
                   const QString& text, const QColor& colour, DrawnTextCache* cache)
{
    if (text.isEmpty() || box.width() <= 0 || box.height() <= 0)
        return;
    painter.setPen(colour);
    if (!cache) {
        painter.drawText(box, int(alignment) | Qt::TextSingleLine, text);
        return;
    }
    const QStaticText& laidOut = cache->Get(text, painter.font());
    const QSizeF size = laidOut.size();
    qreal x = box.left();
    if (alignment & Qt::AlignHCenter)
        x = box.left() + (box.width() - size.width()) / 2;
    else if (alignment & Qt::AlignRight)
        x = box.right() - size.width();
    qreal y = box.top();
    if (alignment & Qt::AlignVCenter)
        y = box.top() + (box.height() - size.height()) / 2;
    else if (alignment & Qt::AlignBottom)
        y = box.bottom() - size.height();
    // Clipping costs a save and a restore, so it is set only when the laid-out size overflows the
    // box.
    const bool fits = size.width() <= box.width() && size.height() <= box.height();
    if (!fits) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    painter.drawStaticText(QPointF(x, y), laidOut);
    if (!fits)
        painter.restore();
}

void DrawFreeText(QPainter& painter, const QPointF& point, const QString& text,
                  const QColor& colour)
{
    if (text.isEmpty())
        return;
    painter.setPen(colour);
    // A very large rectangle without clipping lets drawText place the text from its top-left
    // corner.
    painter.drawText(QRectF(point, QSizeF(1e5, 1e5)),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
}

} // namespace zk
