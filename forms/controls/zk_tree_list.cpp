/*
 * Builds the header and row trees and turns them into positions. Every change to the header, rows,
 * expansion or widths ends in Relayout, which computes column edges and row geometry from the
 * depth-first row order, then sizes the scroll bars and clamps the offsets. Bar movements feed
 * back into the offsets. The coordinate helpers map content positions to control positions by
 * adding the header height and subtracting the offsets. keys_, order_, leaves_ and the selection
 * hold raw pointers into the owned trees, so each is cleared or rebuilt when those trees change.
 */
#include "forms/controls/zk_tree_list.h"

#include "forms/controls/argb_colour.h"
#include "forms/definition/control_definition.h"
#include "util/numbers.h"

#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <functional>

namespace zk {

namespace {

// Appends each cell before recursing, so the cell already has its place when its own children are
// placed under it. A cell takes the larger of its own and its parent's kind, and a menu id below 1
// falls back to the parent's.
void AppendHeaderItems(ZkTree& parent, const TreeListItem& item)
{
    for (const TreeListItem& childItem : item.children) {
        auto child = std::make_unique<ZkTree>();
        child->title = childItem.title;
        child->width = childItem.width;
        child->height = childItem.height;
        child->kind = std::max(childItem.type, parent.kind);
        child->menuId = childItem.menuId < 1 ? parent.menuId : childItem.menuId;
        AppendHeaderItems(parent.Append(std::move(child)), childItem);
    }
}

// Columns are the childless cells, taken depth first: header A (with A1 and A2) followed by B
// gives the columns A1, A2, B.
void CollectLeaves(ZkTree& node, std::vector<ZkTree*>& leaves)
{
    for (const std::unique_ptr<ZkTree>& child : node.children) {
        if (child->HasChildren())
            CollectLeaves(*child, leaves);
        else
            leaves.push_back(child.get());
    }
}

// Pre-order walk: each row comes before its descendants, which ComputeLayout relies on.
void CollectRows(ZkTree& node, std::vector<ZkTree*>& rows)
{
    for (const std::unique_ptr<ZkTree>& child : node.children) {
        rows.push_back(child.get());
        CollectRows(*child, rows);
    }
}

// Does not descend past the requested depth; level 0 yields the root, and a level deeper than the
// header yields nothing.
void CollectLevel(ZkTree& node, int level, std::vector<ZkTree*>& cells)
{
    if (node.depth == level) {
        cells.push_back(&node);
        return;
    }
    for (const std::unique_ptr<ZkTree>& child : node.children)
        CollectLevel(*child, level, cells);
}

} // namespace

ZkTreeList::ZkTreeList(ZkPicture& picture)
    : picture_(picture)
    , vBar_(new QScrollBar(Qt::Vertical, &picture))
    , hBar_(new QScrollBar(Qt::Horizontal, &picture))
{
    header_.title = QStringLiteral("root");
    for (QScrollBar* bar : {vBar_, hBar_}) {
        bar->hide();
        bar->setSingleStep(1);
        // Page steps do nothing; line steps move one pixel, the thumb moves
        // where it is dragged.
        connect(bar, &QAbstractSlider::actionTriggered, bar, [bar](int action) {
            // When actionTriggered fires, the slider position has already moved; resetting it to
            // the current value cancels page steps.
            if (action == QAbstractSlider::SliderPageStepAdd ||
                action == QAbstractSlider::SliderPageStepSub)
                bar->setSliderPosition(bar->value());
        });
    }
    // The layout code blocks these signals while it sets ranges and values, so they fire only for
    // user scrolling and for Wheel.
    connect(vBar_, &QAbstractSlider::valueChanged, this, [this](int value) {
        vOffset_ = value;
        picture_.update();
    });
    connect(hBar_, &QAbstractSlider::valueChanged, this, [this](int value) {
        hOffset_ = value;
        picture_.update();
    });
}

ZkTreeList::~ZkTreeList() = default;

// The old cells are freed first, so leaves_ is gathered again before the per-column lists are
// refilled; rows are untouched.
void ZkTreeList::BuildTreeHeader(const TreeListItem& root)
{
    header_.RemoveChildren();
    AppendHeaderItems(header_, root);
    leaves_.clear();
    CollectLeaves(header_, leaves_);
    columnKinds_.clear();
    columnMenuIds_.clear();
    for (const ZkTree* leaf : leaves_) {
        columnKinds_.push_back(leaf->kind);
        columnMenuIds_.push_back(leaf->menuId);
    }
    Relayout();
}

// Every stored row pointer is dropped here, because RemoveChildren destroys the rows.
void ZkTreeList::ClearTreeRows()
{
    picture_.SetMode(ZkPicture::DisplayMode::TreeList);
    selected_ = nullptr;
    rowDragged_ = nullptr;
    rowDrag_ = {};
    keys_.clear();
    body_.RemoveChildren();
    order_.clear();
    Relayout();
}

// Only whole groups are read: perRow 5 with 12 values adds two rows. A parent key must name a row
// registered earlier, in this call or a previous one; otherwise the row goes to the top level.
int ZkTreeList::AddTreeRows(const QStringList& values, int perRow, const QStringList& colours,
                            int rowHeight)
{
    if (perRow < 3 || values.size() < perRow)
        return 0;
    int badColours = 0;
    int colourIndex = 0;
    for (qsizetype at = 0; at + perRow <= values.size(); at += perRow) {
        ZkTree* parent = keys_.value(values[at], nullptr);
        if (!parent)
            parent = &body_;
        auto row = std::make_unique<ZkTree>();
        row->key = values[at + 1];
        row->title = values[at + 2];
        row->height = rowHeight;
        row->savedHeight = rowHeight;
        // Past the end of colours the text is empty, so the default colour is used.
        row->colourText = colours.value(colourIndex++);
        bool wellFormed = true;
        row->colour = ParseArgbColour(
            row->colourText.isEmpty() ? kDefaultRowColourText : row->colourText, &wellFormed);
        if (!wellFormed)
            ++badColours;
        for (int k = 3; k < perRow; ++k)
            row->items.append(ZkTree::Item{values[at + k]});
        ZkTree& added = parent->Append(std::move(row));
        // Rows with an empty key can never become parents; a repeated key maps to the newest row.
        if (!added.key.isEmpty())
            keys_.insert(added.key, &added);
    }
    RebuildOrder();
    Relayout();
    return badColours;
}

QString ZkTreeList::SelectedRowKey() const
{
    return selected_ ? selected_->key : QString();
}

// Surplus captions or surplus cells are left alone; titles do not change the layout, so only a
// repaint follows.
void ZkTreeList::SetLevelCaptions(int level, const QStringList& captions)
{
    std::vector<ZkTree*> cells;
    CollectLevel(header_, level, cells);
    for (size_t i = 0; i < cells.size() && i < size_t(captions.size()); ++i)
        cells[i]->title = captions[qsizetype(i)];
    picture_.update();
}

void ZkTreeList::SelectRow(ZkTree* row)
{
    selected_ = row;
    picture_.update();
}

void ZkTreeList::ToggleRow(ZkTree& row)
{
    row.expanded = !row.expanded;
    Relayout();
}

std::vector<int> ZkTreeList::ColumnWidths() const
{
    std::vector<int> widths;
    for (const ZkTree* leaf : leaves_)
        widths.push_back(leaf->width);
    return widths;
}

int ZkTreeList::HeaderHeight() const
{
    return headerHeight_;
}

int ZkTreeList::BodyHeight() const
{
    return bodyHeight_;
}

int ZkTreeList::TotalWidth() const
{
    return columnLefts_.empty() ? 0 : columnLefts_.back();
}

int ZkTreeList::ColumnLeft(int column) const
{
    // An out-of-range column answers with content x 0.
    if (column < 0 || size_t(column) >= columnLefts_.size())
        return -hOffset_;
    return columnLefts_[size_t(column)] - hOffset_;
}

QRect ZkTreeList::RowRect(const ZkTree& row) const
{
    if (row.height <= 0)
        return {};
    return QRect(-hOffset_, WindowTop(row), TotalWidth(), row.height);
}

int ZkTreeList::WindowTop(const ZkTree& row) const
{
    // With header height 30, scroll 100 and row top 250, the row is drawn from y 180.
    return headerHeight_ - vOffset_ + row.top;
}

int ZkTreeList::WindowCentre(const ZkTree& row) const
{
    return headerHeight_ - vOffset_ + row.centreY;
}

void ZkTreeList::RebuildOrder()
{
    order_.clear();
    CollectRows(body_, order_);
}

void ZkTreeList::Relayout()
{
    ComputeLayout();
    UpdateScrollBars();
    picture_.update();
}

void ZkTreeList::ComputeLayout()
{
    // Widths 40, 200 and 100 give the edges 0, 40, 240 and 340.
    columnLefts_.assign(1, 0);
    for (const ZkTree* leaf : leaves_)
        columnLefts_.push_back(columnLefts_.back() + leaf->width);
    // The root's height plus the heights down the chain of first children, one cell per header
    // level.
    headerHeight_ = header_.height;
    for (const ZkTree* cell = header_.HasChildren() ? header_.children.front().get() : nullptr;
         cell; cell = cell->HasChildren() ? cell->children.front().get() : nullptr)
        headerHeight_ += cell->height;

    // The tree sits in column 1, so rows are laid out only when there are at least two columns.
    const bool drawsRows = leaves_.size() >= 2;
    const int treeLeft = drawsRows ? columnLefts_[1] : 0;
    const int treeWidth = drawsRows ? leaves_[1]->width : 0;
    const int treeRight = drawsRows ? columnLefts_[2] : 0;
    int y = 0;
    int number = 0; // the body root is row 0
    for (ZkTree* row : order_) {
        row->number = ++number;
        const bool parentIsRoot = row->parent == &body_;
        // Parents come first in order_, so the parent's flag is already current; one collapsed
        // ancestor hides every row below it.
        row->shown = parentIsRoot || (row->parent->shown && row->parent->expanded);
        // Hidden rows keep a top but have zero height, so tops and bottoms never decrease along
        // order_, which the hit tests' binary searches need.
        row->height = row->shown ? row->savedHeight : 0;
        row->top = y;
        row->bottom = y + row->height;
        row->left = 0;
        row->right = treeRight;
        y = row->bottom;
        // With column edges 40 and 240, a top-level row gets connector x 55 and width 185, and its
        // first child 70 and 170; later siblings copy their previous sibling.
        if (parentIsRoot) {
            row->connectorX = treeLeft + kIndent;
            row->width = treeWidth - kIndent;
        } else if (row->previous) {
            row->connectorX = row->previous->connectorX;
            row->width = row->previous->width;
        } else {
            row->connectorX = row->parent->connectorX + kIndent;
            row->width = row->parent->width - kIndent;
        }
        // A 25-pixel row has its centre 12 pixels below its top.
        row->centreY = row->top + int(row->height * 0.5);
    }
    bodyHeight_ = drawsRows ? y : 0;
}

QSize ZkTreeList::ClientSize() const
{
    QSize size = picture_.size();
    if (vBar_->isVisibleTo(&picture_))
        size.rwidth() -= vBar_->width();
    if (hBar_->isVisibleTo(&picture_))
        size.rheight() -= hBar_->height();
    return size.expandedTo(QSize(0, 0));
}

void ZkTreeList::UpdateScrollBars()
{
    const bool active = picture_.Mode() == ZkPicture::DisplayMode::TreeList;
    const int extent = picture_.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vBar_);
    const int contentHeight = headerHeight_ + bodyHeight_;
    const int contentWidth = TotalWidth();
    int width = picture_.width();
    int height = picture_.height();
    bool vertical = false;
    bool horizontal = false;
    // A bar takes room from the other direction, which may then need its
    // own bar too.
    for (int pass = 0; pass < 2; ++pass) {
        // A bar takes room, so a second pass may add the other bar. With a 300 by 200 control,
        // 16-pixel bars and content 290 by 400, pass one adds the vertical bar and the width
        // becomes 284; pass two then adds the horizontal bar and the height becomes 184.
        vertical = active && height < contentHeight;
        horizontal = active && width < contentWidth;
        width = picture_.width() - (vertical ? extent : 0);
        height = picture_.height() - (horizontal ? extent : 0);
    }
    vBar_->setGeometry(picture_.width() - extent, 0, extent, std::max(0, height));
    hBar_->setGeometry(0, picture_.height() - extent, std::max(0, width), extent);
    // Blocked so that changing the ranges does not push offsets back through the valueChanged
    // lambdas; ApplyOffsets then sets both offsets and bar values together.
    const QSignalBlocker blockV(vBar_);
    const QSignalBlocker blockH(hBar_);
    vBar_->setRange(0, std::max(0, contentHeight - height));
    vBar_->setPageStep(std::max(1, height));
    hBar_->setRange(0, std::max(0, contentWidth - width));
    hBar_->setPageStep(std::max(1, width));
    vBar_->setVisible(vertical);
    hBar_->setVisible(horizontal);
    ApplyOffsets();
}

