// insert_head, update_head, insert_detail and reset_detail on a form of the
// fixture: an order head in text boxes, its lines in a grid whose definition
// maps the columns; and the same save once through zk_server on PostgreSQL.

#include "tests/data/pg_test_env.h"
#include "tests/runtime/query_fixture.h"
#include "tests/server/server_process.h"

namespace zk::test {
namespace {

// Head: 1 uid, 2 code, 3 customer, 4 memo, 60 a text for the row conditions.
// Grid 20: row number (not saved), material code (looked up), quantity
// (required), note (may be empty), and column 5 shown only.
const QString kOrderBody = QStringLiteral(
    "<textbox id='1' pos='10,10,110,30' value='0'/><textbox id='2' pos='10,40,110,60'/>"
    "<textbox id='3' pos='10,70,110,90'/><textbox id='4' pos='10,100,110,120'/>"
    "<textbox id='60' pos='10,130,110,150'/>"
    "<table id='20' pos='200,10,800,300'><PARA>"
    "<table_info><para_info parent_field='order_uid_0' parent_field_ID='1' "
    "auto_index_field='uid_0'/></table_info><col_info>"
    "<col id='1' title='序号' width='40'/>"
    "<col id='2' title='物料' width='80' field_name='material_uid_0' "
    "parent_sql=\"SELECT uid_0 FROM c_mat WHERE code_0='{{self}}'\"/>"
    "<col id='3' title='数量' width='60' field_name='qty_1'/>"
    "<col id='4' title='备注' width='80' field_name='note_0' empty='1'/>"
    "<col id='5' title='名称' width='80' field_name='name_0' no_save='1'/>"
    "</col_info></PARA></table>");

const QString kInsertHead = QStringLiteral(
    "<insert_head><head_para_info uid_wnd_id='1' insert_sql='SELECT * FROM h_order WHERE 1=0' "
    "can_insert_sql=\"SELECT '单号已存在' FROM h_order WHERE code_0='{{p1}}'\" "
    "run_sql=\"UPDATE h_order SET memo_0=memo_0||'+' WHERE uid_0={{id?uid}}\">"
    "<f field='code_0' wnd='2' empty='1' desp='请填写单号'/>"
    "<f field='customer_0' wnd='3' empty='1'/><f field='memo_0' wnd='4' empty='0'/>"
    "</head_para_info></insert_head>");

const QString kUpdateHead = QStringLiteral(
    "<update_head><head_para_info uid_wnd_id='1' "
    "update_sql='SELECT * FROM h_order WHERE uid_0={{id?uid}}' "
    "can_update_sql=\"SELECT '已审核' FROM h_order WHERE uid_0={{id?uid}} AND memo_0='锁'\">"
    "<f field='code_0' wnd='2'/><f field='customer_0' wnd='3'/><f field='memo_0' wnd='4'/>"
    "</head_para_info></update_head>");

// The detail save; `extra` adds attributes to the detail element.
QString InsertDetail(const QString& extra = QString(), const QString& children = QString())
{
    return QStringLiteral(
               "<insert_detail><detail table_id='20' insert_sql='SELECT * FROM h_line WHERE 1=0' "
               "update_sql='SELECT * FROM h_line WHERE uid_0={{id?uid}}' "
               "delete_sql='DELETE FROM h_line WHERE uid_0 IN ({{deleted_uid_0}})' "
               "run_sql_update=\"UPDATE h_line SET edits_1=edits_1+1 WHERE uid_0={{id?uid}}\" "
               "%1>%2</detail></insert_detail>")
        .arg(extra, children);
}

class RecordSaveTest : public QueryFormTest {
protected:
    void SetUp() override
    {
        QueryFormTest::SetUp();
        Sql(QStringLiteral(
            "CREATE TABLE h_order(uid_0 INTEGER PRIMARY KEY AUTOINCREMENT, code_0 TEXT, "
            "customer_0 TEXT, memo_0 TEXT);"
            "CREATE TABLE h_line(uid_0 INTEGER PRIMARY KEY AUTOINCREMENT, order_uid_0 INTEGER, "
            "material_uid_0 INTEGER, qty_1 INTEGER, note_0 TEXT, edits_1 INTEGER DEFAULT 0);"
            "CREATE TABLE c_mat(uid_0 INTEGER PRIMARY KEY, code_0 TEXT);"
            "INSERT INTO c_mat VALUES(7,'M7'),(8,'M8'),(9,'O''K')"));
        Open(kOrderBody);
    }

