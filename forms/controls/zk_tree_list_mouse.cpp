// The tree list's mouse, wheel and resize handling: divider drags, the
// selection, expanding and collapsing, right-click buttons and scrolling.
#include "forms/controls/control_host.h"
#include "forms/controls/control_registry.h"
#include "forms/controls/zk_tree_list.h"
#include "forms/dialogs/form_interaction.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <functional>

namespace zk {

namespace {

// Pixels on either side of a divider that still count as being on it.
constexpr int kEdgeReach = 2;
constexpr int kWheelStep = 30;

bool NearEdge(int position, int edge)
{
    return std::abs(position - edge) <= kEdgeReach;
}

} // namespace

// Returning true consumes the event. Moves, releases and double clicks return false so the picture
// still handles them, while a right press is always consumed.
bool ZkTreeList::HandleEvent(ZkPicture& picture, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        MouseMoved(picture, static_cast<QMouseEvent*>(event)->position().toPoint());
        return false;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            return MousePressed(picture, mouse->position().toPoint());
        if (mouse->button() == Qt::RightButton) {
            RightPressed(picture, mouse->position().toPoint());
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            MouseReleased(picture, mouse->position().toPoint());
        return false; // the control still reports its click to the form
    }
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            DoubleClicked(picture, mouse->position().toPoint());
        return false;
    }
    case QEvent::Wheel:
        return Wheel(static_cast<QWheelEvent*>(event));
    case QEvent::Resize:
        Resized();
        return false;
    default:
        return false;
    }
}

// The first right edge within reach wins, in control coordinates: widths 40 and 200 scrolled by 10
// put the edges at 30 and 230, so x 232 gives column 1. The left edge of column 0 is never a
// divider.
int ZkTreeList::ColumnEdgeAt(int x) const
{
    for (size_t k = 0; k < leaves_.size(); ++k) {
        if (NearEdge(x, columnLefts_[k + 1] - hOffset_))
            return int(k);
    }
    return -1;
}

ZkTree* ZkTreeList::RowEdgeAt(const QPoint& at) const
{
    // Only in the body, left of the columns' right end, and only when rows are laid out.
    if (at.y() <= headerHeight_ || at.x() >= TotalWidth() - hOffset_ || leaves_.size() < 2)
        return nullptr;
    const int contentY = at.y() - headerHeight_ + vOffset_;
    // Bottoms never decrease along order_, so lower_bound finds the first row whose bottom is at
    // least contentY − 2. Zero-height rows that share that bottom are skipped, so the result is a
    // visible row. With bottoms 20, 40 and 60, contentY 41 gives the row ending at 40.
    auto it = std::lower_bound(order_.begin(), order_.end(), contentY - kEdgeReach,
                               [](const ZkTree* row, int y) { return row->bottom < y; });
    for (; it != order_.end() && (*it)->bottom <= contentY + kEdgeReach; ++it) {
        if ((*it)->height > 0)
            return *it;
    }
    return nullptr;
}

ZkTree* ZkTreeList::RowAt(int y) const
{
    if (leaves_.size() < 2)
        return nullptr;
    const int contentY = y - headerHeight_ + vOffset_;
    // Finds the first row whose bottom exceeds contentY. The strict top test rejects points on a
    // top edge and zero-height rows, so for a row spanning 20..40, contentY 20 and 40 find
    // nothing.
    auto it = std::upper_bound(order_.begin(), order_.end(), contentY,
                               [](int value, const ZkTree* row) { return value < row->bottom; });
    if (it != order_.end() && (*it)->top < contentY && contentY < (*it)->bottom)
        return *it;
    return nullptr;
}

int ZkTreeList::ColumnAt(int x) const
{
    for (size_t k = 0; k < leaves_.size(); ++k) {
        if (x >= columnLefts_[k] - hOffset_ && x < columnLefts_[k + 1] - hOffset_)
            return int(k);
    }
    // An x outside every column counts as column 0.
    return 0;
}

