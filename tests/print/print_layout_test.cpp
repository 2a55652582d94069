// The placement of print layouts: the page context, the pagination walk,
// the bands, every ordinary kind, table_print and table_label, over a form
// stand-in whose controls and grids are plain values.

#include "data/xml/xml_document.h"
#include "forms/definition/definition_context.h"
#include "print/layout/print_document.h"
#include "print/layout/print_source.h"
#include "tests/print/pdf_tools.h"

#include <QDir>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace zk {
namespace {

// A PrintSource whose answers come from its public fields, so each test sets only what its layout
// reads; an id it was not given reads as an empty text, an unchecked box, a null picture or a grid
// of 0 rows.
class FakeSource : public PrintSource {
public:
    QHash<int, QString> texts;
    QHash<int, QList<QStringList>> grids;
    QHash<int, QImage> pictures;
    QList<int> checked;
    DefinitionMessages messages;
    QStringList shown;

    FakeSource()
    {
        // Layout messages are collected in `shown` instead of being displayed, so a test can
        // assert the exact reports, as the broken-rectangle test does.
        messages.show = [this](const QString& text) { shown.append(text); };
    }
    QString ControlText(int id) const override { return texts.value(id); }
    // Only ids listed in `checked` count as checked; the OrdinaryKinds test relies on id 6 being
    // absent from it.
    bool IsCheckedBox(int id) const override { return checked.contains(id); }
    QImage Picture(int id) const override { return pictures.value(id); }
    int GridRowCount(int id) const override { return int(grids.value(id).size()); }
    QString GridCell(int id, int row, int column) const override
    {
        // Each value() falls back to an empty result when out of range, so an unknown row, or a
        // column past a row's last cell, prints as an empty string.
        return grids.value(id).value(row).value(column);
    }
    const DefinitionMessages& Messages() const override { return messages; }
};

// A page 2100 × 2970 (A4) at one pixel per 0.1 mm.
const PrintDevice kA4{1, 1, 2100, 2970};

// Each test gets a fresh FakeSource and XML document; Place reloads `xml` on every call, so one
// test can place several layouts against the same source values.
class PrintLayoutTest : public ::testing::Test {
protected:
    PrintDocument Place(const QString& para, PrintCorrection correction = {},
                        const PrintDevice& device = kA4)
    {
        // EXPECT rather than ASSERT because a fatal gtest assertion needs a function returning
        // void; a layout that fails to load is reported as a failure.
        EXPECT_TRUE(xml.LoadXml(para)) << para.toStdString();
        return PlacePrintLayout(*xml.GetRoot(), source, device, correction);
    }

    // The rectangles of the page's items of that kind, in order.
    static QList<QRect> Rects(const PrintDocument& document, int page, PrintOpKind kind)
    {
        QList<QRect> rects;
        // PageOps keeps the order in which the items were placed, so tests compare whole lists
        // position by position.
        for (const PrintOp& op : document.PageOps(page))
            if (op.kind == kind)
                rects.append(op.rect);
        return rects;
    }
    // The page drawn on an A4 picture at one pixel per 0.1 mm.
    static QImage Drawn(const PrintDocument& document, int page)
    {
        QImage picture(2100, 2970, QImage::Format_RGB32);
        // 10000 dots per metre is 10 per millimetre, one pixel per 0.1 mm as in kA4, so layout
        // coordinates are pixel coordinates and tests can probe pixels at layout positions.
        picture.setDotsPerMeterX(10000);
        picture.setDotsPerMeterY(10000);
        // The white fill means any pixel with gray below 128 is ink the page drew.
        picture.fill(Qt::white);
        QPainter painter(&picture);
        document.DrawPage(painter, page);
        return picture;
    }
    // Every op with text counts, whatever its kind, so code and QR ops carrying text appear here
    // too.
    static QStringList Texts(const PrintDocument& document, int page)
    {
        QStringList texts;
        for (const PrintOp& op : document.PageOps(page))
            if (!op.text.isEmpty())
                texts.append(op.text);
        return texts;
    }

