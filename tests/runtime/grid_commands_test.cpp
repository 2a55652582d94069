// The grid and control commands on a form of the fixture: row editing and
// the row states the save reads, colours, column arithmetic, paging, the
// controls, trees and grids as sources, and the converters.

#include "tests/runtime/query_fixture.h"

#include "forms/controls/zk_tree_ctrl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>

namespace zk::test {
namespace {

// Grid 20: number, code, amount (summed into 4), note; rows whose code is
// "停" are grey. Boxes 1–4, check box 7, buttons 8 and 9, tree 30.
const QString kBody = QStringLiteral(
    "<textbox id='1' pos='10,10,110,30'/><textbox id='2' pos='10,40,110,60'/>"
    "<textbox id='3' pos='10,70,110,90'/><textbox id='4' pos='10,100,110,120'/>"
    "<button id='7' style='3' value='选中' pos='10,190,110,210'/>"
    "<button id='8' value='甲' pos='10,220,110,250'><ACTION><CLICK>"
    "<query_to_wnds target_ids='1' values=\"SELECT '甲被点了'\"/></CLICK></ACTION></button>"
    "<button id='9' value='乙' pos='10,260,110,290'/>"
    "<table id='20' pos='200,10,800,300'><PARA>"
    "<table_info><para_info col='2' text='停' row_color_bg='200,200,200' "
    "row_color_text='1,2,3'/></table_info><col_info>"
    "<col id='1' title='序号' width='40'/><col id='2' title='编码' width='80'/>"
    "<col id='3' title='金额' width='60' sum='4'/><col id='4' title='备注' width='60'/>"
    "</col_info></PARA></table>"
    "<table id='21' pos='200,310,800,400'><PARA><col_info>"
    "<col id='1' title='序号' width='40'/><col id='2' title='名称' width='80'/>"
    "<col id='3' title='金额' width='60'/></col_info></PARA></table>"
    "<tree id='30' pos='200,410,400,600'/>");

// Each test runs on a form freshly opened from kBody, so grids 20 and 21, boxes 1 to 4, check box
// 7, buttons 8 and 9 and tree 30 all exist before any command runs.
class GridCommandsTest : public QueryFormTest {
protected:
    void SetUp() override
    {
        QueryFormTest::SetUp();
        // The base SetUp runs first, and Open then builds the form that Run, Grid, Text and
        // Control act on.
        Open(kBody);
    }

    // Loaded rows (state 0) with keys 11, 12, …: each text "code|amount|note".
    void Fill(const QStringList& rows)
    {
        CListCtrlEx* grid = Grid(20);
        grid->DeleteAllRows();
        for (const QString& text : rows) {
            // split keeps empty parts, so "A|1|" yields three cells and writes an empty note into
            // column 3.
            const QStringList cells = text.split(u'|');
            // The number text is taken before the insert, so the first row reads "1" and the third
            // "3"; column 0 holds these numbers and the cells start at column 1.
            const int row =
                grid->InsertRow(grid->RowCount(), QString::number(grid->RowCount() + 1));
            for (qsizetype c = 0; c < cells.size(); ++c)
                grid->SetCellText(row, int(c) + 1, cells[c]);
            // Keys follow the row index, so rows 0, 1 and 2 get 11, 12 and 13, which are the
            // values the deleted-list, selected-rows and picking checks expect.
            grid->SetRowKey(row, 11 + row);
            grid->SetRowState(row, kRowLoaded);
        }
    }

