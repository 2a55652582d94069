/*
 * A picture control that paints itself in one of three display modes. Picture mode is built in and
 * draws the stored image scaled to fit. Chart and tree-list modes hand painting and events to a
 * renderer installed for that mode, and the control owns those renderers in renderers_. ChangeMode
 * tells the old mode's renderer it is inactive before activating the new one. PaintContent does
 * the drawing for both on-screen painting and Render.
 */
#include "forms/controls/zk_picture.h"

#include "forms/controls/control_kind.h"

#include <QMouseEvent>
#include <QPainter>

namespace zk {

ZkPicture::ZkPicture(QWidget* parent)
    : QWidget(parent)
    , ControlTag(ControlKind::Picture)
{
    // paintEvent fills the whole rectangle white itself, so the widget is marked opaque and Qt
    // need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse tracking delivers moves without a pressed button, so a renderer's HandleEvent also
    // sees hover movement.
    setMouseTracking(true);
}

ZkPicture::~ZkPicture() = default;

void ZkPicture::SetMode(DisplayMode mode)
{
    ChangeMode(mode);
    update();
}

void ZkPicture::ChangeMode(DisplayMode mode)
{
    // Setting the current mode again triggers no Activated calls, so a renderer is never told it
    // is active twice in a row.
    if (mode == mode_)
        return;
    const DisplayMode previous = mode_;
    mode_ = mode;
    if (ZkPictureRenderer* renderer = Renderer(previous))
        renderer->Activated(*this, false);
    if (ZkPictureRenderer* renderer = Renderer(mode))
        renderer->Activated(*this, true);
}

void ZkPicture::InstallRenderer(DisplayMode mode, std::unique_ptr<ZkPictureRenderer> renderer)
{
    renderers_[mode] = std::move(renderer);
    // A renderer installed for the current mode is activated at once. Installing null leaves a
    // null entry, which Renderer reports as no renderer.
    if (mode == mode_ && renderers_[mode])
        renderers_[mode]->Activated(*this, true);
    update();
}

ZkPictureRenderer* ZkPicture::Renderer(DisplayMode mode) const
{
    const auto it = renderers_.find(mode);
    return it == renderers_.end() ? nullptr : it->second.get();
}

bool ZkPicture::LoadPicture(const QString& path)
{
    // A file or data that fails to load gives a null image. It still switches to picture mode and
    // replaces the previous picture, and the return value reports the failure.
    SetPicture(QImage(path));
    return HasPicture();
}

bool ZkPicture::LoadPictureData(const QByteArray& data)
{
    SetPicture(QImage::fromData(data));
    return HasPicture();
}

void ZkPicture::SetPicture(const QImage& picture)
{
    // This always returns to picture mode, so a chart or tree-list renderer is told it is no
    // longer active.
    ChangeMode(DisplayMode::Picture);
    picture_ = picture;
    update();
}

void ZkPicture::RefreshPicture()
{
    update();
}

QRect ZkPicture::PictureTarget(const QSize& pictureSize, const QSize& area)
{
    if (pictureSize.isEmpty() || area.isEmpty())
        return {};
    const double ratio = double(pictureSize.width()) / pictureSize.height();
    const int w = area.width();
    const int h = area.height();
    // The area is proportionally narrower than the picture, so the picture takes the full width.
    // Example: a 200×100 picture in a 300×300 area has ratio 2, and 300/300 = 1 < 2, so the height
    // is 150, the top is 75, and the target is (0, 75, 300, 150).
    if (double(w) / h < ratio) {
        const int height = int(w / ratio);
        return QRect(0, (h - height) / 2, w, height);
    }
    const int width = int(ratio * h);
    return QRect((w - width) / 2, 0, width, h);
}

void ZkPicture::PaintPictureMode(QPainter& painter, const QSize& size) const
{
    const QRect target = PictureTarget(picture_.size(), size);
    if (target.isEmpty())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture_);
}

void ZkPicture::PaintContent(QPainter& painter, const QSize& size) const
{
    if (mode_ == DisplayMode::Picture) {
        PaintPictureMode(painter, size);
        return;
    }
    if (ZkPictureRenderer* renderer = Renderer(mode_))
        renderer->Paint(const_cast<ZkPicture&>(*this), painter, size);
}

QImage ZkPicture::Render() const
{
    QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintContent(painter, size());
    return image;
}

void ZkPicture::paintEvent(QPaintEvent* event)
{
    // The window's backing store is the off-screen picture: the whole client
    // area is drawn into it, white first, and shown in one step.
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    PaintContent(painter, size());
}

bool ZkPicture::event(QEvent* event)
{
    // In picture mode no renderer sees events. Any event a renderer handles returns true before
    // QWidget's own dispatch, so this widget's handlers never receive it.
    if (mode_ != DisplayMode::Picture) {
        if (ZkPictureRenderer* renderer = Renderer(mode_)) {
            if (renderer->HandleEvent(*this, event))
                return true;
        }
    }
    return QWidget::event(event);
}

void ZkPicture::mouseReleaseEvent(QMouseEvent* event)
{
    // A click counts only when the left button is released inside the widget.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

void ZkPicture::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    QWidget::mouseDoubleClickEvent(event);
}

} // namespace zk