    CXmlDocument xml;
    FakeSource source;
};

TEST_F(PrintLayoutTest, PositionsFromTheMarginsCorrectionsAndCursor)
{
    // pos reads as left, top, right, bottom: 10,20,500,80 becomes a 490 × 60 item at 107 + 10 =
    // 117 across and 245 + 20 = 265 down; the second item starts at 265 + 60 = 325.
    const PrintDocument document =
        Place(QStringLiteral("<print_para left='100' top='50' head_height='200'>"
                             "<t pos='10,20,500,80' value_ahead='甲'/>"
                             "<t pos='0,0,300,40' value_ahead='乙'/></print_para>"),
              PrintCorrection{7, -5});
    // x0 = 107, y0 = 45, body top = 245; the first item from the body top,
    // the second below the first one's bottom.
    EXPECT_EQ(Rects(document, 1, PrintOpKind::Text),
              (QList<QRect>{QRect(117, 265, 490, 60), QRect(107, 325, 300, 40)}));
}

TEST_F(PrintLayoutTest, AlignUsesTheSpareWidth)
{
    // Items with is_head='1' stack below one another from y 0. Default align keeps x 100 and width
    // 400; align 2 shifts by half the spare (to 200), align 3 by the whole spare (to 300), align 4
    // keeps the left and widens by it (400 + 200 = 600).
    const PrintDocument document = Place(QStringLiteral(
        "<print_para head_width='1900'>"
        "<t pos='100,0,500,50' value_ahead='0' is_head='1'/>"
        "<t pos='100,0,500,50' value_ahead='2' align='2' is_head='1'/>"
        "<t pos='100,0,500,50' value_ahead='3' align='3' is_head='1'/>"
        "<t pos='100,0,500,50' value_ahead='4' align='4' is_head='1'/></print_para>"));
    // Paper 2100 wide, layout 1900: spare 200.
    EXPECT_EQ(Rects(document, 1, PrintOpKind::Text),
              (QList<QRect>{QRect(100, 0, 400, 50), QRect(200, 50, 400, 50),
                            QRect(300, 100, 400, 50), QRect(100, 150, 600, 50)}));
}

TEST_F(PrintLayoutTest, IsPrintIdSkipsOnlyATextThatReadsZero)
{
    // Only the texts "0" and "否" hide their items; an empty text, "1", and id 9, which the source
    // does not know and so reads as empty, all let theirs print.
    source.texts = {{5, QString()},
                    {6, QStringLiteral("0")},
                    {7, QStringLiteral("1")},
                    {8, QStringLiteral("否")}};
    const PrintDocument document = Place(
        QStringLiteral("<print_para><t pos='0,0,100,10' value_ahead='empty' is_print_id='5'/>"
                       "<t pos='0,0,100,10' value_ahead='zero' is_print_id='6'/>"
                       "<t pos='0,0,100,10' value_ahead='one' is_print_id='7'/>"
                       "<t pos='0,0,100,10' value_ahead='word' is_print_id='8'/>"
                       "<t pos='0,0,100,10' value_ahead='missing' is_print_id='9'/></print_para>"));
    EXPECT_EQ(Texts(document, 1), (QStringList{"empty", "one", "missing"}));
}

TEST_F(PrintLayoutTest, BodyItemsMoveWholeToTheNextPageAndBandsStayOnEvery)
{
    // Body top 300, foot top 2970 - 300 = 2670: two items of 1000 fit a page.
    QString items;
    for (int i = 1; i <= 5; ++i)
        items += QStringLiteral("<t pos='0,0,100,1000' value_ahead='body%1'/>").arg(i);
    // Band items stack within their band: the foot item sits at the foot top 2670 and ends at
    // 2720, so the -2 item with top 100 lands at 2820; body3 and body4 restart at the body top,
    // 300 and 1300.
    const PrintDocument document =
        Place(QStringLiteral("<print_para head_height='300' foot_height='300'>"
                             "<t pos='0,10,500,60' value_ahead='head' is_head='1'/>") +
              items +
              QStringLiteral("<t pos='0,0,500,50' value_ahead='foot' is_head='-1'/>"
                             "<t pos='0,100,500,150' value_ahead='continued' is_head='-2'/>"
                             "</print_para>"));
    ASSERT_EQ(document.PageCount(), 3);
    EXPECT_EQ(Texts(document, 1), (QStringList{"head", "body1", "body2", "foot", "continued"}));
    EXPECT_EQ(Texts(document, 2), (QStringList{"head", "body3", "body4", "foot", "continued"}));
    // The -2 band stands on every page but the last.
    EXPECT_EQ(Texts(document, 3), (QStringList{"head", "body5", "foot"}));
    EXPECT_EQ(
        Rects(document, 2, PrintOpKind::Text),
        (QList<QRect>{QRect(0, 10, 500, 50), QRect(0, 300, 100, 1000), QRect(0, 1300, 100, 1000),
                      QRect(0, 2670, 500, 50), QRect(0, 2820, 500, 50)}));
}

TEST_F(PrintLayoutTest, PagesStopAtAThousandAndATallItemMakesNoEmptyPages)
{
    QString items;
    // Each 2000-tall item fills a page's body alone, so 1200 items would need 1200 pages; the
    // count stops at kMaxPrintPages instead.
    for (int i = 0; i < 1200; ++i)
        items += QStringLiteral("<t pos='0,0,100,2000' value_ahead='x'/>");
    EXPECT_EQ(
        Place(QStringLiteral("<print_para>") + items + QStringLiteral("</print_para>")).PageCount(),
        kMaxPrintPages);
    // Taller than the body: it stays on the page it starts, overflowing it.
    const PrintDocument tall = Place(
        QStringLiteral("<print_para><t pos='0,0,100,5000' value_ahead='tall'/></print_para>"));
    EXPECT_EQ(tall.PageCount(), 1);
}

TEST_F(PrintLayoutTest, OrdinaryKinds)
{
    // "12.5" prints as the cents "1250" after the ¥ prefix, with split_size 50 kept in format;
    // control 2's text is rounded to two decimals with thousands separators.
    source.texts = {{1, QStringLiteral("12.5")},       {2, QStringLiteral("1234567.891")},
                    {3, QStringLiteral("SO20261106")}, {4, QStringLiteral("4790")},
                    {5, QStringLiteral("已审核")},     {6, QStringLiteral("A8")}};
    source.checked = {5};
    source.pictures = {{7, QImage(10, 10, QImage::Format_RGB32)}};
    // Eleven items give nine ops: box 6 is unchecked so its checked item yields nothing, and
    // picture 8 gets a null image from the source and yields nothing, so ops[8] is picture 7.
    const PrintDocument document = Place(QStringLiteral(
        "<print_para>"
        "<t pos='0,0,1000,60' wnd='1' wnd_type='CNY' split_size='50' value_ahead='¥'/>"
        "<t pos='0,0,1000,60' wnd='2' wnd_type='thousandth'/>"
        "<t pos='0,0,1000,60' wnd='5' wnd_type='checked' value='√'/>"
        "<t pos='0,0,1000,60' wnd='6' wnd_type='checked' value='√'/>"
        "<t pos='0,0,1000,60' wnd='6' wnd_type='split' split_size='40'/>"
        "<t pos='0,0,1000,60' wnd='4' wnd_type='daxie' value_ahead='合计：'/>"
        "<t pos='0,0,1000,60' wnd_type='line' value='3'/>"
        "<t pos='0,0,300,300' wnd='3' wnd_type='qr'/>"
        "<t pos='0,0,600,200' wnd='3' wnd_type='128b'/>"
        "<t pos='0,0,100,100' wnd='7' wnd_type='pic'/>"
        "<t pos='0,0,100,100' wnd='8' wnd_type='pic'/>"
        "</print_para>"));
    const std::vector<PrintOp> ops = document.PageOps(1);
    ASSERT_EQ(ops.size(), 9u);
    EXPECT_EQ(ops[0].kind, PrintOpKind::CharCells);
    EXPECT_EQ(ops[0].text, QStringLiteral("¥1250"));
    EXPECT_EQ(ops[0].format, 50);
    EXPECT_EQ(ops[1].text, QStringLiteral("1,234,567.89"));
    EXPECT_EQ(ops[2].text, QStringLiteral("√")); // only the checked box
    EXPECT_EQ(ops[3].kind, PrintOpKind::CharCells);
    EXPECT_EQ(ops[3].text, QStringLiteral("A8"));
    EXPECT_EQ(ops[4].text, QStringLiteral("合计：肆仟柒佰玖拾元整"));
    EXPECT_EQ(ops[5].kind, PrintOpKind::Line);
    EXPECT_EQ(ops[5].format, 3);
    EXPECT_EQ(ops[6].kind, PrintOpKind::Qr);
    EXPECT_EQ(ops[7].kind, PrintOpKind::Code128);
    EXPECT_EQ(ops[7].codeKind, QStringLiteral("128b"));
    EXPECT_EQ(ops[8].kind, PrintOpKind::Picture); // control 8 shows no picture
}

TEST_F(PrintLayoutTest, CnyDrawsEachDigitInACellEndingAtTheRightEdge)
{
    source.texts = {{1, QStringLiteral("12.5")}};
    const PrintDocument document = Place(QStringLiteral(
        "<print_para font_default='10'>"
        "<t pos='300,100,1000,200' wnd='1' wnd_type='CNY' split_size='50'/></print_para>"));
    // The item spans 300 to 1000 across, yet the digits are packed against its right edge; with no
    // value_ahead the text is just "1250".
    const QImage page = Drawn(document, 1);
    // "1250": four cells of 50 from 800 to 1000; each has ink, nothing else has.
    auto inkIn = [&](int left, int right) {
        // Counts dark pixels over the item's rows 100 to 199 between two x positions.
        int ink = 0;
        for (int x = left; x < right; ++x)
            for (int y = 100; y < 200; ++y)
                ink += qGray(page.pixel(x, y)) < 128;
        return ink;
    };
    for (int cell = 0; cell < 4; ++cell)
        EXPECT_GT(inkIn(800 + 50 * cell, 850 + 50 * cell), 0) << cell;
    // The 500 pixels between the item's left 300 and the first cell at 800 must stay blank, as
    // must everything right of the item.
    EXPECT_EQ(inkIn(0, 800), 0);
    EXPECT_EQ(inkIn(1000, 2100), 0);
}

TEST_F(PrintLayoutTest, PictureIsAndedWithThePage)
{
    // A picture black on its left half, white on its right, over a text.
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter(&picture).fillRect(0, 0, 100, 100, Qt::black);
    source.pictures = {{7, picture}};
    source.texts = {{1, QStringLiteral("ＭＭＭＭＭＭＭＭＭＭ")}};
    // The picture's top is measured from the text's bottom 400, so -300 and 0 give it 100 to 400,
    // exactly over the text; its 200 × 100 pixels stretch to 1800 × 300, black over 100–1000 and
    // white over 1000–1900.
    const QString layout =
        QStringLiteral("<print_para><t pos='100,100,1900,400' wnd='1' font='60'/>"
                       "<t pos='100,-300,1900,0' wnd='7' wnd_type='pic'/></print_para>");
    // On a raster device, and on PDF as a printer receives it.
    QTemporaryDir folder;
    const QString pdf = QDir(folder.path()).filePath(QStringLiteral("pic.pdf"));
    {
        QPdfWriter writer(pdf);
        // 254 dots per inch is 10 per millimetre, so with A4 and zero margins the writer matches
        // kA4 and the PDF page can be compared with the raster one at the same pixel positions.
        writer.setResolution(254);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        const PrintDocument document = Place(layout, {}, PrintDevice::Of(writer));
        // The block ends the painter before the writer, so the PDF is finished before RasterPage
        // reads it back.
        QPainter painter(&writer);
        document.DrawPage(painter, 1);
    }
    QImage fromPdf(test::RasterPage(pdf, 1, folder.path(), 254));
    const QImage raster = Drawn(Place(layout), 1);
    const QList<QImage> pages = {raster, fromPdf};
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QImage& page = pages[i];
        SCOPED_TRACE(i == 0 ? "raster" : "pdf");
        ASSERT_FALSE(page.isNull());
        int darkLeft = 0, darkRight = 0, cells = 0;
        // Sampling every fourth pixel inside 120–380 and 120–980 keeps clear of the item edges; x
        // + 900 samples the same spots under the white half.
        for (int y = 120; y < 380; y += 4)
            for (int x = 120; x < 980; x += 4) {
                ++cells;
                darkLeft += qGray(page.pixel(x, y)) < 128;
                darkRight += qGray(page.pixel(x + 900, y)) < 128;
            }
        EXPECT_EQ(darkLeft, cells);       // under the black half: black
        // Under white the page's own text must leave some dark pixels, over one in twenty, but not
        // all of them.
        EXPECT_GT(darkRight, cells / 20); // the text shows through the white half
        EXPECT_LT(darkRight, cells);
    }
}

