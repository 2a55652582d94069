/*
 * Handles keyboard, mouse, timer, painting and scrolling for the form window. eventFilter catches
 * key and mouse presses from widgets whose nearest window is this form. Enter becomes the focused
 * control's ENTER event or a focus move, function keys press their hot-key buttons, and mouse
 * presses end grid edits. A press on the background drags the window, and the head's timer clicks
 * its control. paintEvent draws the head background off-screen. An optional scroll canvas read
 * from scroll_spec moves every registered control by the scroll bars' offset.
 */
#include "forms/grid/grid_editors.h"
#include "forms/grid/list_ctrl_ex.h"
#include "runtime/form_window/form_background.h"
#include "runtime/form_window/form_window.h"
#include "util/numbers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

namespace zk {

namespace {

// Definition ids above this one end every grid's in-place editing when the
// mouse is pressed while they have the focus.
constexpr int kEditEndingFocusId = 50;

} // namespace

// --- Keyboard ---------------------------------------------------------------------

D_T1* D_T1::OwningForm(QObject* object)
{
    // The nearest D_T1 ancestor wins. A window that is not a form stops the search with null, so
    // keys inside a form's own dialogs are left alone.
    for (QObject* o = object; o; o = o->parent()) {
        if (auto* form = qobject_cast<D_T1*>(o))
            return form;
        if (auto* widget = qobject_cast<QWidget*>(o);
            widget && widget->isWindow() && !qobject_cast<D_T1*>(widget))
            return nullptr; // a dialog or pop-up of its own
    }
    return nullptr;
}

int D_T1::ControlWindowIdOf(QWidget* widget) const
{
    // Climbs to the first ancestor registered under its own window id, so a child of a composite
    // control counts as that control. Gives 0 when no such ancestor sits below the form.
    for (QWidget* w = widget; w && w != this; w = w->parentWidget()) {
        const int id = WindowIdOf(w);
        if (id > 0 && registry_.Find(id) == w)
            return id;
    }
    return 0;
}

bool D_T1::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // While a pop-up widget such as a menu is active, keys go to it.
        if (OwningForm(watched) == this && !QApplication::activePopupWidget())
            return KeyPressed(static_cast<QKeyEvent*>(event));
        break;
    case QEvent::MouseButtonPress:
        // Mouse presses are only observed; the event still reaches its widget.
        if (OwningForm(watched) == this)
            MousePressedOnForm(qobject_cast<QWidget*>(watched),
                               static_cast<QMouseEvent*>(event)->button());
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

bool D_T1::KeyPressed(QKeyEvent* event)
{
    const int key = event->key();
    // Alt ends every grid edit and still passes on.
    if (key == Qt::Key_Alt) {
        EndGridEdits(nullptr);
        return false;
    }
    // Ctrl+Enter passes through. A plain Enter is consumed whether it runs the ENTER event or only
    // moves the focus.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
        !(event->modifiers() & Qt::ControlModifier)) {
        const int windowId = ControlWindowIdOf(QApplication::focusWidget());
        if (windowId && HasEvent(windowId, QStringLiteral("ENTER")))
            RunControlEvent(windowId, QStringLiteral("ENTER"));
        else
            focusNextChild();
        return true;
    }
    // Escape is consumed so the dialog never rejects itself.
    if (key == Qt::Key_Escape)
        return true;
    // F1 to F24 map to 1 to 24 (F5 gives 5); the key is consumed even without a hot key.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        PressHotKey(key - Qt::Key_F1 + 1);
        return true;
    }
    return false;
}

void D_T1::PressHotKey(int functionKey)
{
    const CXmlNodePtr html = FormElement();
    if (html->IsNull())
        return;
    const std::optional<int> target = HotKeyTarget(*html, functionKey);
    if (!target)
        return;
    QWidget* control = Control(*target);
    if (!control)
        return;
    // The focus moves even to a disabled or non-button control; only an enabled button is clicked.
    control->setFocus();
    if (auto* button = qobject_cast<QAbstractButton*>(control); button && button->isEnabled())
        button->click();
}

