// The file and export commands on a form: the filters of the file dialogs,
// where export_table and export_wnd write a grid's cells and control texts in
// the form's workbook, and how a picture is fitted into a cell range. (Their
// runs through zk_server are the step files of tests/demo/commands.)
#include "runtime/commands/file_form.h"
#include "runtime/workbook/xlsx_workbook.h"
#include "tests/runtime/query_fixture.h"

namespace zk::test {
namespace {

class ExportCommands : public QueryFormTest {
protected:
    void SetUp() override
    {
        QueryFormTest::SetUp();
        Sql(QStringLiteral("CREATE TABLE c_goods(uid_0 INTEGER PRIMARY KEY, code_0 TEXT, "
                           "name_0 TEXT, qty_1 TEXT);"
                           "INSERT INTO c_goods VALUES(11,'A1','螺丝','5');"
                           "INSERT INTO c_goods VALUES(12,'A2','螺母','007');"));
        Open(QStringLiteral(
            "<textbox id='1' pos='10,10,200,34' value='SO-001'/>"
            "<table id='20' pos='200,10,800,300'><PARA><col_info>"
            "<col id='1' title='编码' width='80'/><col id='2' title='名称' width='120'/>"
            "<col id='3' title='数量' width='60'/></col_info></PARA></table>"));
        ASSERT_TRUE(
            Run(QStringLiteral("<select_info_table><para_info table_id='20' select=\"SELECT "
                               "uid_0,code_0,name_0,qty_1 FROM c_goods ORDER BY uid_0\"/>"
                               "</select_info_table>")));
    }

    QString Cell(int row, int column) { return ExcelSession(*form)->CellText(row, column); }
};

TEST_F(ExportCommands, GridCellsAndControlTextsGoWhereTheCommandSays)
{
    // Nothing to write into before open_excel.
    EXPECT_FALSE(Run(QStringLiteral("<export_table table_id='20' values='2,1' target_ids='1'/>")));

    ASSERT_TRUE(Run(QStringLiteral("<open_excel/>")));
    ASSERT_NE(ExcelSession(*form), nullptr) << "no current file: a blank workbook";
    // Row 5, column C on: the grid's third column first, then its first.
    ASSERT_TRUE(Run(QStringLiteral("<export_table table_id='20' values='5,3' target_ids='3,1'/>")));
    EXPECT_EQ(Cell(5, 3), QStringLiteral("5"));
    EXPECT_EQ(Cell(5, 4), QStringLiteral("A1"));
    EXPECT_EQ(Cell(6, 3), QStringLiteral("007")) << "a text cell, leading zeros kept";
    EXPECT_EQ(Cell(6, 4), QStringLiteral("A2"));
    EXPECT_EQ(Cell(5, 5), QString());
    EXPECT_EQ(Cell(4, 3), QString());

    // Without values the first row goes into row 2, column A; without
    // target_ids nothing is written.
    ASSERT_TRUE(Run(QStringLiteral("<export_table table_id='20' target_ids='2'/>")));
    EXPECT_EQ(Cell(2, 1), QStringLiteral("螺丝"));
    EXPECT_EQ(Cell(3, 1), QStringLiteral("螺母"));
    ASSERT_TRUE(Run(QStringLiteral("<export_table table_id='20' values='10,1' target_ids=''/>")));
    EXPECT_EQ(Cell(10, 1), QString());

    ASSERT_TRUE(Run(QStringLiteral("<export_wnd><cell wnd='1' target='1,2'/></export_wnd>")));
    EXPECT_EQ(Cell(1, 2), QStringLiteral("SO-001"));
    EXPECT_FALSE(Run(QStringLiteral("<export_wnd><cell wnd='1' target='0,2'/></export_wnd>")))
        << "no row 0";
}

TEST_F(ExportCommands, FileDialogsShowTheFiltersTheCommandAsksFor)
{
    struct Case {
        const char* command;
        const char* filter;
    } cases[] = {
        {"<select_file target_ids='1' values=''/>",
         "All Files (*);;Excel2007 Files (*.xlsx);;Excel2003 Files (*.xls);;Txt Files (*.txt)"},
        {"<select_file target_ids='1' values='pic'/>",
         "All Files (*);;Pic Files (*.jpeg *.jpg *.png *.bmp)"},
        {"<select_file target_ids='1' values='xls'/>", "All Files (*)"},
        {"<upload><para_info select_table='c_file' is_new='1' max_size='1'/></upload>",
         "All Files (*);;PDF Files (*.pdf);;JPG Files (*.jpg);;PNG Files (*.png);;EXCEL Files "
         "(*.xlsx)"},
    };
    for (const Case& c : cases) {
        f->interaction.fileRequests.clear();
        EXPECT_FALSE(Run(QString::fromUtf8(c.command))) << "cancelled";
        ASSERT_EQ(f->interaction.fileRequests.size(), 1) << c.command;
        EXPECT_EQ(f->interaction.fileRequests[0].filter, QString::fromUtf8(c.filter));
        EXPECT_EQ(f->interaction.fileRequests[0].caption, QStringLiteral("打开文件"));
    }
    EXPECT_EQ(Text(1), QStringLiteral("SO-001")) << "a cancelled dialog leaves the box";
}

TEST(ExportPictureFit, KeepsTheProportionsCentredInTheRangeInsetByTwoPoints)
{
    struct Case {
        PointRect range;
        QSize picture;
        PointRect placed;
    } cases[] = {
        // A square in a wide range: the range's height less 2, centred across.
        {{0, 0, 200, 50}, {40, 40}, {77, 2, 48, 48}},
        // A wide picture in a tall range: the width less 2, centred down.
        {{10, 20, 50, 200}, {160, 100}, {12, 106, 48, 30}},
        // Fractions are cut to whole points.
        {{0.5, 0.5, 100.7, 30.3}, {30, 10}, {9, 2, 84, 28}},
    };
    for (const Case& c : cases) {
        const PointRect placed = FitPicture(c.range, c.picture);
        EXPECT_DOUBLE_EQ(placed.left, c.placed.left) << c.picture.width();
        EXPECT_DOUBLE_EQ(placed.top, c.placed.top) << c.picture.width();
        EXPECT_DOUBLE_EQ(placed.width, c.placed.width) << c.picture.width();
        EXPECT_DOUBLE_EQ(placed.height, c.placed.height) << c.picture.width();
    }
}

} // namespace
} // namespace zk::test