    // A new line at the end: material code, quantity, note.
    void AddLine(const QString& code, const QString& qty, const QString& note = QString())
    {
        CListCtrlEx* grid = Grid(20);
        const int row = grid->InsertRow(grid->RowCount(), QString::number(grid->RowCount() + 1));
        grid->SetCellText(row, 1, code);
        grid->SetCellText(row, 2, qty);
        grid->SetCellText(row, 3, note);
        grid->SetRowState(row, kRowNew);
    }

    QString Lines()
    {
        return Values(
                   QStringLiteral("SELECT order_uid_0||':'||material_uid_0||':'||qty_1||':'||"
                                  "COALESCE(note_0,'')||':'||edits_1 FROM h_line ORDER BY uid_0"))
            .join(u' ');
    }
};

TEST_F(RecordSaveTest, HeadIsInsertedCheckedAndUpdated)
{
    // Required fields: the field's own text, else the general one naming the control.
    SetText(3, QStringLiteral("甲公司"));
    EXPECT_FALSE(Run(kInsertHead));
    EXPECT_EQ(form->error_text, QStringLiteral("请填写单号"));
    SetText(2, QStringLiteral("SO1"));
    SetText(3, QString());
    EXPECT_FALSE(Run(kInsertHead));
    EXPECT_EQ(form->error_text, QStringLiteral("请正确填写（或者选择）必填项[3]"));

    // A memo with empty='0' may stay empty; the follow-up statement sees the new uid.
    SetText(3, QStringLiteral("甲公司"));
    ASSERT_TRUE(Run(kInsertHead)) << form->error_text.toStdString();
    EXPECT_EQ(form->message_text, QStringLiteral("新增成功"));
    const QString uid = Text(1);
    EXPECT_EQ(
        Value(QStringLiteral("SELECT code_0||customer_0||memo_0 FROM h_order WHERE uid_0=") + uid),
        QStringLiteral("SO1甲公司+"));

    // The guard refuses a second order of the same code with its own value.
    EXPECT_FALSE(Run(kInsertHead));
    EXPECT_EQ(form->error_text, QStringLiteral("单号已存在"));

    SetText(4, QStringLiteral("加急"));
    ASSERT_TRUE(Run(kUpdateHead)) << form->error_text.toStdString();
    EXPECT_EQ(form->message_text, QStringLiteral("更新成功"));
    EXPECT_EQ(Value(QStringLiteral("SELECT memo_0 FROM h_order WHERE uid_0=") + uid),
              QStringLiteral("加急"));
    SetText(4, QStringLiteral("锁"));
    ASSERT_TRUE(Run(kUpdateHead));
    EXPECT_FALSE(Run(kUpdateHead));
    EXPECT_EQ(form->error_text, QStringLiteral("已审核"));

    // A uid control that does not exist: the record is written, the command fails.
    QString noUid = kInsertHead;
    noUid.replace(QStringLiteral("uid_wnd_id='1'"), QStringLiteral("uid_wnd_id='99'"));
    SetText(2, QStringLiteral("SO2"));
    EXPECT_FALSE(Run(noUid));
    EXPECT_EQ(form->error_text, QStringLiteral("无UID"));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM h_order WHERE code_0='SO2'")),
              QStringLiteral("1"));
}

TEST_F(RecordSaveTest, DetailRowsAreInsertedUpdatedMovedAndDeletedByState)
{
    SetText(1, QStringLiteral("5"));
    AddLine(QStringLiteral("M7"), QStringLiteral("2"), QStringLiteral("急"));
    AddLine(QStringLiteral("O'K"), QStringLiteral("3"));
    AddLine(QStringLiteral("M8"), QStringLiteral("4"));
    ASSERT_TRUE(Run(InsertDetail())) << form->error_text.toStdString();
    EXPECT_EQ(form->message_text, QStringLiteral("操作成功"));
    EXPECT_EQ(Lines(), QStringLiteral("5:7:2:急:0 5:9:3::0 5:8:4::0"));
    CListCtrlEx* grid = Grid(20);
    const QStringList keys = Values(QStringLiteral("SELECT uid_0 FROM h_line ORDER BY uid_0"));
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(QString::number(grid->RowKey(row)), keys[row]);
        EXPECT_EQ(grid->RowState(row), kRowLoaded);
    }

