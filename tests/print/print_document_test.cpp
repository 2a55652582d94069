// Documents printed from a form through the print command, read back from the
// PDF files as a person and a scanner read paper: a delivery note over three
// pages with its bands, and a sheet of labels with Code 128 and QR codes.

#include "tests/print/print_form_fixture.h"

#include <QFile>
#include <QImage>

namespace zk::test {
namespace {

// An order with 60 lines and the form that prints it: the head band with the
// order's number and customer (and its number as Code 128 and QR code; band
// items flow like the body, each from the bottom of the one before), the
// lines through table_print, "（续下页）" at the foot of every page but the
// last, the total in capitals and the page number on every page.
const QString kDeliveryNote = QStringLiteral(R"(
<html id='0'><head title='送货单' pos='0,0,900,640'><ACTION><INIT>
  <select_info_table><para_info table_id='20'
    select="SELECT uid_0,code_0,customer_0,amount_1 FROM t_order ORDER BY uid_0"/></select_info_table>
</INIT></ACTION></head><body><dialog>
  <table id='20' pos='10,10,420,200'><PARA><col_info>
    <col id='1' title='单号' width='100'/><col id='2' title='客户' width='180'/>
    <col id='3' title='金额' width='90'/></col_info></PARA>
    <ACTION><CLICK>
      <query_to_wnds table_id='20' target_ids='1;2;3;4'
        values="SELECT code_0,customer_0,amount_1,uid_0 FROM t_order WHERE uid_0={{id?uid}}"/>
      <select_info_table><para_info_where table_id='40'
        select="SELECT uid_0,code_0,name_0,qty_1,price_1,amount_1 FROM t_line WHERE order_uid_0=0{{p1}} ORDER BY uid_0">
        <p value='4' where='{{self}}'/></para_info_where></select_info_table>
    </CLICK></ACTION></table>
  <textbox id='1' pos='440,10,600,34'/><textbox id='2' pos='440,40,700,64'/>
  <textbox id='3' pos='440,70,600,94'/><textbox id='4' pos='440,100,600,124'/>
  <table id='40' pos='10,210,880,560'><PARA><col_info>
    <col id='1' title='编码' width='80'/><col id='2' title='名称' width='200'/>
    <col id='3' title='数量' width='60'/><col id='4' title='单价' width='60'/>
    <col id='5' title='金额' width='80'/></col_info></PARA></table>
  <button id='12' pos='440,130,540,160' value='打印送货单'><ACTION><CLICK>
    <print><print_para name_id='1' left='100' top='100' head_height='500' foot_height='400'
        head_width='2100' font_default='11,宋体' page_info_pos='0,440,1900,490'>
      <t pos='0,20,1900,120' value_ahead='送货单' font='20,黑体' format='37' is_head='1'/>
      <t pos='0,40,900,100' value_ahead='单号：' wnd='1' is_head='1'/>
      <t pos='0,10,1000,70' value_ahead='客户：' wnd='2' is_head='1'/>
      <t pos='1000,-150,1500,20' wnd='1' wnd_type='128b' font='9' is_head='1'/>
      <t pos='1600,-290,1850,-40' wnd='1' wnd_type='qr' is_head='1'/>
      <table_print pos='0,20,1900,0' value='40' row_height='80' font='10,宋体'>
        <head_info_print width='300' title='编码'/><head_info_print width='700' title='名称'/>
        <head_info_print width='250' title='数量'/><head_info_print width='300' title='单价'/>
        <head_info_print width='350' title='金额'/>
        <col_info_print width='300'/><col_info_print width='700' align='36'/>
        <col_info_print width='250' align='38'/><col_info_print width='300' align='38'/>
        <col_info_print width='350' align='38'/>
      </table_print>
      <t pos='0,0,1900,60' value_ahead='（续下页）' format='37' is_head='-2'/>
      <t pos='0,80,1900,150' value_ahead='合计金额（大写）：' wnd='3' wnd_type='daxie' is_head='-1'/>
      <t pos='0,170,1900,230' value_ahead='送货人：                收货人：' is_head='-1'/>
    </print_para></print>
  </CLICK></ACTION></button>
</dialog></body></html>)");

class PrintDocumentTest : public PrintFormTest {
protected:
    void SetUp() override
    {
        PrintFormTest::SetUp();
        QString sql = QStringLiteral(
            "CREATE TABLE t_order(uid_0 INTEGER PRIMARY KEY, code_0 TEXT, customer_0 TEXT, "
            "amount_1 REAL);"
            "INSERT INTO t_order VALUES(1,'SO1','上海华东贸易有限公司',4790.5);"
            "CREATE TABLE t_line(uid_0 INTEGER PRIMARY KEY, order_uid_0 INTEGER, code_0 TEXT, "
            "name_0 TEXT, qty_1 REAL, price_1 REAL, amount_1 REAL);");
        for (int i = 1; i <= 60; ++i)
            sql += QStringLiteral("INSERT INTO t_line VALUES(%1,1,'L%2','六角螺栓%1号',%1,2.5,%3);")
                       .arg(i)
                       .arg(i, 3, 10, QLatin1Char('0'))
                       .arg(i * 2.5);
        ASSERT_TRUE(f->Exec(sql));
    }
};

TEST_F(PrintDocumentTest, DeliveryNoteOverThreePagesWithItsBands)
{
    ASSERT_NE(Open(kDeliveryNote), nullptr);
    ClickRow(20, 0);
    ASSERT_EQ(Grid(40)->RowCount(), 60);
    Click(12);
    ASSERT_TRUE(WaitForJobs(1));
    ASSERT_EQ(jobs.size(), 1);
    const QString pdf = jobs[0].path;
    EXPECT_EQ(jobs[0].title, QStringLiteral("SO1"));
    EXPECT_FALSE(jobs[0].preview);
    EXPECT_EQ(f->state.isprint, QStringLiteral("1"));

    // Body 600 … 2670 (0.1 mm; the foot top is y0 + H - foot height). Page 1:
    // the table from 620, its header and 24 rows of 80; the next pages: the
    // header again at 600 and 24 rows.
    ASSERT_EQ(PdfPageCount(pdf), 3);
    const QStringList firstRows = {QStringLiteral("L001"), QStringLiteral("L025"),
                                   QStringLiteral("L049")};
    const QStringList lastRows = {QStringLiteral("L024"), QStringLiteral("L048"),
                                  QStringLiteral("L060")};
    for (int page = 1; page <= 3; ++page) {
        const QString text = PdfText(pdf, page);
        SCOPED_TRACE(text.toStdString());
        const TextPlace title = FindText(text, QStringLiteral("送货单"));
        const TextPlace number = FindText(text, QStringLiteral("单号：SO1"));
        const TextPlace pageNumber = FindText(text, QStringLiteral("第 %1/3 页").arg(page));
        const TextPlace header = FindText(text, QStringLiteral("编码"));
        const TextPlace first = FindText(text, firstRows[page - 1]);
        const TextPlace last = FindText(text, lastRows[page - 1]);
        const TextPlace total =
            FindText(text, QStringLiteral("合计金额（大写）：肆仟柒佰玖拾元零伍角"));
        const TextPlace signature = FindText(text, QStringLiteral("收货人："));
        const TextPlace more = FindText(text, QStringLiteral("（续下页）"));
        // Top to bottom: title, number, the table's header, its rows, the foot.
        EXPECT_GE(title.line, 0);
        EXPECT_GT(number.line, title.line);
        EXPECT_GT(header.line, number.line);
        EXPECT_GT(first.line, header.line);
        EXPECT_GT(last.line, first.line);
        EXPECT_GT(total.line, last.line);
        EXPECT_GT(signature.line, total.line);
        // The page number right of the order number, just above the table.
        EXPECT_GT(pageNumber.line, number.line);
        EXPECT_LT(pageNumber.line, header.line);
        EXPECT_GT(pageNumber.column, number.column + 40);
        // "（续下页）" at the foot of every page but the last.
        if (page < 3) {
            EXPECT_GT(more.line, last.line);
            EXPECT_LT(more.line, total.line);
        } else {
            EXPECT_EQ(more.line, -1);
        }
    }

    // The codes of the head band scan back from the printed page.
    const QString png = RasterPage(pdf, 2, out.path());
    ASSERT_FALSE(png.isEmpty());
    EXPECT_EQ(DecodeBarcodes(png),
              (QStringList{QStringLiteral("CODE-128:SO1"), QStringLiteral("QR-Code:SO1")}));
    KeepScreenshot(RasterPage(pdf, 1, out.path(), 100),
                   QStringLiteral("print_delivery_note_p1.png"));
    KeepScreenshot(RasterPage(pdf, 3, out.path(), 100),
                   QStringLiteral("print_delivery_note_p3.png"));
}

const QString kLabels = QStringLiteral(R"(
<html id='0'><head title='物料' pos='0,0,700,400'><ACTION><INIT>
  <select_info_table><para_info table_id='20'
    select="SELECT uid_0,code_0,name_0,spec_0 FROM t_material ORDER BY uid_0"/></select_info_table>
</INIT></ACTION></head><body><dialog>
  <table id='20' pos='10,10,600,300'><PARA><col_info>
    <col id='1' title='编码' width='80'/><col id='2' title='名称' width='200'/>
    <col id='3' title='规格' width='100'/></col_info></PARA></table>
  <button id='13' pos='10,320,110,350' value='打印标签'><ACTION><CLICK>
    <print><print_para top='100' left='50' font_default='9,宋体'>
      <table_label pos='0,0,2000,0' value='20'>
        <col_info_label x_count='2' x_width='1000' y_height='560'>
          <f pos='20,20,700,90' type='wnd' col_id='2' align='36'/>
          <f pos='20,90,700,150' type='text' value='规格：' col_id='3' align='36'/>
          <f pos='20,160,660,500' type='128b' col_id='1'/>
          <f pos='700,60,960,320' type='qr' col_id='1'/>
          <f pos='0,540,980,540' type='line'/>
        </col_info_label>
      </table_label>
    </print_para></print>
  </CLICK></ACTION></button>
</dialog></body></html>)");

TEST_F(PrintDocumentTest, LabelSheetWhoseCodesAllScan)
{
    QString sql = QStringLiteral(
        "CREATE TABLE t_material(uid_0 INTEGER PRIMARY KEY, code_0 TEXT, name_0 TEXT, "
        "spec_0 TEXT);");
    QStringList expected;
    for (int i = 1; i <= 8; ++i) {
        const QString code = QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0'));
        sql += QStringLiteral("INSERT INTO t_material VALUES(%1,'%2','物料%1','%1号规格');")
                   .arg(i)
                   .arg(code);
        expected << QStringLiteral("CODE-128:") + code << QStringLiteral("QR-Code:") + code;
    }
    expected.sort();
    ASSERT_TRUE(f->Exec(sql));
    ASSERT_NE(Open(kLabels), nullptr);
    ASSERT_EQ(Grid(20)->RowCount(), 8);
    Click(13);
    ASSERT_TRUE(WaitForJobs(1));
    const QString pdf = jobs[0].path;
    ASSERT_EQ(PdfPageCount(pdf), 1);
    const QString text = PdfText(pdf, 1);
    // Two labels a row: the first and second side by side, the third below.
    const TextPlace first = FindText(text, QStringLiteral("物料1"));
    const TextPlace second = FindText(text, QStringLiteral("物料2"));
    const TextPlace third = FindText(text, QStringLiteral("物料3"));
    EXPECT_EQ(first.line, second.line);
    EXPECT_GT(second.column, first.column);
    EXPECT_GT(third.line, first.line);
    EXPECT_EQ(third.column, first.column);
    EXPECT_GE(FindText(text, QStringLiteral("规格：8号规格")).line, 0);
    const QString png = RasterPage(pdf, 1, out.path());
    EXPECT_EQ(DecodeBarcodes(png), expected);
    KeepScreenshot(RasterPage(pdf, 1, out.path(), 100), QStringLiteral("print_labels.png"));
}

} // namespace
} // namespace zk::test
