// The tree-list mode of the picture control: header, rows, timelines,
// expanding and collapsing, the mouse, scrolling, and the drawing of only
// what is in view.
#include "forms/controls/control_font.h"
#include "forms/controls/zk_tree_list.h"
#include "forms/definition/control_definition.h"
#include "tests/common/test_env.h"

#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace zk {
namespace {

TreeListItem Item(const char* title, int width, int height, int type = 0, int menuId = 0,
                  QList<TreeListItem> children = {})
{
    TreeListItem item;
    item.title = QString::fromUtf8(title);
    item.width = width;
    item.height = height;
    item.type = type;
    item.menuId = menuId;
    item.children = std::move(children);
    return item;
}

// 序号 | 工序 | 6月1日 (timeline) | 6月2日 (timeline, hours) | 备注, the two
// days under one "日程" cell.
TreeListItem PlanHeader()
{
    TreeListItem root = Item("root", 0, 0);
    root.children = {
        Item("序号", 40, 40), Item("工序", 220, 40),
        Item("日程", 0, 20, 0, 7, {Item("6月1日", 288, 20, 1), Item("6月2日", 288, 20, 2, 9)}),
        Item("备注", 100, 40)};
    // The group cell's width is that of its days.
    root.children[2].width = 576;
    return root;
}

QStringList Row(const char* parent, const char* key, const char* caption, const char* day1,
                const char* day2, const char* note)
{
    return {QString::fromUtf8(parent), QString::fromUtf8(key),  QString::fromUtf8(caption),
            QString::fromUtf8(day1),   QString::fromUtf8(day2), QString::fromUtf8(note)};
}

class TreeList : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallFontSubstitutions();
        picture.resize(1200, 400);
        list = &EnsureTreeList(picture);
        list->BuildTreeHeader(PlanHeader());
    }

    // Plan: 订单A (装配 (零件1, 零件2), 喷漆), 订单B (包装).
    void LoadPlan(int rowHeight = 24)
    {
        list->ClearTreeRows();
        QStringList values;
        values << Row("", "A", "订单A", "0", "", "急") << Row("A", "A1", "装配", "4800480", "4", "")
               << Row("A1", "A11", "零件1", "480", "", "")
               << Row("A1", "A12", "零件2", "-360", "", "") << Row("A", "A2", "喷漆", "", "2.5", "")
               << Row("", "B", "订单B", "0", "0", "")
               << Row("B", "B1", "包装", "7200240", "", "次日");
        const QStringList colours{QStringLiteral("255,30,120,200"), QStringLiteral("255,200,80,0")};
        EXPECT_EQ(list->AddTreeRows(values, 6, colours, rowHeight), 0);
    }

    ZkTree& RowOf(const char* key) { return *list->FindRow(QString::fromUtf8(key)); }

    ZkPicture picture;
    ZkTreeList* list = nullptr;
};

TEST_F(TreeList, HeaderCellsArePlacedAndItsLeavesAreTheColumns)
{
    EXPECT_EQ(list->ColumnWidths(), (std::vector<int>{40, 220, 288, 288, 100}));
    EXPECT_EQ(list->ColumnKinds(), (std::vector<int>{0, 0, 1, 2, 0}));
    // Menu ids are inherited from the group where a day has none of its own.
    EXPECT_EQ(list->ColumnMenuIds(), (std::vector<int>{0, 0, 7, 9, 0}));
    const ZkTree& group = *list->HeaderRoot().children[2];
    EXPECT_EQ(QRect(group.left, group.top, group.width, group.height), QRect(260, 0, 576, 20));
    const ZkTree& day2 = *group.children[1];
    EXPECT_EQ(QRect(day2.left, day2.top, day2.width, day2.height), QRect(548, 20, 288, 20));
    EXPECT_EQ(list->HeaderHeight(), 40) << "the first branch: 序号";
    EXPECT_EQ(list->TotalWidth(), 936);

    list->SetLevelCaptions(
        2, {QStringLiteral("7月1日"), QStringLiteral("7月2日"), QStringLiteral("多余")});
    EXPECT_EQ(group.children[0]->title, QStringLiteral("7月1日"));
    EXPECT_EQ(group.children[1]->title, QStringLiteral("7月2日"));
    EXPECT_EQ(list->HeaderRoot().children[3]->title, QStringLiteral("备注"));
}