    // Unchanged rows write nothing.
    ASSERT_TRUE(Run(InsertDetail()));
    EXPECT_TRUE(form->message_text.isEmpty());

    // An edited row is updated with its follow-up; a moved row is updated
    // without run_sql_update, or left alone with not_save_rownum.
    grid->SetCellText(0, 2, QStringLiteral("20"));
    grid->SetRowState(0, kRowEdited);
    grid->SetCellText(1, 2, QStringLiteral("30"));
    grid->SetRowState(1, kRowMoved);
    ASSERT_TRUE(Run(InsertDetail()));
    EXPECT_EQ(Lines(), QStringLiteral("5:7:20:急:1 5:9:30::0 5:8:4::0"));
    grid->SetCellText(1, 2, QStringLiteral("31"));
    grid->SetRowState(1, kRowMoved);
    ASSERT_TRUE(Run(InsertDetail(QStringLiteral("not_save_rownum='1'"))));
    EXPECT_EQ(Lines(), QStringLiteral("5:7:20:急:1 5:9:30::0 5:8:4::0"));
    EXPECT_EQ(grid->RowState(1), kRowLoaded);

    // The deleted-row list: deleted by the statement, emptied once the run committed
    // (here the list is cleared by hand, as the form window does after a commit).
    form->deleted_rows = keys[0] + u',' + keys[2];
    grid->DeleteRow(2);
    grid->DeleteRow(0);
    ASSERT_TRUE(Run(InsertDetail()));
    EXPECT_EQ(form->message_text, QStringLiteral("操作成功"));
    EXPECT_EQ(Lines(), QStringLiteral("5:9:30::0"));

    // An empty grid has nothing to save and says so, without failing.
    grid->DeleteAllRows();
    form->deleted_rows.clear();
    EXPECT_TRUE(Run(InsertDetail()));
    EXPECT_EQ(form->error_text, QStringLiteral("表格无需要保存新数据"));
}

TEST_F(RecordSaveTest, BadRowsAreNamedAndSelected)
{
    struct Case {
        const char* code;
        const char* qty;
        const char* error;
    };
    const Case cases[] = {
        {"M7", "", "表格第2行,第3列（数量）内容不能为空"},
        {"X1", "1", "表格第2行,第2列（物料）,X1对应基础数据异常"},
    };
    for (const Case& c : cases) {
        Grid(20)->DeleteAllRows();
        AddLine(QStringLiteral("M7"), QStringLiteral("1"));
        AddLine(QString::fromUtf8(c.code), QString::fromUtf8(c.qty));
        EXPECT_FALSE(Run(InsertDetail()));
        EXPECT_EQ(form->error_text, QString::fromUtf8(c.error));
        EXPECT_EQ(Grid(20)->SelectedRows(), QList<int>{1});
        // The good row before it is written and marked saved; the bad one stays new.
        EXPECT_EQ(Grid(20)->RowState(0), kRowLoaded);
        EXPECT_EQ(Grid(20)->RowState(1), kRowNew);
    }
    // A grid the command names that is not there is a failure, not a save.
    EXPECT_FALSE(Run(QStringLiteral("<insert_detail><detail table_id='21'/></insert_detail>")));
    EXPECT_EQ(form->error_text, QStringLiteral("表格21不存在"));
}

