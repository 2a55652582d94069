#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

namespace zk {

// One node of the tree list: a header cell (from the definition's head_info
// items) or a row (loaded by show_table). It has no window of its own; the
// tree list that owns it draws it. Children are owned by their parent.
class ZkTree {
public:
    // A cell item of a row: the value of one column from the third on.
    struct Item {
        QString value;
    };

    ZkTree() = default;
    ZkTree(const ZkTree&) = delete;
    ZkTree& operator=(const ZkTree&) = delete;

    // Appends `child` as the last child: it gets its parent, its siblings and
    // its depth; a header cell also its place (below the parent, right of its
    // previous sibling).
    ZkTree& Append(std::unique_ptr<ZkTree> child);
    void RemoveChildren();
    bool HasChildren() const { return !children.empty(); }

    QList<Item> items;  // rows only
    QString key;        // rows: the row key
    int kind = 0;       // header cells: the drawing kind of their column
    QString title;      // header caption or row caption
    QString colourText; // rows: the ARGB colour text of the timeline bars
    quint32 colour = 0; // rows: colourText read (the default red when empty)
    int menuId = 0;     // header cells: the control a right click presses
    int depth = 0;
    ZkTree* parent = nullptr;
    ZkTree* previous = nullptr;
    ZkTree* next = nullptr;
    std::vector<std::unique_ptr<ZkTree>> children;

    // Header cells: the cell's place. Rows: the height in pixels while the
    // row is shown (0 while a collapsed ancestor hides it); savedHeight is the
    // row's own height, which showing it again restores.
    int height = 0;
    int savedHeight = 0;
    int width = 0;
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    // Rows, set by the layout: x of the tree connector and the row's vertical
    // centre, in content coordinates (before scrolling), and the row's number.
    int connectorX = 0;
    int centreY = 0;
    int number = 0;
    bool shown = true;
    bool expanded = true;
};

} // namespace zk