TEST_F(PrintLayoutTest, BrokenRectangleIsReportedAndPlacedAtZero)
{
    const PrintDocument document = Place(QStringLiteral(
        "<print_para left='20' top='30'><t pos='10,20,30' value_ahead='x'/></print_para>"));
    EXPECT_EQ(source.shown, QStringList{QStringLiteral("矩形数据格式错误")});
    // pos has three numbers, not four; the broken item lands on the margins 20, 30 with no size.
    EXPECT_EQ(Rects(document, 1, PrintOpKind::Text), QList<QRect>{QRect(20, 30, 0, 0)});
}

TEST_F(PrintLayoutTest, TableWidthsFromListAndControlScaledToThePaper)
{
    // Control 9's text is the width list named by wnd_type='9'; control 3 supplies the number for
    // width -3 in the second table.
    source.texts = {{9, QStringLiteral("100,300")}, {3, QStringLiteral("150")}};
    source.grids = {{20, {{"a", "b", "c", "d"}}}};
    const PrintDocument document = Place(
        QStringLiteral("<print_para head_width='1900'>"
                       "<table_print pos='100,0,1900,0' value='20' wnd_type='9' row_height='80'>"
                       "<col_info_print width='200'/><col_info_print width='-1'/>"
                       "<col_info_print width='-2' col_id='4'/></table_print>"
                       "<table_print pos='100,0,1900,0' value='20' row_height='80'>"
                       "<col_info_print width='-3'/></table_print></print_para>"));
    // First table: the listed 100 and 300 fill 2100 - 1900 + 1800 - 200 = 1800.
    const QList<QRect> frames = Rects(document, 1, PrintOpKind::Frame);
    ASSERT_EQ(frames.size(), 4);
    // The fixed 200 stays; the list's 100 and 300 share the 1800 in proportion, 1800 × 100 / 400 =
    // 450 and 1800 × 300 / 400 = 1350, so the last column ends at 2100, the paper's edge.
    EXPECT_EQ(frames[0], QRect(100, 0, 200, 80));
    EXPECT_EQ(frames[1], QRect(300, 0, 450, 80));
    EXPECT_EQ(frames[2], QRect(750, 0, 1350, 80));
    // Second table, below the first: no list, so width -3 is control 3's number.
    EXPECT_EQ(frames[3], QRect(100, 80, 150, 80));
    // Columns without col_id read the grid column of their position; col_id='4' makes the third
    // column read "d", the fourth cell.
    EXPECT_EQ(Texts(document, 1), (QStringList{"a", "b", "d", "a"}));
}

