#pragma once

#include "forms/controls/drawn_text.h"
#include "forms/controls/tree_list_rows.h"
#include "forms/controls/zk_picture.h"
#include "forms/controls/zk_tree.h"

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QStringList>

#include <optional>
#include <vector>

class QScrollBar;

// The tree-list mode of the picture control: a grid whose column headers
// form a tree (from the definition's head_info items) and whose rows form a
// tree (loaded by show_table), with row numbers, connectors and expanders,
// text and day-timeline cells, expanding and collapsing, column and row
// dividers dragged with the mouse, right-click buttons and scroll bars.
//
// Every redraw shows the whole client area as a full drawing of the tree
// would, but only the rows that reach into the view are drawn: the row
// layout (tops, connectors, numbers) is kept between redraws and computed
// again when rows, heights, expansion or column widths change, so a list of
// ten thousand rows redraws as fast as one of a screenful.

namespace zk {

struct TreeListItem;

class ZkTreeList : public QObject, public ZkPictureRenderer, public TreeListRows {
    Q_OBJECT

public:
    // Layout constants: indent per level; length of the horizontal connector
    // (and the caption's offset); half width of the expander's click zone;
    // offset of the expander left of the connector.
    static constexpr int kIndent = 15;
    static constexpr int kConnectorLength = 19;
    static constexpr int kExpanderZone = 11;
    static constexpr int kExpanderOffset = 5;
    static constexpr int kExpanderSize = 11;

    explicit ZkTreeList(ZkPicture& picture);
    ~ZkTreeList() override;

    // The header from the definition's items below "root", and the kinds and
    // menu ids of its leaves (the columns), in depth-first order.
    void BuildTreeHeader(const TreeListItem& root);
    // Switches the control to tree-list mode, clears the selection and every
    // row; the header and the scroll offsets stay.
    void ClearTreeRows();
    // Adds rows of `perRow` values each (parent key, own key, caption, then
    // the cells); the i-th added row takes colours[i] as its colour text.
    // Nothing happens when perRow < 3 or fewer values than perRow are given.
    // Gives the number of colour texts of the wrong shape (drawn black).
    int AddTreeRows(const QStringList& values, int perRow, const QStringList& colours,
                    int rowHeight);

    // TreeListRows
    QString SelectedRowKey() const override;
    void SetLevelCaptions(int level, const QStringList& captions) override;

    // ZkPictureRenderer
    void Paint(ZkPicture& picture, QPainter& painter, const QSize& size) override;
    bool HandleEvent(ZkPicture& picture, QEvent* event) override;
    void Activated(ZkPicture& picture, bool active) override;

    // --- What the tests and the commands look at ----------------------------
    const ZkTree& HeaderRoot() const { return header_; }
    const ZkTree& BodyRoot() const { return body_; }
    ZkTree* FindRow(const QString& key) const { return keys_.value(key); }
    ZkTree* SelectedRow() const { return selected_; }
    void SelectRow(ZkTree* row);
    // Expands a collapsed row or collapses an expanded one. Rows below a
    // collapsed row stay hidden, however deep.
    void ToggleRow(ZkTree& row);
    const std::vector<int>& ColumnKinds() const { return columnKinds_; }
    const std::vector<int>& ColumnMenuIds() const { return columnMenuIds_; }
    std::vector<int> ColumnWidths() const;
    int HeaderHeight() const;
    int BodyHeight() const;
    int TotalWidth() const;
    QPoint ScrollOffset() const { return QPoint(hOffset_, vOffset_); }
    void SetScrollOffset(const QPoint& offset);
    // The area inside the scroll bars.
    QSize ClientSize() const;
    // A row's rectangle across all columns in control coordinates (as drawn
    // now); empty for a hidden row.
    QRect RowRect(const ZkTree& row) const;
    // The left edge of column k in control coordinates.
    int ColumnLeft(int column) const;
    // Draws every row instead of those in view (the tests compare both).
    void SetDrawEveryRow(bool every) { drawEveryRow_ = every; }
    QScrollBar* VerticalBar() const { return vBar_; }
    QScrollBar* HorizontalBar() const { return hBar_; }