void D_T1::keyPressEvent(QKeyEvent* event)
{
    // The dialog's own Enter and Escape handling (default button, reject)
    // never applies: the rules above decide.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void D_T1::EndGridEdits(QWidget* pressed)
{
    for (const QPointer<CListCtrlEx>& grid : grids_) {
        if (!grid || !grid->IsEditing())
            continue;
        // A press inside the editor itself belongs to the edit.
        if (pressed && IsWidgetWithin(pressed, grid->ActiveEditor()))
            continue;
        // Each editing grid ends its edit, except one whose editor received the press.
        grid->EndCellEdit(true);
    }
}

// --- Mouse ------------------------------------------------------------------------

void D_T1::MousePressedOnForm(QWidget* pressed, Qt::MouseButton button)
{
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return;
    const int focused = ControlWindowIdOf(QApplication::focusWidget());
    // A focused control of definition id 51 or more ends the edits; id 50 does not.
    if (focused - kWindowIdBase > kEditEndingFocusId)
        EndGridEdits(pressed);
}

void D_T1::mousePressEvent(QMouseEvent* event)
{
    // A press on the background moves the window, as a press on its caption.
    dragging_ = false;
    // Dragging needs the left button, a top-level window that is not a tab page, and form_index
    // other than "NULL". drag_start_ keeps the cursor's offset from the frame corner. When the
    // system move starts, the manual drag stays off.
    if (event->button() == Qt::LeftButton && !embedded && form_index != u"NULL" && isWindow()) {
        dragging_ = true;
        drag_start_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
        if (windowHandle() && windowHandle()->startSystemMove())
            dragging_ = false;
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void D_T1::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_ && (event->buttons() & Qt::LeftButton)) {
        // The manual fallback keeps the cursor at the same spot of the frame.
        move(event->globalPosition().toPoint() - drag_start_);
        event->accept();
        return;
    }
    dragging_ = false;
    QDialog::mouseMoveEvent(event);
}

void D_T1::mouseReleaseEvent(QMouseEvent* event)
{
    dragging_ = false;
    QDialog::mouseReleaseEvent(event);
}

// --- Timer ------------------------------------------------------------------------

void D_T1::timerEvent(QTimerEvent* event)
{
    // timer_id_ 0 means no timer. Each tick runs a full CLICK action of the head's timer control,
    // whose definition id is turned into a window id.
    if (event->timerId() == timer_id_ && timer_id_) {
        RunControlEvent(WindowIdOfElement(timer_control), QStringLiteral("CLICK"));
        return;
    }
    QDialog::timerEvent(event);
}

// --- Painting ---------------------------------------------------------------------

void D_T1::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Without a background image, the fill is the palette's button colour when paint_bg is set,
    // otherwise white.
    const QColor base = paint_bg ? palette().color(QPalette::Button) : QColor(Qt::white);
    if (head_.background.isEmpty()) {
        p.fillRect(rect(), base);
        return;
    }
    // Drawn once into an off-screen image, then copied to the window.
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    // Shifting by the scroll offset makes the background scroll with the controls.
    image.fill(Qt::white);
    {
        QPainter off(&image);
        off.setFont(font());
        off.translate(-scroll_offset_);
        // Created at the first background paint; its callback repaints the window.
        if (!background_)
            background_ = std::make_unique<FormBackground>(this, [this] { update(); });
        background_->Draw(off, head_.background, definition_.defaultFace);
    }
    p.drawImage(0, 0, image);
    skip_next_erase = false;
}

// --- Scroll canvas ----------------------------------------------------------------

void D_T1::SetUpScrollCanvas()
{
    const QStringList parts = scroll_spec.split(QLatin1Char(','));
    // For example, "800,600" gives a canvas 800 high and 600 wide. Negative sizes become 0, and
    // without a positive width no horizontal bar is made.
    canvas_.setHeight(std::max(ToInt(parts.value(0)), 0));
    canvas_.setWidth(parts.size() > 1 ? std::max(ToInt(parts.value(1)), 0) : 0);

    const auto makeBar = [this](Qt::Orientation orientation) {
        auto* bar = new QScrollBar(orientation, this);
        bar->setSingleStep(1);
        // Page clicks move 10 pixels; the page step itself is the client size,
        // so that the thumb shows the visible share.
        connect(bar, &QScrollBar::actionTriggered, bar, [bar](int action) {
            if (action == QAbstractSlider::SliderPageStepAdd)
                bar->setSliderPosition(std::min(bar->value() + 10, bar->maximum()));
            else if (action == QAbstractSlider::SliderPageStepSub)
                bar->setSliderPosition(std::max(bar->value() - 10, bar->minimum()));
        });
        connect(bar, &QScrollBar::valueChanged, this, [this] { ApplyScroll(); });
        bar->show();
        return bar;
    };
    // The vertical bar is always made.
    vertical_bar_ = makeBar(Qt::Vertical);
    if (canvas_.width() > 0)
        horizontal_bar_ = makeBar(Qt::Horizontal);
    UpdateScrollPages();
}

void D_T1::UpdateScrollPages()
{
    if (!vertical_bar_)
        return;
    // The vertical bar's hinted width serves as the thickness of both bars.
    const int extent = vertical_bar_->sizeHint().width();
    const int clientWidth = width() - extent;
    const int clientHeight = height() - (horizontal_bar_ ? extent : 0);
    vertical_bar_->setGeometry(clientWidth, 0, extent, clientHeight);
    vertical_bar_->setPageStep(std::max(clientHeight, 1));
    // For a canvas 800 high and a client 500 high, the range is 0 to 300; a smaller canvas gives 0
    // to 0.
    vertical_bar_->setRange(0, std::max(canvas_.height() - clientHeight, 0));
    vertical_bar_->raise();
    if (horizontal_bar_) {
        horizontal_bar_->setGeometry(0, clientHeight, clientWidth, extent);
        horizontal_bar_->setPageStep(std::max(clientWidth, 1));
        horizontal_bar_->setRange(0, std::max(canvas_.width() - clientWidth, 0));
        horizontal_bar_->raise();
    }
}

QPoint D_T1::ScrollOffset() const
{
    return scroll_offset_;
}

void D_T1::ApplyScroll()
{
    const QPoint target(horizontal_bar_ ? horizontal_bar_->value() : 0,
                        vertical_bar_ ? vertical_bar_->value() : 0);
    // Old offset minus new: scrolling down by 20 gives a delta of (0,-20), so the controls move up
    // 20.
    const QPoint delta = scroll_offset_ - target;
    if (delta.isNull())
        return;
    scroll_offset_ = target;
    // Only registered controls are moved; the background follows through paintEvent's translation.
    for (QWidget* control : registry_.Controls())
        control->move(control->pos() + delta);
    update();
}

void D_T1::wheelEvent(QWheelEvent* event)
{
    if (!vertical_bar_) {
        QDialog::wheelEvent(event);
        return;
    }
    // Five pixels per notch (120 units).
    const int notches = event->angleDelta().y() / 120;
    vertical_bar_->setValue(vertical_bar_->value() - notches * 5);
    event->accept();
}

void D_T1::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The bars are placed again for the new client size.
    UpdateScrollPages();
}

} // namespace zk