void ZkTreeList::MouseMoved(ZkPicture& picture, const QPoint& at)
{
    // The drag line may not go left of the column's left edge or above the row's top, both
    // converted to control coordinates.
    if (columnDrag_.active)
        columnDrag_.current = std::max(at.x(), columnDrag_.lowerLimit - hOffset_);
    if (rowDrag_.active)
        rowDrag_.current = std::max(at.y(), headerHeight_ - vOffset_ + rowDrag_.lowerLimit);
    // Column dividers take precedence over row dividers for the cursor; the repaint redraws the
    // drag lines.
    if (ColumnEdgeAt(at.x()) >= 0)
        picture.setCursor(Qt::SizeHorCursor);
    else if (RowEdgeAt(at))
        picture.setCursor(Qt::SizeVerCursor);
    else
        picture.setCursor(Qt::ArrowCursor);
    picture.update();
}

bool ZkTreeList::MousePressed(ZkPicture& picture, const QPoint& at)
{
    picture.setFocus(Qt::MouseFocusReason);
    const int column = ColumnEdgeAt(at.x());
    if (column >= 0) {
        columnDrag_.active = true;
        // origin and lowerLimit are the content x of the column's right and left edges; current
        // stays in control coordinates.
        columnDrag_.origin = columnLefts_[size_t(column) + 1];
        columnDrag_.lowerLimit = columnLefts_[size_t(column)];
        columnDrag_.current = at.x();
    }
    // A press where both dividers cross starts both drags.
    if (ZkTree* row = RowEdgeAt(at)) {
        rowDragged_ = row;
        rowDrag_.active = true;
        rowDrag_.origin = row->bottom;
        rowDrag_.lowerLimit = row->top;
        rowDrag_.current = at.y();
    }
    // Any other press first clears the selection, so clicking empty space deselects. In the tree
    // column, a press within 11 pixels of the connector also toggles a row that has children.
    if (!columnDrag_.active && !rowDrag_.active) {
        selected_ = nullptr;
        if (at.x() < TotalWidth() - hOffset_ && at.y() > headerHeight_) {
            if (ZkTree* row = RowAt(at.y())) {
                selected_ = row;
                if (ColumnAt(at.x()) == 1 && row->HasChildren() &&
                    std::abs(at.x() - (row->connectorX - hOffset_)) <= kExpanderZone)
                    ToggleRow(*row);
            }
        }
    }
    picture.update();
    return true;
}

void ZkTreeList::MouseReleased(ZkPicture& picture, const QPoint& at)
{
    // A release over a visible bar shows the message box before any drag ends.
    if (OverScrollBar(at))
        ShowNonClientMessage(picture);
    // Read before the drag states are reset; only a drag changes widths or heights, so only then
    // is the layout redone.
    const bool dragged = columnDrag_.active || rowDrag_.active;
    if (columnDrag_.active)
        EndColumnDrag(at.x());
    if (rowDrag_.active)
        EndRowDrag(at.y());
    columnDrag_ = {};
    rowDrag_ = {};
    rowDragged_ = nullptr;
    if (dragged)
        Relayout();
    picture.update();
}

void ZkTreeList::EndColumnDrag(int x)
{
    // The release x is converted to content and kept right of the column's left edge: with edges
    // 40 and 240, a release at 200 with scroll 10 gives end 210 and delta −30.
    const int end = std::max(x + hOffset_, columnDrag_.lowerLimit);
    const int delta = end - columnDrag_.origin;
    const int origin = columnDrag_.origin;
    if (delta == 0)
        return;
    // Cells across the divider grow with it, cells right of it move.
    std::function<void(ZkTree&)> adjust = [&](ZkTree& cell) {
        for (const std::unique_ptr<ZkTree>& child : cell.children) {
            // A cell whose right edge is the divider counts as spanning it, so it and its
            // ancestors widen; cells starting at or right of the divider only shift.
            if (child->left < origin && origin <= child->right) {
                child->width += delta;
                child->right += delta;
            } else if (child->left >= origin) {
                child->left += delta;
                child->right += delta;
            }
            adjust(*child);
        }
    };
    // Leaf widths change here, and the Relayout in MouseReleased rebuilds the column edges from
    // them.
    adjust(header_);
}

