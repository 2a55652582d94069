// The workbook the export commands fill: cells written into a template,
// range geometry, pictures, the parts that must survive, and the result
// read back by LibreOffice.
#include "runtime/workbook/cell_reference.h"
#include "runtime/workbook/xlsx_package.h"
#include "runtime/workbook/xlsx_workbook.h"
#include "tests/common/test_env.h"
#include "tests/runtime/workbook_support.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace zk {
namespace {

// Picture bytes for AddPicture, compared byte for byte with the media part they become.
const QByteArray kPng = QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAIAAAAmkwkpAAAAEEl"
                                               "EQVR4nGOQszkBRwzEcQDM4xIhBMI9HwAAAABJRU5ErkJggg==");

// Each test gets its own home folder and a freshly zipped copy of the order template in it; home
// is declared first, so it is built before templatePath is filled and outlives book.
class Workbook : public ::testing::Test {
protected:
    void SetUp() override
    {
        templatePath = test::OrderTemplate(home.path());
        ASSERT_FALSE(templatePath.isEmpty());
    }

    void OpenTemplate()
    {
        QString error;
        // These ASSERTs return only from this helper, not from the test that called it.
        ASSERT_TRUE(book.OpenTemplate(templatePath, error)) << error.toStdString();
        ASSERT_TRUE(book.SelectSheet(QStringLiteral("sheet1"), error)) << error.toStdString();
    }

    QString Save(const QString& name)
    {
        const QString path = home.file(name);
        QString error;
        // An EXPECT, so a failed save still returns the path and the reads that follow fail on
        // their own.
        EXPECT_TRUE(book.Save(path, error)) << error.toStdString();
        return path;
    }

    test::ScopedHome home;
    QString templatePath;
    XlsxWorkbook book;
};

TEST(CellReferences, ReadAndWritten)
{
    // Rows and columns count from 1. AB is 1*26+2 = 28 and XFD is 24*676+6*26+4 = 16384, the last
    // column, so XFE1 is one past it. A0, digits alone, trailing letters and empty text are
    // refused.
    struct Case {
        const char* text;
        bool ok;
        int row;
        int column;
    } cases[] = {{"A2", true, 2, 1},       {"c5", true, 5, 3},
                 {"$AB$12", true, 12, 28}, {"XFD1048576", true, 1048576, 16384},
                 {"XFE1", false, 0, 0},    {"A0", false, 0, 0},
                 {"12", false, 0, 0},      {"A1B", false, 0, 0},
                 {"", false, 0, 0}};
    for (const Case& c : cases) {
        int row = 0;
        int column = 0;
        EXPECT_EQ(ParseCellReference(QString::fromUtf8(c.text), row, column), c.ok) << c.text;
        if (c.ok) {
            // Row and column are compared only on success; what a failed parse leaves in them is
            // not checked.
            EXPECT_EQ(std::pair(row, column), std::pair(c.row, c.column)) << c.text;
        }
    }
    // The written form has no dollar signs.
    EXPECT_EQ(CellReference(12, 28), QStringLiteral("AB12"));
    EXPECT_EQ(ColumnLetters(16384), QStringLiteral("XFD"));
}