TEST_F(PrintLayoutTest, TableRowsBreakPagesWithTheHeaderAgainAndGrowWithTheirText)
{
    QList<QStringList> rows;
    // Only row 2's second cell is long, so only row 2 has to grow.
    for (int i = 1; i <= 60; ++i)
        rows.append({QString::number(i), i == 2 ? QString(60, u'长') : QStringLiteral("短")});
    source.grids = {{20, rows}};
    const PrintDocument document = Place(QStringLiteral(
        "<print_para head_height='200' foot_height='270' font_default='10'>"
        "<table_print pos='0,100,1000,0' value='20' row_height='100' auto_height='1'>"
        "<head_info_print width='200' title='序号'/><head_info_print width='800' title='名称'/>"
        "<col_info_print width='200'/><col_info_print width='800' align='2064'/>"
        "</table_print></print_para>"));
    // Body top 200, foot top 2700. Page 1: header at 300, then rows; row 2 wraps.
    const QList<QRect> frames = Rects(document, 1, PrintOpKind::Frame);
    // The header sits at the body top 200 plus the table's top 100; row 1 follows at 400 with the
    // row height 100.
    EXPECT_EQ(frames[0], QRect(0, 300, 200, 100)); // header
    EXPECT_EQ(frames[2], QRect(0, 400, 200, 100)); // row 1
    EXPECT_EQ(frames[4].top(), 500);               // row 2
    // The wrapped row grows by whole row heights, at least two of them.
    EXPECT_GE(frames[4].height(), 200);
    EXPECT_EQ(frames[4].height() % 100, 0);
    // Page 1 leaves 2700 - 400 = 2300 for rows and later pages about 2400, too little for 60 rows,
    // so at least three pages.
    ASSERT_GE(document.PageCount(), 3);
    for (int page = 2; page <= document.PageCount(); ++page) {
        const QStringList texts = Texts(document, page);
        ASSERT_GE(texts.size(), 2) << page;
        EXPECT_EQ(texts.mid(0, 2), (QStringList{"序号", "名称"})) << page;
        // On later pages the header starts at the body top 200; the table's top offset of 100
        // applies on its first page only.
        EXPECT_EQ(Rects(document, page, PrintOpKind::Frame).first().top(), 200) << page;
        // bottom() + 1 because QRect's bottom is inclusive; no frame may cross the foot top 2700.
        for (const QRect& frame : Rects(document, page, PrintOpKind::Frame))
            EXPECT_LE(frame.bottom() + 1, 2700) << page;
    }
    // Every row printed once, in order.
    QStringList numbers;
    // Only first-column cells are 200 wide, so this collects the row numbers; the header's "序号" is
    // excluded by its text.
    for (int page = 1; page <= document.PageCount(); ++page)
        for (const PrintOp& op : document.PageOps(page))
            if (op.kind == PrintOpKind::Text && op.rect.width() == 200 && op.text != u"序号")
                numbers.append(op.text);
    EXPECT_EQ(numbers.size(), 60);
    EXPECT_EQ(numbers.first(), QStringLiteral("1"));
    EXPECT_EQ(numbers.last(), QStringLiteral("60"));
}