TEST_F(TreeList, RowsFindTheirParentsByKey)
{
    // Nothing is shown before the first load: the control is a picture.
    EXPECT_EQ(picture.Mode(), ZkPicture::DisplayMode::Picture);
    LoadPlan();
    EXPECT_EQ(picture.Mode(), ZkPicture::DisplayMode::TreeList);
    EXPECT_EQ(list->BodyRoot().children.size(), size_t(2));
    EXPECT_EQ(RowOf("A1").parent, &RowOf("A"));
    EXPECT_EQ(RowOf("A12").previous, &RowOf("A11"));
    EXPECT_EQ(RowOf("A1").items.size(), 3);
    EXPECT_EQ(RowOf("A").colourText, QStringLiteral("255,30,120,200"));
    EXPECT_EQ(RowOf("A1").colourText, QStringLiteral("255,200,80,0"));
    EXPECT_EQ(RowOf("A11").colour, 0x64FF0000u) << "no colour text: red at alpha 100";

    // A parent that was never loaded puts the row at the top; a later row
    // with the same key takes the key over; short lists add nothing.
    EXPECT_EQ(list->AddTreeRows(Row("Z", "C", "其他", "", "", ""), 6, {QStringLiteral("1,2")}, 24),
              1);
    EXPECT_EQ(RowOf("C").parent, &list->BodyRoot());
    list->AddTreeRows(Row("", "A", "新A", "", "", ""), 6, {}, 24);
    EXPECT_EQ(RowOf("A").title, QStringLiteral("新A"));
    list->AddTreeRows({QStringLiteral("x"), QStringLiteral("y")}, 2, {}, 24);
    list->AddTreeRows({QStringLiteral("x")}, 6, {}, 24);
    EXPECT_EQ(list->BodyRoot().children.size(), size_t(4));

    list->SelectRow(&RowOf("B1"));
    EXPECT_EQ(list->SelectedRowKey(), QStringLiteral("B1"));
    list->ClearTreeRows();
    EXPECT_EQ(list->SelectedRowKey(), QString());
    EXPECT_EQ(list->FindRow(QStringLiteral("B1")), nullptr);
    EXPECT_EQ(list->BodyHeight(), 0);
}

TEST_F(TreeList, CollapsedSubBranchesStayHiddenAndNumbersCountHiddenRows)
{
    LoadPlan();
    EXPECT_EQ(RowOf("B").number, 6);
    list->ToggleRow(RowOf("A1")); // collapse 装配
    EXPECT_EQ(RowOf("A11").height, 0);
    EXPECT_EQ(RowOf("A12").height, 0);
    list->ToggleRow(RowOf("A")); // collapse 订单A
    EXPECT_EQ(RowOf("A2").height, 0);
    EXPECT_EQ(list->BodyHeight(), 3 * 24) << "订单A, 订单B, 包装";
    list->ToggleRow(RowOf("A")); // expand 订单A again
    EXPECT_EQ(RowOf("A1").height, 24);
    EXPECT_EQ(RowOf("A2").height, 24);
    EXPECT_EQ(RowOf("A11").height, 0) << "装配 is still collapsed";
    EXPECT_EQ(RowOf("A12").height, 0);
    EXPECT_EQ(RowOf("B").number, 6) << "hidden rows keep their numbers";
    EXPECT_EQ(RowOf("B").top, 3 * 24);
    list->ToggleRow(RowOf("A1"));
    EXPECT_EQ(RowOf("A12").height, 24);
}