TEST_F(Workbook, RangesMeasureTheSheetsOwnColumnsAndRows)
{
    OpenTemplate();
    // A is 10.7109375 characters of a 7-pixel digit: 75 pixels, 56.25
    // points; B to D 110 pixels each; E has the default 64. Row 1 is 30
    // points high, the others 15.
    struct Case {
        const char* first;
        const char* last;
        PointRect range;
    } cases[] = {
        {"A2", "A2", {0, 30, 56.25, 15}},
        {"B4", "D8", {56.25, 60, 247.5, 75}},
        {"D8", "B4", {56.25, 60, 247.5, 75}},
        {"E1", "F1", {303.75, 0, 96, 30}},
    };
    // B4:D8 traced: left is column A's 56.25; top is row 1's 30 plus rows 2 and 3 at 15 each, 60;
    // width is 3 × 110 pixels × 0.75 = 247.5; height is rows 4 to 8, 5 × 15 = 75. Swapped corners
    // give the same rectangle. E1:F1 starts at 56.25 + 247.5 = 303.75 and is 2 × 64 × 0.75 = 96
    // wide.
    for (const Case& c : cases) {
        PointRect range;
        QString error;
        ASSERT_TRUE(book.RangeGeometry(QString::fromUtf8(c.first), QString::fromUtf8(c.last), range,
                                       error));
        EXPECT_DOUBLE_EQ(range.left, c.range.left) << c.first;
        EXPECT_DOUBLE_EQ(range.top, c.range.top) << c.first;
        EXPECT_DOUBLE_EQ(range.width, c.range.width) << c.first;
        EXPECT_DOUBLE_EQ(range.height, c.range.height) << c.first;
    }
    PointRect range;
    QString error;
    // "A" has no row number, so the reference does not parse.
    EXPECT_FALSE(book.RangeGeometry(QStringLiteral("A"), QStringLiteral("B2"), range, error));
}

TEST_F(Workbook, TextsGoIntoTextCellsAndTheTemplateSurvives)
{
    OpenTemplate();
    // Each value looks like something other than plain text (leading zeros, numbers, an escape
    // pattern, a control character, a line break, a formula) and must still come back as text.
    const QStringList lines[] = {
        {QStringLiteral("00123"), QStringLiteral("螺丝 M6"), QStringLiteral("5"),
         QStringLiteral("12.5")},
        {QStringLiteral("A-2"), QStringLiteral(" 垫片 "), QStringLiteral("1e3"),
         QStringLiteral("_x0041_")},
        {QStringLiteral("C\x01"), QStringLiteral("多行\n文本"), QStringLiteral(""),
         QStringLiteral("=1+1")},
    };
    // Rows 4 to 6, columns A to D.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            ASSERT_TRUE(book.SetCellText(4 + r, 1 + c, lines[r][c]));
    ASSERT_TRUE(book.SetCellText(2, 2, QStringLiteral("SO-2024-001")));
    // Row 0, and column 16385 one past XFD, are out of range.
    EXPECT_FALSE(book.SetCellText(0, 1, QStringLiteral("x")));
    EXPECT_FALSE(book.SetCellText(1, 16385, QStringLiteral("x")));
    EXPECT_EQ(book.CellText(5, 4), QStringLiteral("_x0041_"));
    EXPECT_EQ(book.CellText(6, 1), QStringLiteral("C\x01"));
    // A1 was not written: its text comes from the template's shared strings, so CellText reads
    // existing cells as well as new ones.
    EXPECT_EQ(book.CellText(1, 1), QStringLiteral("销售订单")) << "a shared text of the template";
    const QString saved = Save(QStringLiteral("filled.xlsx"));

    // What the file holds: no calculation chain any more, the other parts
    // as they were.
    xlsx::Package package;
    QString error;
    ASSERT_TRUE(package.Read(saved, error));
    // With the calculation chain gone and fullCalcOnLoad set, a reader recomputes every formula,
    // which is how column E below shows results over the new texts.
    EXPECT_FALSE(package.Has(QStringLiteral("xl/calcChain.xml")));
    EXPECT_FALSE(package.Bytes(QStringLiteral("[Content_Types].xml")).contains("calcChain"));
    EXPECT_TRUE(package.Bytes(QStringLiteral("xl/workbook.xml")).contains("fullCalcOnLoad=\"1\""));
    QFile sheet2(test::SourceDir() +
                 QStringLiteral("/runtime/fixtures/order_template/xl/worksheets/sheet2.xml"));
    ASSERT_TRUE(sheet2.open(QIODevice::ReadOnly));
    // The second sheet is not touched: it matches the fixture byte for byte.
    EXPECT_EQ(package.Bytes(QStringLiteral("xl/worksheets/sheet2.xml")), sheet2.readAll());
    const QByteArray sheet1 = package.Bytes(QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet1.contains("<mergeCell ref=\"A1:E1\"/>"));
    // A4 keeps the template's style attribute, and its text is stored inline rather than in the
    // shared strings.
    EXPECT_TRUE(sheet1.contains("<c r=\"A4\" s=\"3\" t=\"inlineStr\">"));
    EXPECT_TRUE(sheet1.contains("<dimension ref=\"A1:E9\"/>"));

    // Everything after this needs soffice; the checks above have already run when the test is
    // skipped.
    if (!test::HaveLibreOffice())
        GTEST_SKIP() << "LibreOffice is not installed";
    const auto sheets = test::SheetsAsCsv(saved, home.file(QStringLiteral("csv")));
    ASSERT_EQ(sheets.count(QStringLiteral("Sheet1")), 1u);
    const QStringList& rows = sheets.at(QStringLiteral("Sheet1"));
    // Entry n−1 is row n as long as no line is empty, so rows[3] is row 4.
    ASSERT_GE(rows.size(), 9);
    EXPECT_EQ(rows[0], QStringLiteral("销售订单,,,,"));
    EXPECT_EQ(rows[1], QStringLiteral("订单号,SO-2024-001,,,"));
    // Texts stay texts (no number, no formula); the template's formulas are
    // computed again over them.
    EXPECT_EQ(rows[3], QStringLiteral("00123,螺丝 M6,5,12.5,5/12.5"));
    EXPECT_EQ(rows[4], QStringLiteral("A-2, 垫片 ,1e3,_x0041_,1e3/_x0041_"));
    EXPECT_TRUE(rows[5].startsWith(QStringLiteral("C\x01,")));
    // The two-line cell is quoted in the CSV and split over two entries by SheetsAsCsv, so the
    // lines are joined before searching; this also puts row 9 at rows.last() rather than rows[8].
    EXPECT_TRUE(rows.join(u'\n').contains(QStringLiteral("\"多行\n文本\",,=1+1,")));
    EXPECT_EQ(rows.last(), QStringLiteral("行数,3,,,"));
    ASSERT_EQ(sheets.count(QStringLiteral("说明")), 1u);
    EXPECT_EQ(sheets.at(QStringLiteral("说明")).value(0),
              QStringLiteral("填写说明：本模板由系统导出时填写。"));
}

