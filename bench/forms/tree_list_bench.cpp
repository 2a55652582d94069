// A tree list of 10,000 rows (1,000 orders of 9 steps, ten columns) redrawn
// at 1440 × 900, against a QTreeView over a QStandardItemModel with the same
// rows, all expanded, rendered at the same size.
#include "bench/harness/bench_harness.h"
#include "forms/controls/control_font.h"
#include "forms/controls/zk_tree_list.h"
#include "forms/definition/control_definition.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>

#include <cstdio>

namespace {

// 1,000 orders with 9 steps each give 10,000 rows, the count the check below demands.
constexpr int kParents = 1000;
constexpr int kChildren = 9;
constexpr int kCells = 8;
constexpr QSize kSize(1440, 900);

// The root's children are the columns: 60 + 260 + 8 × 140 = 1440 pixels, the width of kSize.
zk::TreeListItem Header()
{
    zk::TreeListItem root;
    root.title = QStringLiteral("root");
    auto add = [&root](const QString& title, int width) {
        zk::TreeListItem item;
        item.title = title;
        item.width = width;
        item.height = 30;
        root.children.append(item);
    };
    add(QStringLiteral("序号"), 60);
    add(QStringLiteral("工序"), 260);
    for (int k = 0; k < kCells; ++k)
        add(QStringLiteral("第%1列").arg(k + 1), 140);
    return root;
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is used unless the caller chose one, so the benchmark runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zk::InstallFontSubstitutions();

    // values holds the tree list's rows flat, 3 + kCells = 11 strings each: a first field that is
    // empty for an order and the order's key for its steps, the row's own key, the title, then the
    // cells.
    QStringList values;
    QStandardItemModel model;
    QStringList headers{QStringLiteral("工序")};
    for (int k = 0; k < kCells; ++k)
        headers << QStringLiteral("第%1列").arg(k + 1);
    model.setHorizontalHeaderLabels(headers);
    for (int p = 0; p < kParents; ++p) {
        const QString key = QStringLiteral("O%1").arg(p);
        // The model row holds only the title and the cells, 9 columns, without the key fields.
        QList<QStandardItem*> parentRow{new QStandardItem(QStringLiteral("订单%1").arg(p))};
        values << QString() << key << QStringLiteral("订单%1").arg(p);
        for (int k = 0; k < kCells; ++k) {
            values << QStringLiteral("%1-%2").arg(p).arg(k);
            parentRow << new QStandardItem(values.last());
        }
        for (int c = 0; c < kChildren; ++c) {
            QList<QStandardItem*> childRow{new QStandardItem(QStringLiteral("工序%1").arg(c))};
            values << key << key + QStringLiteral("_%1").arg(c) << QStringLiteral("工序%1").arg(c);
            for (int k = 0; k < kCells; ++k) {
                values << QStringLiteral("%1.%2-%3").arg(p).arg(c).arg(k);
                childRow << new QStandardItem(values.last());
            }
            parentRow.first()->appendRow(childRow);
        }
        model.appendRow(parentRow);
    }

    zk::ZkPicture picture;
    picture.resize(kSize);
    zk::ZkTreeList& list = zk::EnsureTreeList(picture);
    list.BuildTreeHeader(Header());
    list.ClearTreeRows();
    // 24 is the row height; the row-count check divides BodyHeight by it.
    list.AddTreeRows(values, 3 + kCells, {}, 24);

    QTreeView view;
    view.setModel(&model);
    view.resize(kSize);
    // 320 = 60 + 260 matches the tree list's first two columns, and the rest are 140 each, so both
    // sides draw the same widths.
    view.header()->resizeSection(0, 320);
    for (int k = 1; k <= kCells; ++k)
        view.header()->resizeSection(k, 140);
    view.expandAll();

    const int rows = list.BodyHeight() / 24;
    if (rows != kParents * (kChildren + 1)) {
        std::fprintf(stderr, "bench_treelist: %d rows instead of %d\n", rows,
                     kParents * (kChildren + 1));
        return 1;
    }
    // Both shown, each redrawn in the middle of the list, as after scrolling
    // there: the paint event into the window's backing store.
    picture.show();
    view.show();
    QCoreApplication::processEvents();
    // 120,000 pixels at 24 per row is row 5,000 of 10,000, the middle of the list; the view
    // scrolls to half of its maximum.
    list.SetScrollOffset(QPoint(0, 120000));
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    QCoreApplication::processEvents();
    // repaint paints at once rather than queueing an update, so each call times one full paint.
    auto drawTreeList = [&] { picture.repaint(); };
    auto drawTreeView = [&] { view.viewport()->repaint(); };
    // ZK_BENCH_ONLY=treelist or qtreeview runs one side ZK_BENCH_LOOPS times
    // (200), for a profiler.
    const QByteArray only = qgetenv("ZK_BENCH_ONLY");
    if (!only.isEmpty()) {
        const int loops = qEnvironmentVariableIntValue("ZK_BENCH_LOOPS") > 0
                              ? qEnvironmentVariableIntValue("ZK_BENCH_LOOPS")
                              : 200;
        for (int i = 0; i < loops; ++i)
            only == "treelist" ? drawTreeList() : drawTreeView();
        return 0;
    }
    // 61 paired paints; a ratio above 1 means the tree list paints more slowly than the QTreeView.
    zk::bench::Report("treelist_vs_qtreeview",
                      zk::bench::PairedRatio(drawTreeList, drawTreeView, 61), "<=1");
    return 0;
}