TEST(TreeListTimeline, BarsOfADay)
{
    const QRect day(100, 40, 1440, 24); // one pixel a minute
    struct Case {
        int kind;
        const char* value;
        std::optional<QRect> bar;
    } cases[] = {
        // S × 10000 + E: 6:00 to 12:00.
        {1, "3600720", QRect(460, 46, 360, 12)},
        {1, "720", QRect(100, 46, 720, 12)},
        {1, "-360", QRect(100 + 1079, 46, 361, 12)},
        {1, "0", std::nullopt},
        {1, "", QRect(100, 46, 1440, 12)},
        {1, "abc", QRect(100, 46, 1440, 12)},
        {1, "5000", QRect(100, 46, 1440, 12)},
        {1, "14400000", QRect(100 + 1441, 46, 1, 12)}, // no width left: one pixel
        {2, "6", QRect(100 + 540, 46, 360, 12)},       // six hours, centred
        {2, "", std::nullopt},
        {2, "0", std::nullopt},
        {2, "-1", QRect(100, 46, 1440, 12)},
        {0, "720", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZkTreeList::TimelineBar(c.kind, QString::fromUtf8(c.value), day), c.bar)
            << c.kind << " " << c.value;
}

TEST_F(TreeList, DrawsTheRowsCellsAndTimelineBars)
{
    LoadPlan();
    const QImage image = picture.Render();
    const QString folder = test::BinDir() + QStringLiteral("/../tests/screenshots");
    QDir().mkpath(folder);
    image.save(folder + QStringLiteral("/picture_tree_list.png"));

    // 装配 is row 2 (top 40 + 24 = 64, height 24); its 6月1日 value 4800480
    // leaves 480 minutes before and after in a cell of 288 pixels, one
    // minute being 289 / 1440 pixels: the bar runs from x = 260 + 96 to
    // 548 - 96, rows 64 + 6 to 64 + 18.
    const QRgb orange = QColor(200, 80, 0).rgb();
    EXPECT_EQ(image.pixel(260 + 96, 70), orange);
    EXPECT_EQ(image.pixel(260 + 96 + 95, 81), orange);
    EXPECT_NE(image.pixel(260 + 95, 70), orange);
    EXPECT_NE(image.pixel(260 + 96 + 96, 70), orange);
    // The number column is grey with the row number; the header over it too.
    EXPECT_EQ(image.pixel(5, 70), qRgb(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(image.pixel(300, 5), qRgb(0xF0, 0xF0, 0xF0));
}

TEST_F(TreeList, DrawingOnlyTheViewLooksLikeDrawingEverything)
{
    // A deep tree, long enough to scroll, with collapsed branches in it.
    list->ClearTreeRows();
    QStringList values;
    for (int i = 0; i < 40; ++i) {
        const QString top = QStringLiteral("T%1").arg(i);
        values << QString() << top << top << QStringLiteral("0") << QString() << QString();
        for (int j = 0; j < 5; ++j) {
            const QString child = top + QStringLiteral("_%1").arg(j);
            values << top << child << child << QStringLiteral("%1").arg(60 * j + 1)
                   << QStringLiteral("%1").arg(j) << QStringLiteral("备注%1").arg(j);
            values << child << child + QStringLiteral("x") << QStringLiteral("子项")
                   << QStringLiteral("3600720") << QString() << QString();
        }
    }
    list->AddTreeRows(values, 6, {}, 20);
    list->ToggleRow(RowOf("T3_2"));
    list->ToggleRow(RowOf("T5"));
    list->SelectRow(&RowOf("T7_1"));
    for (int offset : {0, 17, 333, 1000, 100000}) {
        list->SetScrollOffset(QPoint(offset % 300, offset));
        list->SetDrawEveryRow(false);
        const QImage view = picture.Render();
        list->SetDrawEveryRow(true);
        const QImage everything = picture.Render();
        EXPECT_EQ(view, everything) << "offset " << offset;
    }
}

TEST_F(TreeList, MouseSelectsTogglesAndDragsDividers)
{
    LoadPlan();
    picture.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picture));
    // A click on 订单B's row selects it; one on 订单A's expander collapses it.
    QTest::mouseClick(&picture, Qt::LeftButton, {}, QPoint(600, 40 + 5 * 24 + 12));
    EXPECT_EQ(list->SelectedRowKey(), QStringLiteral("B"));
    const int expanderX = RowOf("A").connectorX;
    QTest::mouseClick(&picture, Qt::LeftButton, {}, QPoint(expanderX, 40 + 12));
    EXPECT_FALSE(RowOf("A").expanded);
    EXPECT_EQ(RowOf("A1").height, 0);
    EXPECT_EQ(list->SelectedRowKey(), QStringLiteral("A"));
    // A double click on the row anywhere expands it again.
    QTest::mouseDClick(&picture, Qt::LeftButton, {}, QPoint(700, 40 + 12));
    EXPECT_TRUE(RowOf("A").expanded);

    // Dragging the divider right of 6月1日 (x = 548) 52 pixels to the right
    // widens the day and its group, and moves what stands right of it.
    QTest::mousePress(&picture, Qt::LeftButton, {}, QPoint(549, 30));
    QTest::mouseMove(&picture, QPoint(600, 30));
    QTest::mouseRelease(&picture, Qt::LeftButton, {}, QPoint(600, 30));
    EXPECT_EQ(list->ColumnWidths(), (std::vector<int>{40, 220, 340, 288, 100}));
    EXPECT_EQ(list->HeaderRoot().children[2]->width, 628);
    EXPECT_EQ(list->HeaderRoot().children[2]->children[1]->left, 600);
    // A column is never dragged narrower than nothing.
    QTest::mousePress(&picture, Qt::LeftButton, {}, QPoint(40, 30));
    QTest::mouseRelease(&picture, Qt::LeftButton, {}, QPoint(-20, 30));
    EXPECT_EQ(list->ColumnWidths()[0], 0);

    // Dragging the bottom of row 1 (y = 64) 10 pixels down makes it 34 high.
    QTest::mousePress(&picture, Qt::LeftButton, {}, QPoint(300, 64));
    QTest::mouseRelease(&picture, Qt::LeftButton, {}, QPoint(300, 74));
    EXPECT_EQ(RowOf("A").height, 34);
    EXPECT_EQ(RowOf("A1").top, 34);
}

TEST_F(TreeList, ScrollBarsWheelAndResize)
{
    list->ClearTreeRows();
    QStringList values;
    for (int i = 0; i < 100; ++i)
        values << QString() << QString::number(i) << QStringLiteral("行%1").arg(i) << QString()
               << QString() << QString();
    list->AddTreeRows(values, 6, {}, 20);
    picture.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picture));
    QScrollBar* bar = list->VerticalBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_FALSE(list->HorizontalBar()->isVisible());
    EXPECT_EQ(bar->pageStep(), 400);
    EXPECT_EQ(bar->maximum(), 40 + 2000 - 400);

    // One wheel notch towards the user scrolls down 30 pixels.
    QWheelEvent wheel(QPointF(100, 100), picture.mapToGlobal(QPointF(100, 100)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&picture, &wheel);
    EXPECT_EQ(list->ScrollOffset().y(), 30);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(list->ScrollOffset().y(), 31);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(list->ScrollOffset().y(), 31) << "page steps do nothing";
    // The first row in view is the one 31 pixels down.
    EXPECT_EQ(list->RowRect(RowOf("1")).top(), 40 - 31 + 20);

    picture.resize(1100, 380);
    QApplication::processEvents();
    EXPECT_EQ(list->ScrollOffset(), QPoint(0, 0));
    picture.resize(1200, 3000);
    QApplication::processEvents();
    EXPECT_FALSE(bar->isVisible());
}

} // namespace
} // namespace zk