TEST_F(Workbook, PicturesJoinTheSheetsDrawing)
{
    OpenTemplate();
    QString error;
    book.SetCellText(2, 2, QStringLiteral("SO-2024-001"));
    book.SetCellText(4, 1, QStringLiteral("M6-01"));
    book.SetCellText(4, 2, QStringLiteral("螺丝"));
    // The rectangle is in points: 58.25 is column B's left 56.25 plus 2, and 62 is row 4's top 60
    // plus 2.
    ASSERT_TRUE(book.AddPicture(kPng, QStringLiteral("png"), PointRect{58.25, 62, 120, 60}, error))
        << error.toStdString();
    // webp is refused.
    EXPECT_FALSE(book.AddPicture(QByteArray("x"), QStringLiteral("webp"), PointRect{}, error));
    const QString saved = Save(QStringLiteral("picture.xlsx"));
    xlsx::Package package;
    ASSERT_TRUE(package.Read(saved, error));
    // The template already holds image1.png and one anchor, so the new picture becomes image2.png
    // and the second anchor.
    EXPECT_TRUE(package.Has(QStringLiteral("xl/media/image1.png")));
    EXPECT_EQ(package.Bytes(QStringLiteral("xl/media/image2.png")), kPng);
    const QByteArray drawing = package.Bytes(QStringLiteral("xl/drawings/drawing1.xml"));
    EXPECT_EQ(drawing.count("<xdr:twoCellAnchor"), 2);
    // From B4 (56.25 + 2 points in, 60 + 2 down) to D7 and a bit.
    EXPECT_TRUE(drawing.contains("<xdr:from><xdr:col>1</xdr:col><xdr:colOff>25400</xdr:colOff>"
                                 "<xdr:row>3</xdr:row><xdr:rowOff>25400</xdr:rowOff></xdr:from>"));
    // At 12700 EMU per point, x is 58.25 × 12700 = 739775 and y is 62 × 12700 = 787400; the
    // 2-point offsets in the anchor are 2 × 12700 = 25400.
    EXPECT_TRUE(drawing.contains("<a:off x=\"739775\" y=\"787400\"/>"));
    EXPECT_TRUE(package.Bytes(QStringLiteral("xl/drawings/_rels/drawing1.xml.rels"))
                    .contains("Target=\"../media/image2.png\""));

    // A sheet without a drawing gets one.
    XlsxWorkbook blank;
    // A new blank workbook has no drawing, so AddPicture must add the part, its relationship as
    // rId1, the drawing element at the end of the worksheet, and a content type.
    blank.NewBlank();
    ASSERT_TRUE(blank.SelectSheet(QStringLiteral("SHEET1"), error));
    ASSERT_TRUE(blank.AddPicture(kPng, QStringLiteral("png"), PointRect{0, 0, 30, 30}, error));
    const QString blankPath = home.file(QStringLiteral("blank.xlsx"));
    ASSERT_TRUE(blank.Save(blankPath, error));
    xlsx::Package blankPackage;
    ASSERT_TRUE(blankPackage.Read(blankPath, error));
    EXPECT_TRUE(blankPackage.Bytes(QStringLiteral("xl/worksheets/sheet1.xml"))
                    .contains("<drawing r:id=\"rId1\"/></worksheet>"));
    EXPECT_EQ(blankPackage.ContentType(QStringLiteral("xl/drawings/drawing1.xml")),
              QString::fromLatin1(xlsx::kDrawingContentType));

    if (!test::HaveLibreOffice())
        GTEST_SKIP() << "LibreOffice is not installed";
    // What the workbook looks like, for a person to see.
    const QString folder = test::BinDir() + QStringLiteral("/../tests/screenshots");
    // Only the success of writing the picture is checked; the files are for a person to look at.
    EXPECT_TRUE(test::PictureOfWorkbook(saved, folder + QStringLiteral("/workbook_picture")));

    // LibreOffice reads both pictures and writes them into a workbook of its own.
    const QStringList again = test::ConvertWithLibreOffice(saved, QStringLiteral("xlsx"),
                                                           home.file(QStringLiteral("again")));
    ASSERT_EQ(again.size(), 1);
    xlsx::Package rewritten;
    ASSERT_TRUE(rewritten.Read(again.first(), error)) << error.toStdString();
    int pictures = 0;
    // Image numbers 1 to 9 in any of these formats are accepted, so only the count of pictures is
    // compared.
    for (int n = 1; n < 10; ++n) {
        for (const char* suffix : {".png", ".jpeg", ".jpg"}) {
            if (rewritten.Has(QStringLiteral("xl/media/image%1").arg(n) + QLatin1String(suffix)))
                ++pictures;
        }
    }
    EXPECT_EQ(pictures, 2);
}