    // Where the bar of a timeline cell goes: kind 1 (minutes from the left,
    // from the right, or start and end as S × 10000 + E) and kind 2 (hours,
    // centred) in a cell that stands for one day; nullopt when the value
    // draws no bar. `cell` is the whole cell; the bar takes its middle half.
    static std::optional<QRect> TimelineBar(int kind, const QString& value, const QRect& cell);

private:
    struct Drag {
        bool active = false;
        int origin = 0;     // the divider, in content coordinates
        int current = 0;    // where the line is drawn now, in control coordinates
        int lowerLimit = 0; // content coordinates
    };

    void RebuildOrder();
    // Computes the columns, the row layout and the scroll bars again, and
    // redraws.
    void Relayout();
    void ComputeLayout();
    void UpdateScrollBars();
    void ApplyOffsets();

    // Drawing
    void DrawRows(QPainter& painter, const QSize& client) const;
    void DrawRow(QPainter& painter, const ZkTree& row) const;
    void DrawVerticalConnector(QPainter& painter, const ZkTree& row) const;
    void DrawExpander(QPainter& painter, const ZkTree& row) const;
    void DrawCells(QPainter& painter, const ZkTree& row) const;
    void DrawHeader(QPainter& painter, const ZkTree& cell, int clientHeight) const;
    int WindowTop(const ZkTree& row) const;
    int WindowCentre(const ZkTree& row) const;

    // Mouse
    void MouseMoved(ZkPicture& picture, const QPoint& at);
    bool MousePressed(ZkPicture& picture, const QPoint& at);
    void MouseReleased(ZkPicture& picture, const QPoint& at);
    void DoubleClicked(ZkPicture& picture, const QPoint& at);
    void RightPressed(ZkPicture& picture, const QPoint& at);
    bool Wheel(QWheelEvent* event);
    void Resized();
    // The column whose right edge lies within 2 pixels of x, or -1.
    int ColumnEdgeAt(int x) const;
    // The row whose bottom edge lies within 2 pixels of y, or null.
    ZkTree* RowEdgeAt(const QPoint& at) const;
    // The row under y (top < y < bottom), or null.
    ZkTree* RowAt(int y) const;
    int ColumnAt(int x) const;
    void EndColumnDrag(int x);
    void EndRowDrag(int y);
    void PressMenuButton(ZkPicture& picture, int column) const;
    bool OverScrollBar(const QPoint& at) const;
    void ShowNonClientMessage(ZkPicture& picture) const;

    ZkPicture& picture_;
    ZkTree header_;
    ZkTree body_;
    QHash<QString, ZkTree*> keys_;
    std::vector<int> columnKinds_;
    std::vector<int> columnMenuIds_;
    std::vector<ZkTree*> leaves_;  // the header's leaves: the columns
    std::vector<ZkTree*> order_;   // every row, depth first
    std::vector<int> columnLefts_; // content coordinates, one more than columns
    int headerHeight_ = 0;
    int bodyHeight_ = 0;
    ZkTree* rowDragged_ = nullptr;
    ZkTree* selected_ = nullptr;
    int hOffset_ = 0;
    int vOffset_ = 0;
    Drag columnDrag_;
    Drag rowDrag_;
    int wheelRemainder_ = 0;
    bool drawEveryRow_ = false;
    mutable DrawnTextCache texts_;
    QScrollBar* vBar_ = nullptr;
    QScrollBar* hBar_ = nullptr;
};

// The tree list of a picture control, or null when it has none.
ZkTreeList* TreeListOf(ZkPicture& picture);
const ZkTreeList* TreeListOf(const ZkPicture& picture);
// The tree list of a picture control, installed (with an empty header) when
// it has none.
ZkTreeList& EnsureTreeList(ZkPicture& picture);

} // namespace zk