TEST_F(PrintLayoutTest, LabelSheetRowsAndPages)
{
    // arg(i, 3, 10, '0') pads the numbers to three digits, M001 to M020.
    QList<QStringList> rows;
    for (int i = 1; i <= 20; ++i)
        rows.append({QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0'))});
    source.grids = {{20, rows}};
    const PrintDocument document =
        Place(QStringLiteral("<print_para left='50' top='100'>"
                             "<table_label pos='10,20,2000,0' value='20'>"
                             "<col_info_label x_count='3' x_width='650' y_height='400'>"
                             "<f pos='0,0,600,100' type='text' value='编码' col_id='1'/>"
                             "<f pos='0,100,600,300' type='128b' col_id='1'/>"
                             "<f pos='0,300,100,400' type='qr' value='固定'/>"
                             "</col_info_label></table_label></print_para>"));
    // Rows of three labels from y0 + 20 = 120: the seven rows of the 20 labels
    // end at 2920, above the foot top 3070.
    ASSERT_EQ(document.PageCount(), 1);
    const QList<QRect> texts = Rects(document, 1, PrintOpKind::Text);
    ASSERT_EQ(texts.size(), 20);
    // Label columns step by x_width 650 from x 60, rows by y_height 400 from 120: label 2 at 710,
    // label 4 opens the second row at 520.
    EXPECT_EQ(texts[0], QRect(60, 120, 600, 100));
    EXPECT_EQ(texts[1], QRect(710, 120, 600, 100));
    EXPECT_EQ(texts[3], QRect(60, 520, 600, 100));
    // The text field's value goes before the cell's text.
    EXPECT_EQ(Texts(document, 1).first(), QStringLiteral("编码M001"));
    EXPECT_EQ(Rects(document, 1, PrintOpKind::Code128).size(), 20);
    // A field without a column prints its fixed value.
    const std::vector<PrintOp> ops = document.PageOps(1);
    EXPECT_EQ(std::count_if(ops.begin(), ops.end(),
                            [](const PrintOp& op) {
                                return op.kind == PrintOpKind::Qr && op.text == u"固定";
                            }),
              20);

    // Taller labels: rows that would pass the foot top start a new page.
    const PrintDocument tall = Place(
        QStringLiteral("<print_para><table_label pos='0,0,2000,0' value='20'>"
                       "<col_info_label x_count='2' y_height='1000' x_width='1000'>"
                       "<f pos='0,0,900,900' type='wnd' col_id='1'/></col_info_label></table_label>"
                       "</print_para>"));
    // Rows at 0 and 1000 fit, but a third at 2000 would end at 3000, past the foot top 2970, so 20
    // labels at four a page need 5 pages.
    EXPECT_EQ(tall.PageCount(), 5); // two rows of two labels a page
    // A wnd field prints the cell text alone; page 2 starts with the fifth label, its rows again
    // from the top 0.
    EXPECT_EQ(Texts(tall, 2), (QStringList{"M005", "M006", "M007", "M008"}));
    EXPECT_EQ(Rects(tall, 2, PrintOpKind::Text).first().top(), 0);
}

TEST_F(PrintLayoutTest, PageNumberIsDrawnShiftedByTheSpareWidth)
{
    QString items;
    for (int i = 0; i < 3; ++i)
        items += QStringLiteral("<t pos='0,0,100,2000' value_ahead='x'/>");
    // Each 2000-tall item fills a page, giving three pages, so the number is checked on a middle
    // page.
    const PrintDocument document = Place(QStringLiteral("<print_para head_width='1900' "
                                                        "page_info_pos='1400,2800,1800,2900' "
                                                        "font_default='12'>") +
                                         items + QStringLiteral("</print_para>"));
    ASSERT_EQ(document.PageCount(), 3);
    const QImage page = Drawn(document, 2);
    // Right-aligned in 1600 … 2000 (shifted by 200), at the right end.
    int inkLeft = 2100, inkRight = -1;
    // inkLeft and inkRight start outside the scan range, so if nothing is drawn inkRight stays -1
    // and the check against 1950 fails.
    for (int y = 2800; y < 2900; ++y)
        for (int x = 1500; x < 2100; ++x)
            if (qGray(page.pixel(x, y)) < 128) {
                inkLeft = qMin(inkLeft, x);
                inkRight = qMax(inkRight, x);
            }
    // Ink starting after 1600 and ending within 50 of 2000 shows right alignment inside the box
    // shifted by the spare 200.
    EXPECT_GT(inkLeft, 1600);
    EXPECT_LE(inkRight, 2000);
    EXPECT_GT(inkRight, 1950);
}

} // namespace
} // namespace zk