TEST_F(RecordSaveTest, RowConditionsTakeCellsEscapedAndControlsAsTheyStand)
{
    AddLine(QStringLiteral("O'K"), QStringLiteral("1"));
    SetText(60, QStringLiteral("a''b"));
    // The guard reports what it was given: the conditions and the row's own cells.
    EXPECT_FALSE(Run(
        InsertDetail(QStringLiteral("can_insert_sql=\"SELECT '{{p1}}/{{p2}}/{{p3}}/{{id?2}}'\""),
                     QStringLiteral("<para_info_where><p value='2' where='c={{self}}'/>"
                                    "<p value='60' where='w={{self}}'/><p value='4' where='x'/>"
                                    "</para_info_where>"))));
    // Inside the guard's quotes the escaped cell reads back as it was typed, the
    // control's text (taken as it stands) reads as SQL; an empty cell drops its
    // condition.
    EXPECT_EQ(form->error_text, QStringLiteral("c=O'K/w=a'b//1"));
}

TEST_F(RecordSaveTest, ResetDetailSavesACopyOrMarksRowsForRewrite)
{
    SetText(1, QStringLiteral("5"));
    AddLine(QStringLiteral("M7"), QStringLiteral("1"));
    AddLine(QStringLiteral("M8"), QStringLiteral("2"));
    ASSERT_TRUE(Run(InsertDetail()));
    CListCtrlEx* grid = Grid(20);
    const int firstKey = grid->RowKey(0);
    form->deleted_rows = QStringLiteral("999");

    // Mode 2: unchanged rows are rewritten; an edited one keeps its state.
    grid->SetRowState(1, kRowEdited);
    EXPECT_TRUE(Run(QStringLiteral("<reset_detail target_ids='20' values='2'/>")));
    EXPECT_EQ(grid->RowState(0), kRowMoved);
    EXPECT_EQ(grid->RowState(1), kRowEdited);
    EXPECT_EQ(grid->RowKey(0), firstKey);

    // Mode 1: a copy under another head: every row new, the deleted list gone.
    EXPECT_TRUE(Run(QStringLiteral("<reset_detail target_ids='20' values='1'/>")));
    EXPECT_TRUE(form->deleted_rows.isEmpty());
    SetText(1, QStringLiteral("6"));
    ASSERT_TRUE(Run(InsertDetail()));
    EXPECT_EQ(Values(QStringLiteral("SELECT order_uid_0 FROM h_line ORDER BY uid_0")),
              (QStringList{"5", "5", "6", "6"}));
    EXPECT_NE(grid->RowKey(0), firstKey);

    // Other modes change nothing.
    EXPECT_TRUE(Run(QStringLiteral("<reset_detail target_ids='20' values='3'/>")));
    EXPECT_EQ(grid->RowState(0), kRowLoaded);
}