    // Reads one column of a grid top to bottom; grid 20 is the default so most checks name only
    // the column index.
    QStringList Column(int column, int gridId = 20) const
    {
        QStringList texts;
        for (int row = 0; row < Grid(gridId)->RowCount(); ++row)
            texts.append(Grid(gridId)->CellText(row, column));
        return texts;
    }
    // Lists the row states of grid 20 in row order, for comparison against the kRow constants.
    QList<int> States() const
    {
        QList<int> states;
        for (int row = 0; row < Grid(20)->RowCount(); ++row)
            states.append(Grid(20)->RowState(row));
        return states;
    }
};

TEST_F(GridCommandsTest, AddDeleteAndMoveRowsKeepStatesForTheSave)
{
    Fill({"A|1|", "B|2|", "C|3|"});
    CListCtrlEx* grid = Grid(20);
    // At the top even with a selection; numbered rows renumber those after it.
    grid->SelectRow(2);
    ASSERT_TRUE(Run(
        QStringLiteral("<addrow><para_info table_id='20' rownum='1' which_row='-1'/></addrow>")));
    EXPECT_EQ(Column(0), (QStringList{"1", "2", "3", "4"}));
    // Every row pushed down by the insert changes from loaded to moved, and only the inserted row
    // reads as new.
    EXPECT_EQ(States(), (QList<int>{kRowNew, kRowMoved, kRowMoved, kRowMoved}));
    // Before the selected row, unnumbered: the prompt.
    Fill({"A|1|", "B|2|"});
    grid->SelectRow(1);
    // Without rownum the new row's column 0 shows the prompt instead of a number, and B keeps its
    // "2".
    ASSERT_TRUE(Run(QStringLiteral("<addrow><para_info table_id='20' which_row='0'/></addrow>")));
    EXPECT_EQ(Column(0), (QStringList{"1", "请输入...", "2"}));
    // A table id that is not on the form makes the command fail.
    EXPECT_FALSE(Run(QStringLiteral("<addrow><para_info table_id='99'/></addrow>")));

    // Deleting: a saved row's uid goes to the deleted list and leaves the
    // loaded keys, a new one leaves no trace; totals follow.
    Fill({"A|1|", "B|2|", "C|3|"});
    // Matches the keys Fill gave A, B and C, so the delete below can be seen to remove one of
    // them.
    form->loaded_keys = QStringLiteral("11,12,13");
    ASSERT_TRUE(Run(
        QStringLiteral("<addrow><para_info table_id='20' rownum='1' which_row='1'/></addrow>")));
    // The assertions below show the added row sits at index 3 after C. Giving it amount 4 proves a
    // deleted new row leaves the total: the remaining 1 + 3 puts 4 in box 4.
    grid->SetCellText(3, 2, QStringLiteral("4"));
    // Clears any selection left by the earlier steps, so that only B at row 1 and the new row at
    // row 3 are deleted.
    grid->DeselectAllRows();
    grid->SelectRow(1);
    grid->SelectRow(3);
    ASSERT_TRUE(Run(QStringLiteral("<delrow><para_info table_id='20' rownum='1'/></delrow>")));
    // Only B's key 12 is listed, because the new row carries no saved key.
    EXPECT_EQ(form->deleted_rows, QStringLiteral("12"));
    EXPECT_EQ(form->loaded_keys, QStringLiteral("11,13"));
    EXPECT_EQ(Column(1), (QStringList{"A", "C"}));
    EXPECT_EQ(Column(0), (QStringList{"1", "2"}));
    EXPECT_EQ(Text(4), QStringLiteral("4"));

    // Moving: the number stays, the rest travels with uid and state; nothing
    // happens at the ends.
    Fill({"A|1|", "B|2|", "C|3|"});
    grid->SetRowState(2, kRowEdited);
    grid->SelectRow(2);
    ASSERT_TRUE(Run(QStringLiteral("<uprow table_id='20'/>")));
    EXPECT_EQ(Column(1), (QStringList{"A", "C", "B"}));
    EXPECT_EQ(Column(0), (QStringList{"1", "2", "3"}));
    // C's key 13 moved up with it to row 1.
    EXPECT_EQ(grid->RowKey(1), 13);
    // C keeps its edited state instead of becoming moved, while B, pushed down, turns moved and A
    // stays loaded.
    EXPECT_EQ(States(), (QList<int>{kRowLoaded, kRowEdited, kRowMoved}));
    EXPECT_EQ(grid->SelectedRows(), QList<int>{1});
    grid->DeselectAllRows();
    grid->SelectRow(0);
    // Moving the top row up still succeeds, but it changes nothing.
    ASSERT_TRUE(Run(QStringLiteral("<uprow table_id='20'/>")));
    grid->DeselectAllRows();
    grid->SelectRow(2);
    // Moving the last row down also succeeds and changes nothing, so the order stays A, C, B.
    ASSERT_TRUE(Run(QStringLiteral("<downrow table_id='20'/>")));
    EXPECT_EQ(Column(1), (QStringList{"A", "C", "B"}));

    ASSERT_TRUE(Run(QStringLiteral("<select_all table_id='20'/>")));
    EXPECT_EQ(grid->SelectedRows(), (QList<int>{0, 1, 2}));
    // values 1 makes every row read-only, and row 2 is checked here as a sample.
    ASSERT_TRUE(Run(QStringLiteral("<set_table_readonly table_id='20' values='1'/>")));
    EXPECT_TRUE(grid->IsRowReadOnly(2));
    // As with addrow, an unknown grid id is refused.
    EXPECT_FALSE(Run(QStringLiteral("<set_table_readonly table_id='98' values='1'/>")));
}

TEST_F(GridCommandsTest, RowsAndCellsAreColouredByTheirTexts)
{
    Fill({"停|1|", "A||x", "B|-5|"});
    CListCtrlEx* grid = Grid(20);
    // Applies the para_info rule from kBody. Row 0, whose code is 停, gets the grey background and
    // text colour 1,2,3 across the row, which is checked here at the note column.
    ASSERT_TRUE(Run(QStringLiteral("<set_row_color table_id='20'/>")));
    EXPECT_EQ(grid->CellBackground(0, 3), QColor(200, 200, 200));
    EXPECT_EQ(grid->CellTextColor(0, 3), QColor(1, 2, 3));
    EXPECT_NE(grid->CellBackground(1, 3), QColor(200, 200, 200));

    // Rules in order, later ones win: empty cells, non-empty cells, "-0" negatives.
    ASSERT_TRUE(Run(QStringLiteral(
        "<set_rows_colors><rows_colors table_id='20'>"
        "<r color_bg='1,1,1' text_col='3' empty='1'/><r color_bg='2,2,2' text_col='4' empty='2'/>"
        "<r color_bg='3,3,3' text_col='3' text='-0'/></rows_colors></set_rows_colors>")));
    // Row 1 has an empty amount, which matches the first rule, and a note "x", which matches the
    // second. The later rule wins, so the row is 2,2,2.
    EXPECT_EQ(grid->CellBackground(1, 0), QColor(2, 2, 2));
    // Row 2's amount -5 matches the "-0" rule, and that rule comes last, so the row is 3,3,3.
    EXPECT_EQ(grid->CellBackground(2, 0), QColor(3, 3, 3));

    // Cells tested one by one from column 2 on; a bad colour text says so and gives red.
    ASSERT_TRUE(Run(QStringLiteral(
        "<set_cell_color><para_info table_id='20' color_bg='9,9' text_col='-1' text='A' "
        "color_col='-2'/></set_cell_color>")));
    // Row 1's code cell holds A and gets the fallback red, because "9,9" is not a three-part
    // colour.
    EXPECT_EQ(grid->CellBackground(1, 1), QColor(255, 0, 0));
    EXPECT_EQ(BoxTexts(), QStringList{"RGB颜色格式错误(x,y,z)"});
    // A qualifying row's listed columns only.
    ASSERT_TRUE(Run(QStringLiteral(
        "<set_cell_color><para_info table_id='20' color_bg='7,7,7' text_col='3' text='-0' "
        "color_col='2,9'/></set_cell_color>")));
    // Row 2 qualifies through its amount -5. Only listed column 2, its code cell, is recoloured;
    // the 9 in the list names no column here.
    EXPECT_EQ(grid->CellBackground(2, 1), QColor(7, 7, 7));
    // The unlisted amount cell keeps the 3,3,3 it got from set_rows_colors.
    EXPECT_EQ(grid->CellBackground(2, 2), QColor(3, 3, 3));

    // Groups of equal codes: the repeats are emptied, the groups shaded in turn.
    Fill({"A|1|x", "A|2|y", "B|3|z"});
    ASSERT_TRUE(Run(QStringLiteral("<del_cell_text><para_info table_id='20' col='2' col_from='3' "
                                   "col_to='4'/></del_cell_text>")));
    EXPECT_EQ(Column(2), (QStringList{"1", "", "3"}));
    EXPECT_EQ(Column(3), (QStringList{"x", "", "z"}));
    // Rows 0 and 1 share code A and form the first group, shaded white; B starts the second group,
    // which takes the next shade.
    EXPECT_EQ(grid->CellBackground(1, 0), QColor(255, 255, 255));
    EXPECT_EQ(grid->CellBackground(2, 0), QColor(220, 230, 240));
}

TEST_F(GridCommandsTest, ColumnsAreFormattedTotalledLockedAndShown)
{
    struct Case {
        const char* columns;
        int mode;
        const char* note; // column 4 afterwards
    };
    // The note starts as 1234.500 in every case. Modes 1 and 2 give two decimals, and mode 2 adds
    // thousands separators. Modes 3 and 4 both give 1234.5. Mode 5, and targets 0 or 9, leave the
    // text as it was.
    const Case cases[] = {
        {"-1", 1, "1234.50"}, {"4", 2, "1,234.50"}, {"4", 3, "1234.5"},   {"4", 4, "1234.5"},
        {"0", 1, "1234.500"}, {"9", 1, "1234.500"}, {"4", 5, "1234.500"},
    };
    // Fill runs inside the loop, so each case formats a fresh 1234.500 rather than the previous
    // case's result.
    for (const Case& c : cases) {
        Fill({"A|1|1234.500", "B|2|"});
        ASSERT_TRUE(Run(QStringLiteral("<format_cols><para_info table_id='20' target_ids='%1' "
                                       "values='%2'/></format_cols>")
                            .arg(QString::fromLatin1(c.columns))
                            .arg(c.mode)));
        // Row 1's empty note must stay empty in every mode. The streamed case names the failing
        // columns and mode.
        EXPECT_EQ(Column(3), (QStringList{QString::fromLatin1(c.note), ""})) << c.columns << c.mode;
    }

    // Running balance: empty balances start from in − out; "," switches to grouped texts.
    Fill({"A|10|", "B|3|", "C|1|"});
    const QString sumCols = QStringLiteral(
        "<sum_cols><para_info table_id='20' col1='3' col2='1' col3='4'/></sum_cols>");
    ASSERT_TRUE(Run(sumCols));
    // The number column is the outflow: 10 − 1 = 9, then 9 + 3 − 2 = 10, then 10 + 1 − 3 = 8.
    EXPECT_EQ(Column(3), (QStringList{"9", "10", "8"}));
    Fill({"A|1,000|5", "B|2,002|"});
    ASSERT_TRUE(Run(sumCols));
    // Row 0's existing balance 5 is kept as the start and only reformatted. Row 1 is 5 + 2002 − 2
    // = 2005, shown with grouping because the amounts contain commas.
    EXPECT_EQ(Column(3), (QStringList{"5.00", "2,005.00"}));

    Fill({"A|.5|", "B|1,000|"});
    ASSERT_TRUE(Run(QStringLiteral("<sum_table_col target_ids='20'/>")));
    // 0.5 + 1000 = 1000.5 reaches box 4 with grouping and two decimals, while the amount cell ".5"
    // itself is rewritten as "0.5".
    EXPECT_EQ(Text(4), QStringLiteral("1,000.50"));
    EXPECT_EQ(Grid(20)->CellText(0, 2), QStringLiteral("0.5"));

    // Locked columns collapse and are kept out of show_cols; others come back.
    CListCtrlEx* grid = Grid(20);
    ASSERT_TRUE(Run(QStringLiteral("<lock_col><para_info table_id='20' target_ids='2;3' "
                                   "values='1,0' type=','/></lock_col>")));
    // Column id 2, the code at index 1, is locked by value 1, so it collapses and becomes
    // read-only; column id 3 with value 0 stays visible.
    EXPECT_EQ(grid->ColumnWidth(1), 0);
    EXPECT_TRUE(grid->IsColumnReadOnly(1));
    EXPECT_NE(grid->ColumnWidth(2), 0);
    EXPECT_FALSE(Run(QStringLiteral("<lock_col><para_info table_id='20' target_ids='2' "
                                    "values='1,1' type=','/></lock_col>")));
    EXPECT_EQ(BoxTexts(), QStringList{"参数和值数量不匹配!"});
    // Hides the note column by hand, so show_cols can be seen to restore it while leaving the
    // locked column at 0.
    grid->SetColumnWidth(3, 0);
    ASSERT_TRUE(Run(QStringLiteral("<show_cols table_id='20'/>")));
    EXPECT_EQ(grid->ColumnWidth(1), 0);
    // The note returns to its kBody width of 60.
    EXPECT_EQ(grid->ColumnWidth(3), 60);
}

TEST_F(GridCommandsTest, ControlsAreClickedShownCheckedAndCopied)
{
    ASSERT_TRUE(Run(QStringLiteral("<sendmessage target_ids='8' values='CLICK'/>")));
    EXPECT_EQ(Text(1), QStringLiteral("甲被点了"));
    SetText(1, QString());
    // A disabled button ignores the CLICK message, so its action does not fill box 1 again.
    Control(8)->setEnabled(false);
    ASSERT_TRUE(Run(QStringLiteral("<sendmessage target_ids='8' values='CLICK'/>")));
    EXPECT_TRUE(Text(1).isEmpty());

    // The query's single value sets check box 7, and get_btn_state then writes that state into box
    // 2.
    ASSERT_TRUE(Run(QStringLiteral("<set_btn_state target_ids='7' values=\"SELECT 1\"/>")));
    ASSERT_TRUE(Run(QStringLiteral("<get_btn_state target_ids='7' values='2'/>")));
    EXPECT_EQ(Text(2), QStringLiteral("1"));
    EXPECT_FALSE(Run(QStringLiteral("<set_btn_state target_ids='7' values=\"SELECT 1,0\"/>")));

    // Surplus targets take the last value; fewer targets than values is refused.
    ASSERT_TRUE(Run(QStringLiteral("<show target_ids='2;3;9' values=\"SELECT 1,0\"/>")));
    // With three targets and two values, box 2 takes 1 and is shown, while box 3 and button 9 both
    // take the last value, 0.
    EXPECT_TRUE(Control(2)->isVisible());
    EXPECT_FALSE(Control(3)->isVisible());
    EXPECT_FALSE(Control(9)->isVisible());
    // Clears earlier message boxes, so the check below sees only the mismatch message.
    ClearBoxes();
    EXPECT_FALSE(Run(QStringLiteral("<show target_ids='2' values=\"SELECT 1,0\"/>")));
    EXPECT_EQ(BoxTexts(), QStringList{"参数和值数量不匹配!"});

    SetText(2, QStringLiteral("甲"));
    SetText(3, QStringLiteral("乙"));
    ASSERT_TRUE(Run(QStringLiteral(
        "<copycontent values='{{p1}}{{\\t}}{{p2}}{{\\n}}完'><para_info><p value='2'/>"
        "<p value='3'/></para_info></copycontent>")));
    // p1 and p2 take the texts of boxes 2 and 3, and the {{\n}} placeholder is copied as a CR LF
    // pair.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("甲\t乙\r\n完"));
    // A placeholder that names a control missing from the form makes the copy fail.
    EXPECT_FALSE(Run(QStringLiteral(
        "<copycontent values='{{p1}}'><para_info><p value='77'/></para_info></copycontent>")));

    // The menu lists the controls (a disabled one greyed) and clicks the chosen one.
    Control(8)->setEnabled(true);
    Control(9)->setEnabled(false);
    // Answer 0 picks the first entry, button 8, whose CLICK action then fills box 1.
    f->interaction.menuAnswer = 0;
    ASSERT_TRUE(Run(
        QStringLiteral("<menu><m id='8' color='3'/><m id='0'/><m id='9' name='乙项'/></menu>")));
    ASSERT_EQ(f->interaction.menus.size(), 1);
    const MenuRequest& menu = f->interaction.menus.first();
    ASSERT_EQ(menu.items.size(), 3);
    EXPECT_EQ(menu.items[0].text, QStringLiteral("甲"));
    // The color attribute gives button 8's entry an icon, and its text comes from the button's
    // value.
    EXPECT_FALSE(menu.items[0].icon.isNull());
    EXPECT_TRUE(menu.items[1].separator);
    EXPECT_EQ(menu.items[2].text, QStringLiteral("乙项"));
    // Button 9 is disabled, so its entry, named by the name attribute, is greyed.
    EXPECT_FALSE(menu.items[2].enabled);
    // QTRY_COMPARE keeps processing events until box 1 shows the action's text, or until it times
    // out.
    QTRY_COMPARE(Text(1), QStringLiteral("甲被点了"));
}

TEST_F(GridCommandsTest, GridsAndTreesGiveTheirRowsAndItems)
{
    Fill({"A|1|", "B|2|", "C|3|"});
    Grid(20)->SelectRow(0);
    Grid(20)->SelectRow(2);
    ASSERT_TRUE(Run(
        QStringLiteral("<get_selected_rows><para_info table_id='20' target_id='1' target_id2='2'/>"
                       "</get_selected_rows>")));
    // Box 1 gets the keys of the selected rows 0 and 2, and box 2 gets how many rows are selected.
    EXPECT_EQ(Text(1), QStringLiteral("11,13"));
    EXPECT_EQ(Text(2), QStringLiteral("2"));

    auto* tree = qobject_cast<CZkTreeCtrl*>(Control(30));
    ASSERT_NE(tree, nullptr);
    tree->SetCheckBoxes(true);
    // The later checks bear out the strings as groups of parent, name and id. 总部 (id 1) holds 一部
    // (id 2) and 二部 (id 3), and ",2," leaves only id 2 checked.
    FillTree(*tree, {"0", "总部", "1", "1", "一部", "2", "1", "二部", "3"}, QStringLiteral(",2,"));
    ASSERT_TRUE(Run(QStringLiteral(
        "<get_ids_from_tree><para_info tree_id='30' target_id='3'/></get_ids_from_tree>")));
    EXPECT_EQ(Text(3), QStringLiteral("2"));
    ASSERT_TRUE(Run(QStringLiteral(
        "<set_checked_all><para_info target_id='30' check='1'/></set_checked_all>")));
    ASSERT_TRUE(Run(QStringLiteral(
        "<get_ids_from_tree><para_info tree_id='30' target_id='3'/></get_ids_from_tree>")));
    // After set_checked_all, every id is returned in tree order.
    EXPECT_EQ(Text(3), QStringLiteral("1,2,3"));
    // While the selection changes, the selected item is the one read.
    tree->setCurrentItem(tree->topLevelItem(0)->child(1));
    // With this event set, get_name_from_tree reads the current item, 二部, rather than the checked
    // ones.
    form->current_event = QStringLiteral("EN_CHANGE");
    ASSERT_TRUE(Run(QStringLiteral(
        "<get_name_from_tree><para_info tree_id='30' target_id='3'/></get_name_from_tree>")));
    EXPECT_EQ(Text(3), QStringLiteral("二部"));

    // Every source row's query result becomes a new line of grid 21.
    Sql(QStringLiteral("CREATE TABLE c_part(code_0 TEXT, name_0 TEXT, price_1 REAL);"
                       "INSERT INTO c_part VALUES('A','甲件',1.5),('A','甲垫',2),('C','丙件',3)"));
    // Source row A matches two parts, taken in price order; B matches none and adds no line; C
    // adds one. The para_out ids 1 to 3 place the three selected values in grid 21's columns at
    // indexes 0 to 2.
    ASSERT_TRUE(Run(QStringLiteral(
        "<select_into><para_info from_table_id='20' to_table_id='21' "
        "select=\"SELECT '{{row_num}}',name_0,price_1 FROM c_part WHERE code_0='{{c2}}' "
        "ORDER BY price_1\"><para_in/><para_out><p value='1'/><p value='2'/><p value='3'/>"
        "</para_out></para_info></select_into>")));
    EXPECT_EQ(Column(1, 21), (QStringList{"甲件", "甲垫", "丙件"}));
    // Grid 21's number column runs 1, 2, 3 over the three added lines.
    EXPECT_EQ(Column(0, 21), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Grid(21)->RowState(2), kRowNew);
}

// A picking form hands the chosen row's text (with its column offset) or uid
// to its opener's control when it closes; outside picking nothing is handed on.
TEST_F(GridCommandsTest, APickingFormHandsTheChosenRowToItsOpener)
{
    D_T1* opener = form;
    Open(kBody);
    D_T1* picker = form;
    ASSERT_NE(opener, picker);
    Fill({"A|1|", "B|2|"});
    // With no row selected, return_selected fails.
    EXPECT_FALSE(Run(QStringLiteral("<return_selected table_id='20' values='2'/>")));
    Grid(20)->SelectRow(1);
    ASSERT_TRUE(Run(QStringLiteral("<return_selected table_id='20' values='2'/>")));
    // With a selection but no opener, the command succeeds, but the form does not ask to close.
    EXPECT_FALSE(picker->close_requested);

    // Linking the picker to the opener with a target of "0:3" turns the return into picking, aimed
    // at the opener's control 3.
    picker->opener = opener;
    picker->picking_target = QStringLiteral("0:3");
    picker->column_offset = 1;
    ASSERT_TRUE(Run(QStringLiteral("<return_selected table_id='20' values='0'/>")));
    // values 0 hands on the uid of the selected row B, which is 12.
    EXPECT_EQ(picker->picked_value, QStringLiteral("12"));
    ASSERT_TRUE(Run(QStringLiteral("<return_selected table_id='20' values='2'/>")));
    // values 2 with column offset 1 hands on "2", B's text at index 2, and requests the close.
    EXPECT_TRUE(picker->close_requested);
    picker->HandleCloseRequest();
    // The text reaches the opener's control 3 only once the close is handled, and QTRY_COMPARE
    // waits for it.
    QTRY_COMPARE(ControlWindowText(opener->Control(3)), QStringLiteral("2"));
}

TEST_F(GridCommandsTest, ConvertersReadARowOrAControlAndSayWhatIsMissing)
{
    // The only row has amount 1234.56 and a URL-encoded note, for the daxie and UrlDecode checks
    // below.
    Fill({"A|1234.56|%E4%B8%AD"});
    SetText(2, QStringLiteral("100"));
    struct Case {
        const char* command;
        bool ok;
        const char* result; // text of box 1, or the error text
    };
    // Without a selected row, get_daxie on a grid column reports that a record must be chosen.
    // Omitting both sources, or omitting result_id, gives the other two messages. UrlEncode
    // encodes every character of "100".
    const Case cases[] = {
        {"<get_daxie><para_info num_id='2' result_id='1'/></get_daxie>", true, "壹佰元整"},
        {"<get_daxie><para_info table_id='20' col='3' result_id='1'/></get_daxie>", false,
         "请选择记录！"},
        {"<get_daxie><para_info result_id='1'/></get_daxie>", false,
         "请选择记录或者录入关联索引的指定控件编号num_id！"},
        {"<get_daxie><para_info num_id='2'/></get_daxie>", false, "请指定控件编号result_id！"},
        {"<UrlEncode><para_info num_id='2' result_id='1'/></UrlEncode>", true, "%31%30%30"},
        {"<md5 values='2' target_ids='1'/>", true, "f899139df5e1059396431415e770c6dd"},
        {"<md5 target_ids='1'/>", false, "请指定控件编号values"},
        {"<jiami_md5 values='2'/>", false, "请指定控件编号target_ids"},
    };
    for (const Case& c : cases) {
        // Box 1 and error_text are cleared before each case, so a value left by an earlier case
        // cannot satisfy the check.
        SetText(1, QString());
        form->error_text.clear();
        EXPECT_EQ(Run(QString::fromUtf8(c.command)), c.ok) << c.command;
        // A passing case is judged by box 1's text, and a failing one by the error text the form
        // recorded.
        EXPECT_EQ(c.ok ? Text(1) : form->error_text, QString::fromUtf8(c.result)) << c.command;
    }
    Grid(20)->SelectRow(0);
    ASSERT_TRUE(Run(
        QStringLiteral("<UrlDecode><para_info table_id='20' col='4' result_id='1'/></UrlDecode>")));
    EXPECT_EQ(Text(1), QStringLiteral("中"));
    ASSERT_TRUE(Run(
        QStringLiteral("<get_daxie><para_info table_id='20' col='3' result_id='1'/></get_daxie>")));
    // With row 0 selected, get_daxie reads 1234.56 from the amount column.
    EXPECT_EQ(Text(1), QStringLiteral("壹仟贰佰叁拾肆元伍角陆分"));

    // The stored form of a password, and the password "{{password}}" gives.
    ASSERT_TRUE(Run(QStringLiteral("<jiami_md5 values='2' target_ids='1'/>")));
    // jiami_md5 gives a 32-character text that differs from the plain md5 of "100" above.
    EXPECT_EQ(Text(1).size(), 32);
    EXPECT_NE(Text(1), QStringLiteral("f899139df5e1059396431415e770c6dd"));
    ASSERT_TRUE(Run(QStringLiteral("<save_pass values='2'/>")));
    // save_pass stores box 2's text as the password held in the fixture's state.
    EXPECT_EQ(State().password, QStringLiteral("100"));
}

} // namespace
} // namespace zk::test