void ZkTreeList::EndRowDrag(int y)
{
    if (!rowDragged_)
        return;
    // The change goes to savedHeight, which ComputeLayout copies into height: a row at 100..125
    // with saved height 25, released at content y 140, gets 40.
    const int end = std::max(y - headerHeight_ + vOffset_, rowDrag_.lowerLimit);
    const int delta = end - rowDrag_.origin;
    rowDragged_->savedHeight = std::max(0, rowDragged_->savedHeight + delta);
}

void ZkTreeList::DoubleClicked(ZkPicture& picture, const QPoint& at)
{
    Q_UNUSED(picture);
    // Double clicks on the header do nothing; in the body, any row toggles, with or without
    // children.
    if (at.y() <= headerHeight_)
        return;
    if (ZkTree* row = RowAt(at.y()))
        ToggleRow(*row);
}

void ZkTreeList::RightPressed(ZkPicture& picture, const QPoint& at)
{
    selected_ = nullptr;
    // Selects the row under the press, or nothing, then presses that column's menu button.
    if (at.y() > headerHeight_) {
        if (ZkTree* row = RowAt(at.y()))
            selected_ = row;
    }
    picture.update();
    PressMenuButton(picture, ColumnAt(at.x()));
}

void ZkTreeList::PressMenuButton(ZkPicture& picture, int column) const
{
    if (column < 0 || size_t(column) >= columnMenuIds_.size())
        return;
    const int menuId = columnMenuIds_[size_t(column)];
    if (menuId <= 0)
        return;
    // The nearest ControlHost ancestor decides: the search stops there whether or not a button is
    // found under menu id plus 1024, and a disabled button is not clicked.
    for (QWidget* widget = picture.parentWidget(); widget; widget = widget->parentWidget()) {
        const auto* host = dynamic_cast<const ControlHost*>(widget);
        if (!host)
            continue;
        auto* button = qobject_cast<QAbstractButton*>(host->Registry().Find(menuId + 1024));
        if (button && button->isEnabled())
            button->click();
        return;
    }
}

bool ZkTreeList::Wheel(QWheelEvent* event)
{
    if (headerHeight_ + bodyHeight_ <= ClientSize().height())
        return false;
    // One step of 30 pixels per notch of the wheel.
    wheelRemainder_ += event->angleDelta().y();
    // Partial notches accumulate: two deltas of 60 make one notch and scroll 30 pixels up.
    // setValue is clamped by the bar, and its valueChanged updates vOffset_.
    const int notches = wheelRemainder_ / QWheelEvent::DefaultDeltasPerStep;
    wheelRemainder_ -= notches * QWheelEvent::DefaultDeltasPerStep;
    if (notches != 0)
        vBar_->setValue(vBar_->value() - notches * kWheelStep);
    event->accept();
    return true;
}

void ZkTreeList::Resized()
{
    // A resize returns the view to the top left before the bars are sized again.
    hOffset_ = 0;
    vOffset_ = 0;
    UpdateScrollBars();
}

bool ZkTreeList::OverScrollBar(const QPoint& at) const
{
    return (vBar_->isVisibleTo(&picture_) && vBar_->geometry().contains(at)) ||
           (hBar_->isVisibleTo(&picture_) && hBar_->geometry().contains(at));
}

} // namespace zk

namespace zk {

// A left button pressed in the list and let go over its scroll bars: the
// window system's report of a release outside the client area.
void ZkTreeList::ShowNonClientMessage(ZkPicture& picture) const
{
    BoxRequest box;
    box.text = QStringLiteral("在非工作区释放左键");
    InteractionFor(&picture).ShowBox(&picture, box);
}

} // namespace zk