void ZkTreeList::ApplyOffsets()
{
    // Content that shrank (rows collapsed, a column narrowed) never stays
    // scrolled beyond its end.
    const QSize client = ClientSize();
    // Content 500 high in a client 300 high limits the offset to 0..200.
    vOffset_ = std::clamp(vOffset_, 0, std::max(0, headerHeight_ + bodyHeight_ - client.height()));
    hOffset_ = std::clamp(hOffset_, 0, std::max(0, TotalWidth() - client.width()));
    const QSignalBlocker blockV(vBar_);
    const QSignalBlocker blockH(hBar_);
    vBar_->setValue(vOffset_);
    hBar_->setValue(hOffset_);
}

void ZkTreeList::SetScrollOffset(const QPoint& offset)
{
    vOffset_ = offset.y();
    hOffset_ = offset.x();
    ApplyOffsets();
    picture_.update();
}

// UpdateScrollBars reads the mode itself and hides the bars outside tree-list mode.
void ZkTreeList::Activated(ZkPicture& picture, bool active)
{
    Q_UNUSED(picture);
    Q_UNUSED(active);
    UpdateScrollBars();
}

ZkTreeList* TreeListOf(ZkPicture& picture)
{
    return dynamic_cast<ZkTreeList*>(picture.Renderer(ZkPicture::DisplayMode::TreeList));
}

const ZkTreeList* TreeListOf(const ZkPicture& picture)
{
    return dynamic_cast<const ZkTreeList*>(picture.Renderer(ZkPicture::DisplayMode::TreeList));
}

ZkTreeList& EnsureTreeList(ZkPicture& picture)
{
    if (ZkTreeList* treeList = TreeListOf(picture))
        return *treeList;
    auto treeList = std::make_unique<ZkTreeList>(picture);
    ZkTreeList& result = *treeList;
    picture.InstallRenderer(ZkPicture::DisplayMode::TreeList, std::move(treeList));
    return result;
}

} // namespace zk
