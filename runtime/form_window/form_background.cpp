/*
 * Draws a form's background drawings with a QPainter and supplies the pictures they name, loading
 * local files at once and downloading URLs on detached threads. Each picture is cached by its text
 * in pictures_, and fetching_ holds the URLs still under way so a repaint does not start a second
 * download. A Delivery shared between the object and its threads carries the owner, which the
 * destructor clears under the mutex. A finished download is posted to the owner's thread, where it
 * fills the cache and calls arrived so the form draws again.
 */
#include "runtime/form_window/form_background.h"

#include "data/http/http_client.h"
#include "forms/controls/control_font.h"
#include "util/program_folder.h"

#include <QDir>
#include <QObject>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QtMath>

#include <mutex>
#include <thread>

namespace zk {

namespace {

// A drawing without a colour draws in black.
QColor ColourOf(const BackgroundDrawing& d)
{
    if (!d.color)
        return QColor(0, 0, 0);
    return QColor(d.color->r, d.color->g, d.color->b);
}

// The dash styles of the drawings' `style`: solid, dash, dot, dash-dot,
// dash-dot-dot; anything else draws solid.
Qt::PenStyle PenStyleOf(int style)
{
    switch (style) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

// Draws the shaft, then a filled triangle at to that points along the line. Its sides are 6 + 2 ×
// width long and spread 25 degrees to either side of the shaft, so width 1 gives 8-pixel sides.
// For a left-to-right line the two back corners sit about 7.3 px behind the tip and 3.4 px above
// and below it.
void DrawArrow(QPainter& p, const QPointF& from, const QPointF& to, qreal width)
{
    p.drawLine(from, to);
    const qreal angle = qAtan2(to.y() - from.y(), to.x() - from.x());
    const qreal length = 6 + 2 * width;
    const qreal spread = qDegreesToRadians(25.0);
    QPainterPath head(to);
    head.lineTo(to - QPointF(length * qCos(angle - spread), length * qSin(angle - spread)));
    head.lineTo(to - QPointF(length * qCos(angle + spread), length * qSin(angle + spread)));
    head.closeSubpath();
    p.fillPath(head, p.pen().color());
}

} // namespace

// Where a fetching thread hands its picture over: the form, for as long as it lives.
struct FormBackground::Delivery {
    std::mutex mutex;
    QObject* owner = nullptr;
};

FormBackground::FormBackground(QObject* owner, std::function<void()> arrived)
    : delivery_(std::make_shared<Delivery>())
    , arrived_(std::move(arrived))
{
    delivery_->owner = owner;
}

FormBackground::~FormBackground()
{
    // A fetch still under way finds nobody to deliver to.
    std::lock_guard lock(delivery_->mutex);
    delivery_->owner = nullptr;
}

QImage FormBackground::LoadPicture(const QString& text)
{
    const auto cached = pictures_.constFind(text);
    if (cached != pictures_.constEnd())
        return *cached;
    if (text.startsWith(QLatin1String("http"), Qt::CaseInsensitive)) {
        // Fetched once per form, off the paint path: a slow or dead server must not
        // freeze the window.
        if (!fetching_.contains(text))
            Fetch(text);
        return {};
    }
    // A local picture is cached even when it fails to load, so a missing file is tried once and is
    // left out from then on.
    QImage image(QDir(ProgramFolder()).filePath(text));
    pictures_.insert(text, image);
    return image;
}

void FormBackground::Fetch(const QString& url)
{
    // Marked before the thread starts, so paints that happen before the result arrives do not
    // fetch again.
    fetching_.insert(url);
    std::thread([delivery = delivery_, url, this] {
        QImage image;
        {
            // The temporary folder and its file are removed at the end of this block, after the
            // picture has been read into memory.
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("bg"));
            if (folder.isValid() && DownloadToFile(url, path))
                image.load(path);
        }
        std::lock_guard lock(delivery->mutex);
        if (!delivery->owner)
            return;
        // Runs on the form's thread; a form deleted before then drops the call, and
        // the form owns this object.
        QMetaObject::invokeMethod(
            delivery->owner,
            [this, url, image] {
                // A failed download is cached as a null image as well, so it is not fetched again
                // for this form.
                pictures_.insert(url, image);
                fetching_.remove(url);
                if (arrived_)
                    arrived_();
            },
            Qt::QueuedConnection);
    }).detach();
}

void FormBackground::Draw(QPainter& p, const QList<BackgroundDrawing>& drawings,
                          const QString& defaultFace)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // Pen and brush are set again for each drawing, because the filled kinds switch the pen off
    // and set a brush.
    for (const BackgroundDrawing& d : drawings) {
        const QRect r = d.pos.toQRect();
        const QColor colour = ColourOf(d);
        QPen pen(colour, std::max(d.width, 1), PenStyleOf(d.style));
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const QPointF first(d.pos.left, d.pos.top);
        const QPointF second(d.pos.right, d.pos.bottom);
        if (d.type == u"img") {
            const QImage image = LoadPicture(d.text);
            if (!image.isNull())
                p.drawImage(r, image);
        } else if (d.type == u"line") {
            p.drawLine(first, second);
        } else if (d.type == u"arrow") {
            DrawArrow(p, first, second, d.width);
        } else if (d.type == u"rect") {
            p.drawRect(r);
        } else if (d.type == u"rect1") {
            p.fillRect(r, colour);
        } else if (d.type == u"rect2") {
            p.drawRoundedRect(r, 10, 10);
        } else if (d.type == u"rect3") {
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawRoundedRect(r, 10, 10);
        } else if (d.type == u"yuan") {
            p.drawEllipse(r);
        } else if (d.type == u"yuan1") {
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawEllipse(r);
        } else if (d.type == u"text") {
            // A text with the default font keeps whatever font the painter already has, including
            // one set by an earlier text in the list.
            if (!d.font.isDefault)
                p.setFont(MakeControlFont(d.font.size, d.font.face, defaultFace));
            p.drawText(r, Qt::TextWordWrap, d.text);
        }
    }
}

} // namespace zk