TEST_F(Workbook, BlankWorkbooksTemplatesAndRefusals)
{
    QString error;
    book.NewBlank();
    EXPECT_FALSE(book.SelectSheet(QStringLiteral("Sheet9"), error));
    // The message names the sheet that was asked for.
    EXPECT_EQ(error, QStringLiteral("工作簿中没有名为 Sheet9 的工作表"));
    ASSERT_TRUE(book.SelectSheet(QStringLiteral("sheet1"), error));
    // Row 3, column B. The expectation of value(2) with an empty first cell relies on the empty
    // rows above coming out as non-empty lines, since SheetsAsCsv drops empty ones.
    ASSERT_TRUE(book.SetCellText(3, 2, QStringLiteral("空白工作簿")));
    const QString blank = Save(QStringLiteral("blank.xlsx"));

    // A template (.xltx) gives a workbook.
    const QString folder = home.file(QStringLiteral("xltx"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString xltx = folder + QStringLiteral("/模板.xltx");
    {
        xlsx::Package package;
        ASSERT_TRUE(package.Read(templatePath, error));
        package.SetOverride(
            QStringLiteral("xl/workbook.xml"),
            QStringLiteral(
                "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml"));
        ASSERT_TRUE(package.Write(xltx, error));
    }
    XlsxWorkbook fromTemplate;
    ASSERT_TRUE(fromTemplate.OpenTemplate(xltx, error));
    // A workbook opened from a template saves as .xlsx.
    EXPECT_EQ(fromTemplate.Extension(), QStringLiteral("xlsx"));
    const QString made = home.file(QStringLiteral("made.xlsx"));
    ASSERT_TRUE(fromTemplate.Save(made, error));
    xlsx::Package check;
    ASSERT_TRUE(check.Read(made, error));
    EXPECT_EQ(check.ContentType(QStringLiteral("xl/workbook.xml")),
              QStringLiteral(
                  "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"));

    const QString garbage = home.file(QStringLiteral("garbage.xlsx"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a workbook");
    file.close();
    // A file that is not an archive is refused with a message, and so is a missing file.
    EXPECT_FALSE(XlsxWorkbook().OpenTemplate(garbage, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(XlsxWorkbook().OpenTemplate(home.file(QStringLiteral("missing.xlsx")), error));

    if (!test::HaveLibreOffice())
        GTEST_SKIP() << "LibreOffice is not installed";
    const auto sheets = test::SheetsAsCsv(blank, home.file(QStringLiteral("csv")));
    ASSERT_EQ(sheets.count(QStringLiteral("Sheet1")), 1u);
    EXPECT_EQ(sheets.at(QStringLiteral("Sheet1")).value(2), QStringLiteral(",空白工作簿"));
}

TEST_F(Workbook, OldBinaryTemplatesAreConvertedOnce)
{
    if (!test::HaveLibreOffice())
        GTEST_SKIP() << "LibreOffice is not installed";
    // The legacy .xls is made from the template by LibreOffice itself.
    const QStringList xls = test::ConvertWithLibreOffice(templatePath, QStringLiteral("xls"),
                                                         home.file(QStringLiteral("temp")));
    ASSERT_EQ(xls.size(), 1);
    QString converted;
    QString error;
    ASSERT_TRUE(ConvertLegacyWorkbook(xls.first(), converted, error)) << error.toStdString();
    XlsxWorkbook fromXls;
    ASSERT_TRUE(fromXls.OpenTemplate(converted, error)) << error.toStdString();
    ASSERT_TRUE(fromXls.SelectSheet(QStringLiteral("Sheet1"), error));
    EXPECT_EQ(fromXls.CellText(1, 1), QStringLiteral("销售订单"));

    // The same bytes again: the conversion made before is used.
    const QDateTime made = QFileInfo(converted).lastModified();
    QString second;
    ASSERT_TRUE(ConvertLegacyWorkbook(xls.first(), second, error));
    // The same input bytes return the same path and leave its modification time unchanged, so no
    // second conversion ran.
    EXPECT_EQ(second, converted);
    EXPECT_EQ(QFileInfo(second).lastModified(), made);

    // Without LibreOffice the message says what is missing.
    QFile::remove(converted);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    EXPECT_FALSE(ConvertLegacyWorkbook(xls.first(), second, error));
    // PATH is restored right after the call, before any check can fail.
    qputenv("PATH", path);
    EXPECT_TRUE(error.contains(QStringLiteral("LibreOffice"))) << error.toStdString();
}

} // namespace
} // namespace zk