// The same head and lines through zk_server on PostgreSQL, where a grid's new
// lines go to the server in one request and are written all or none.
class RecordSaveServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZK_REQUIRE_PG();
        ASSERT_TRUE(fixture.ready) << fixture.problem.toStdString();
        served = std::make_unique<ServedDatabase>(Engine::PostgreSQL);
        QString problem;
        ASSERT_TRUE(served->OpenCompany(direct, problem)) << problem.toStdString();
        ASSERT_TRUE(direct.RunScript(QStringLiteral(
            "CREATE TABLE h_order(uid_0 SERIAL PRIMARY KEY, code_0 TEXT, customer_0 TEXT, "
            "memo_0 TEXT);"
            "CREATE TABLE h_line(uid_0 SERIAL PRIMARY KEY, order_uid_0 INTEGER, "
            "material_uid_0 INTEGER, qty_1 INTEGER, note_0 TEXT, edits_1 INTEGER DEFAULT 0);"
            "CREATE TABLE c_mat(uid_0 INTEGER PRIMARY KEY, code_0 TEXT);"
            "INSERT INTO c_mat VALUES(7,'M7'),(8,'M8')")))
            << direct.errorText.toStdString();
        fixture.app.directConnection.clear();
        form = fixture.Open(
            QStringLiteral("<html id='0'><head title='订单' pos='0,0,900,640'>"
                           "<ACTION><INIT/></ACTION></head><body><dialog>") +
            kOrderBody +
            QStringLiteral("<button id='9' pos='10,200,110,230' value='保存'><ACTION><CLICK>") +
            kInsertHead + InsertDetail() +
            QStringLiteral("</CLICK></ACTION></button></dialog></body></html>"));
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(form->session.useServer);
        SetControlText(form->Control(2), QStringLiteral("SO9"));
        SetControlText(form->Control(3), QStringLiteral("乙公司"));
        SetControlText(form->Control(4), QStringLiteral("备注"));
        grid = form->FindGrid(QStringLiteral("20"));
    }

    void AddLine(const QString& code, const QString& qty)
    {
        const int row = grid->InsertRow(grid->RowCount(), QString());
        grid->SetCellText(row, 1, code);
        grid->SetCellText(row, 2, qty);
        grid->SetRowState(row, kRowNew);
    }

    void Save() { form->RunControlEvent(WindowIdOfElement(9), QStringLiteral("CLICK")); }

    // "uid:order code:material" of every saved line.
    QStringList Lines()
    {
        QStringList lines;
        direct.QueryList(
            QStringLiteral("SELECT L.uid_0||':'||O.code_0||':'||L.material_uid_0 FROM "
                           "h_line L JOIN h_order O ON L.order_uid_0=O.uid_0 ORDER BY L.uid_0"),
            lines);
        return lines;
    }

    // What the grid says was saved, in the form of Lines().
    QStringList GridLines()
    {
        QStringList lines;
        for (int row = 0; row < grid->RowCount(); ++row)
            lines.append(QString::number(grid->RowKey(row)) + QStringLiteral(":SO9:") +
                         (grid->CellText(row, 1) == QStringLiteral("M7") ? u'7' : u'8'));
        return lines;
    }

    FormFixture fixture;
    std::unique_ptr<ServedDatabase> served;
    CDbSession direct;
    D_T1* form = nullptr;
    CListCtrlEx* grid = nullptr;
};

TEST_F(RecordSaveServerTest, HeadAndLinesThroughTheServerOnPostgreSql)
{
    AddLine(QStringLiteral("M7"), QStringLiteral("3"));
    AddLine(QStringLiteral("M8"), QStringLiteral("3"));
    Save();
    EXPECT_TRUE(fixture.interaction.failures.isEmpty())
        << fixture.interaction.failures.join(u'\n').toStdString();
    EXPECT_EQ(Lines(), GridLines());
    EXPECT_EQ(Lines().size(), 2);
}

// The engine refuses the third line: the run saves nothing, the line is
// named, and every line stays new; the corrected save writes each line once.
TEST_F(RecordSaveServerTest, AFailingLineSavesNothingAndTheCorrectedSaveWritesEachLineOnce)
{
    for (const char* qty : {"1", "2", "three", "4"})
        AddLine(QStringLiteral("M7"), QString::fromLatin1(qty));
    Save();
    ASSERT_EQ(fixture.interaction.failures.size(), 1);
    EXPECT_TRUE(fixture.interaction.failures[0].startsWith(QStringLiteral("操作异常:\n")))
        << fixture.interaction.failures[0].toStdString();
    EXPECT_TRUE(fixture.interaction.failures[0].contains(QStringLiteral("InsertUidRecord出错")));
    EXPECT_EQ(grid->SelectedRows(), QList<int>{2});
    QString count;
    direct.IsFind(QStringLiteral("SELECT count(1) FROM h_line"), count);
    EXPECT_EQ(count, QStringLiteral("0"));
    for (int row = 0; row < grid->RowCount(); ++row) {
        EXPECT_EQ(grid->RowState(row), kRowNew) << row;
        EXPECT_EQ(grid->RowKey(row), 0) << row;
    }

    grid->SetCellText(2, 2, QStringLiteral("3"));
    Save();
    EXPECT_EQ(fixture.interaction.failures.size(), 1);
    EXPECT_EQ(Lines(), GridLines());
    EXPECT_EQ(Lines().size(), 4);
    direct.IsFind(QStringLiteral("SELECT count(1) FROM h_order"), count);
    EXPECT_EQ(count, QStringLiteral("1"));
}

} // namespace
} // namespace zk::test
