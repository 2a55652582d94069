// The print commands as a person meets them on a form: the print settings in
// cfg.ini, the print queue, the preview with its toolbar, {{isprint}}, the
// report back into the form after a real print, rights, and printing without
// a printer installed.

#include "forms/controls/control_values.h"
#include "print/commands/print_handlers.h"
#include "print/job/form_print_state.h"
#include "print/job/print_destination.h"
#include "print/job/print_frame.h"
#include "print/job/print_settings.h"
#include "tests/print/print_form_fixture.h"
#include "util/ini.h"

#include <QAction>
#include <QPrintPreviewWidget>
#include <QPrinter>

namespace zk::test {
namespace {

// Reads the same "cfg.ini" the print commands write, so the tests can check what those commands
// stored.
QString Ini(const QString& section, const QString& key)
{
    return ReadIni(QStringLiteral("cfg.ini"), section, key);
}

// Orders 1–4; a click on a row puts its number into box 4 (the key) and box 1.
const QString kOrders = QStringLiteral(R"(
<table id='20' pos='10,10,400,200'><PARA><col_info>
  <col id='1' title='单号' width='100'/></col_info></PARA>
  <ACTION><CLICK><query_to_wnds table_id='20' target_ids='4;1'
    values="SELECT uid_0,code_0 FROM t_order WHERE uid_0={{id?uid}}"/></CLICK></ACTION></table>
<textbox id='1' pos='420,10,560,34'/><textbox id='4' pos='420,40,560,64'/>
)");

// The document of the order in box 4: one line, "单号" and its number.
const QString kOrderLayout = QStringLiteral(
    "<print_para name_id='1' uid_id='4' print_btn='31' click_btn='15' copies_id='51' "
    "printer_id='52' %1><t pos='100,100,1500,200' value_ahead='单号' wnd='1'/>%2</print_para>");

// The INIT query fills table 20 with all four orders when the form opens, and the given controls
// follow kOrders in the dialog.
QString Form(const QString& controls)
{
    return QStringLiteral("<html id='0'><head title='打印' pos='0,0,900,640'><ACTION><INIT>"
                          "<select_info_table><para_info table_id='20' "
                          "select='SELECT uid_0,code_0 FROM t_order ORDER BY uid_0'/>"
                          "</select_info_table></INIT></ACTION></head><body><dialog>") +
           kOrders + controls + QStringLiteral("</dialog></body></html>");
}

// The vertical place comes from the id: button 12 spans 360 to 386, so buttons with different ids
// never overlap.
QString Button(int id, const QString& script)
{
    return QStringLiteral("<button id='%1' pos='600,%2,700,%3' value='按钮%1'><ACTION><CLICK>%4"
                          "</CLICK></ACTION></button>")
        .arg(id)
        .arg(id * 30)
        .arg(id * 30 + 26)
        .arg(script);
}

// Boxes from id 41 up are stacked from y 30 (41: 30 to 54); an id below 40 would give a negative
// position.
QString Box(int id)
{
    return QStringLiteral("<textbox id='%1' pos='720,%2,860,%3'/>")
        .arg(id)
        .arg((id - 40) * 30)
        .arg((id - 40) * 30 + 24);
}

class PrintCommandsTest : public PrintFormTest {
protected:
    void SetUp() override
    {
        PrintFormTest::SetUp();
        // Orders 1 to 4 with codes SO1 to SO4, the rows the form's INIT query lists.
        ASSERT_TRUE(f->Exec(QStringLiteral(
            "CREATE TABLE t_order(uid_0 INTEGER PRIMARY KEY, code_0 TEXT);"
            "INSERT INTO t_order VALUES(1,'SO1');INSERT INTO t_order VALUES(2,'SO2');"
            "INSERT INTO t_order VALUES(3,'SO3');INSERT INTO t_order VALUES(4,'SO4');")));
    }

    QString Text(int id) const { return form->ControlText(id); }
};

// What the programs attach (the client and zk_form alike) leaves no command of
// the list without its handler: no script meets "命令 … 尚未实现".
TEST(CommandFamilies, EveryCommandOfTheListHasItsHandler)
{
    CommandRegistry registry;
    AttachAllCommandFamilies(registry);
    QString reason;
    // Gives false and fills reason when the print commands cannot be attached.
    ASSERT_TRUE(AttachPrintCommands(registry, &reason)) << reason.toStdString();
    EXPECT_EQ(registry.Unattached(), QStringList());
}

TEST_F(PrintCommandsTest, PositionCorrectionsGoThroughTheSectionOfTwoControlTexts)
{
    // d_uid_id and button_id name the boxes whose texts build the section: box 41 "21" and box 42
    // "12" give section "B21_12".
    const QString para =
        QStringLiteral("<para_info d_uid_id='41' button_id='42' left_id='43' top_id='44'/>");
    ASSERT_NE(Open(Form(Box(41) + Box(42) + Box(43) + Box(44) +
                        Button(10, "<print_pos_get>" + para + "</print_pos_get>") +
                        Button(11, "<print_pos_setup>" + para + "</print_pos_setup>"))),
              nullptr);
    SetControlText(Control(41), QStringLiteral("21"));
    SetControlText(Control(42), QStringLiteral("12"));
    // Box 43 holds a non-number so that reading the corrections visibly overwrites it.
    SetControlText(Control(43), QStringLiteral("x"));
    Click(10); // a section never written: both corrections read 0
    EXPECT_EQ(Text(43), QStringLiteral("0"));
    EXPECT_EQ(Text(44), QStringLiteral("0"));

    SetControlText(Control(43), QStringLiteral("35"));
    SetControlText(Control(44), QStringLiteral("-20"));
    Click(11);
    EXPECT_EQ(Ini(QStringLiteral("B21_12"), QStringLiteral("POS_LEFT")), QStringLiteral("35"));
    EXPECT_EQ(Ini(QStringLiteral("B21_12"), QStringLiteral("POS_TOP")), QStringLiteral("-20"));
    // Box 43 is cleared first, so the values read afterwards can only come from cfg.ini.
    SetControlText(Control(43), QString());
    Click(10);
    EXPECT_EQ(Text(43), QStringLiteral("35"));
    EXPECT_EQ(Text(44), QStringLiteral("-20"));
    // Neither command shows a message box.
    EXPECT_TRUE(f->boxes.isEmpty());
}

TEST_F(PrintCommandsTest, PrintSetupWritesTheSectionsOfItsTargetsAndPrintsUseThem)
{
    ASSERT_NE(
        Open(Form(Button(11, "<print_setup target_ids='12;13'/>") +
                  Button(12, "<print>" + kOrderLayout.arg(QString(), QString()) + "</print>"))),
        nullptr);
    // Accepts the setup dialog without showing it.
    interaction.runDialog = [](QDialog&) { return true; };
    Click(11);
    for (const QString& section : {QStringLiteral("B21_12"), QStringLiteral("B21_13")}) {
        EXPECT_EQ(Ini(section, QStringLiteral("PORIE")), QStringLiteral("1"))
            << section.toStdString();
        EXPECT_GT(Ini(section, QStringLiteral("PSIZE")).toInt(), 0) << section.toStdString();
    }
    // The setup button's own section stays unwritten; only its targets get sections.
    EXPECT_TRUE(Ini(QStringLiteral("B21_11"), QStringLiteral("PSIZE")).isEmpty());

    // A5 (code 11) landscape for button 12: its documents come out so.
    WriteIni(QStringLiteral("cfg.ini"), QStringLiteral("B21_12"), QStringLiteral("PSIZE"),
             QStringLiteral("11"));
    WriteIni(QStringLiteral("cfg.ini"), QStringLiteral("B21_12"), QStringLiteral("PORIE"),
             QStringLiteral("2"));
    // Selecting order 1 puts its uid into box 4, the uid_id the layout prints from.
    ClickRow(20, 0);
    Click(12);
    ASSERT_TRUE(WaitForJobs(1));
    const QString info = RunTool(QStringLiteral("pdfinfo"), {jobs[0].path});
    // 595 x 420 points is A5 with the width larger than the height, the landscape orientation
    // written above.
    EXPECT_TRUE(info.contains(QStringLiteral("595 x 420 pts (A5)"))) << info.toStdString();
}

TEST_F(PrintCommandsTest, StoredPrinterThatNoLongerExistsIsIgnored)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // An unknown stored printer is refused, and the page size, orientation and output format are
    // left as they were.
    EXPECT_FALSE(
        ApplyStoredPrinter(printer, StoredPrinter{QStringLiteral("已拆除的打印机"), 11, 2}));
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
}

TEST_F(PrintCommandsTest, QueuedRecordsPrintOneAfterAnother)
{
    const QString print = "<print>" + kOrderLayout.arg(QString(), QString()) + "</print>";
    ASSERT_NE(
        Open(Form(Button(30, "<query_to_print table_id='20' values='SELECT uid_0 FROM t_order "
                             "WHERE uid_0&gt;{{id?uid}} ORDER BY uid_0'/>" +
                                 print) +
                  Button(31, "<query_to_wnds target_ids='1' values='SELECT code_0 FROM "
                             "t_order WHERE uid_0=0{{p1}}'><para_info_where><p value='4' "
                             "where='{{self}}'/></para_info_where></query_to_wnds>" +
                                 print))),
        nullptr);
    Click(30); // no row selected: nothing is queued, nothing printed
    EXPECT_EQ(f->BoxTexts(), QStringList{QStringLiteral("请选择记录！")});
    EXPECT_TRUE(jobs.isEmpty());

    // The selected order, then the three the query queues, each in turn.
    ClickRow(20, 0);
    Click(30);
    ASSERT_TRUE(WaitForJobs(4));
    // The pause after four jobs checks that no fifth job follows.
    QTest::qWait(100);
    ASSERT_EQ(jobs.size(), 4);
    // Job i holds order SO(i+1), so the jobs come out in queue order.
    for (int i = 0; i < 4; ++i)
        EXPECT_GE(FindText(PdfText(jobs[i].path), QStringLiteral("单号SO%1").arg(i + 1)).line, 0)
            << i;
    EXPECT_TRUE(form->print_queue.isEmpty());
    // Box 4 is left holding the uid of the last order printed.
    EXPECT_EQ(Text(4), QStringLiteral("4"));
}

TEST_F(PrintCommandsTest, PreviewToolbarIsPrintAndTheReportAfterARealPrint)
{
    // The preview has to stay a window here, because the test works its PrintFrame.
    redirectPreviews = false;
    // Three pages: the preview has pages to turn.
    const QString pages = QStringLiteral("<t pos='0,0,100,2000' value_ahead='p'/>"
                                         "<t pos='0,0,100,2000' value_ahead='p'/>"
                                         "<t pos='0,0,100,2000' value_ahead='p'/>");
    // Copies {{isprint}} into a box, so its value can be read at a chosen moment.
    const QString isPrintInto =
        QStringLiteral("<query_to_wnds target_ids='%1' values=\"SELECT '{{isprint}}'\"/>");
    ASSERT_NE(Open(Form(Box(51) + Box(52) + Box(53) + Box(54) +
                        Button(12, "<print>" + kOrderLayout.arg(QString(), pages) + "</print>") +
                        Button(13, "<print_pre target_ids='12'/>") +
                        Button(14, isPrintInto.arg(54)) + Button(15, isPrintInto.arg(53)))),
              nullptr);
    // Row 1 is order SO2, hence the window title checked below.
    ClickRow(20, 1);
    Click(13);
    auto* frame = form->findChild<PrintFrame*>();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    EXPECT_TRUE(jobs.isEmpty()); // shown, not written
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("SO2打印预览"));
    QStringList texts;
    // Walks the button enum from 0 up to Close; the seven expected texts are in that order.
    for (int b = 0; b <= int(PrintFrame::Button::Close); ++b)
        texts.append(frame->ButtonAction(PrintFrame::Button(b))->text());
    EXPECT_EQ(texts, (QStringList{"打印(&P)...", "下一页(&N)", "前一页(&V)", "两页(&T)", "放大(&I)",
                                  "缩小(&O)", "关闭(&C)"}));
    QPrintPreviewWidget* view = frame->View();
    // Waits until the view has laid out all three pages before grabbing it and turning pages.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->pageCount() == 3; }));
    QTest::qWait(50);
    const QString picture = QDir(out.path()).filePath(QStringLiteral("preview.png"));
    frame->grab().save(picture);
    KeepScreenshot(picture, QStringLiteral("print_preview.png"));
    EXPECT_FALSE(frame->ButtonAction(PrintFrame::Button::Previous)->isEnabled());
    frame->ButtonAction(PrintFrame::Button::Next)->trigger();
    // After one Next on the first page the current page is 2, and Previous becomes enabled.
    EXPECT_EQ(view->currentPage(), 2);
    EXPECT_TRUE(frame->ButtonAction(PrintFrame::Button::Previous)->isEnabled());
    frame->ButtonAction(PrintFrame::Button::TwoPages)->trigger();
    EXPECT_EQ(frame->ButtonAction(PrintFrame::Button::TwoPages)->text(),
              QStringLiteral("一页(&T)"));

    // A preview is no print.
    Click(14);
    EXPECT_EQ(Text(54), QStringLiteral("0"));

    // Its print button prints the job, closes the preview and reports back.
    frame->ButtonAction(PrintFrame::Button::Print)->trigger();
    ASSERT_TRUE(WaitForJobs(1));
    EXPECT_FALSE(jobs[0].preview);
    EXPECT_EQ(PdfPageCount(jobs[0].path), 3);
    // Box 53 is written only by button 15, the layout's click_btn, so "1" there shows the report
    // ran after the real print. Boxes 51 and 52 are the layout's copies_id and printer_id.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Text(53) == u"1"; }));
    EXPECT_EQ(Text(51), QStringLiteral("1"));   // copies
    EXPECT_EQ(Text(52), QStringLiteral("PDF")); // the printer
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->findChild<PrintFrame*>(); }));

    // A preview closed without printing leaves {{isprint}} 0 and no report.
    SetControlText(Control(53), QString());
    Click(13);
    frame = form->findChild<PrintFrame*>();
    ASSERT_NE(frame, nullptr);
    frame->ButtonAction(PrintFrame::Button::Close)->trigger();
    QTest::qWait(100);
    EXPECT_EQ(f->state.isprint, QStringLiteral("0"));
    EXPECT_EQ(Text(53), QString());
    EXPECT_EQ(jobs.size(), 1);
}

TEST_F(PrintCommandsTest, PreviewOfADisabledButtonIsRefused)
{
    ASSERT_NE(
        Open(Form(Button(12, "<print>" + kOrderLayout.arg(QString(), QString()) + "</print>") +
                  Button(13, "<print_pre target_ids='12'/>"))),
        nullptr);
    // A preview of a disabled target is refused with a message box; nothing is printed and no
    // preview opens.
    Control(12)->setEnabled(false);
    Click(13);
    ASSERT_EQ(f->boxes.size(), 1);
    EXPECT_EQ(f->boxes[0].text, QStringLiteral("无权限,不能操作"));
    EXPECT_EQ(f->boxes[0].caption, QStringLiteral("操作提示"));
    EXPECT_TRUE(jobs.isEmpty());
    EXPECT_EQ(form->findChild<PrintFrame*>(), nullptr);
}

TEST_F(PrintCommandsTest, DirectFlag)
{
    ASSERT_NE(Open(Form(Box(41) + Box(42))), nullptr);
    SetControlText(Control(41), QStringLiteral("0"));
    SetControlText(Control(42), QStringLiteral("是"));
    struct Case {
        QString isDirect;
        bool direct;
    };
    // "1" is direct and "0" or empty is not. A control id is read through its text: 41 holds "0"
    // (false), 42 holds "是" (true), box 4 is empty (false) and 43 is not on the form (false).
    const QList<Case> cases = {{"", false},  {"0", false},  {"1", true}, {"41", false},
                               {"42", true}, {"43", false}, {"4", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsDirectPrint(*form, c.isDirect), c.direct) << c.isDirect.toStdString();
}

TEST_F(PrintCommandsTest, FormCannotCloseWhileAPageIsDrawn)
{
    ASSERT_NE(Open(Form(QString())), nullptr);
    QPointer<D_T1> alive(form);
    FormPrintState::Of(*form).SetPrinting(false);
    // With SetPrinting(false) the close is refused and the form stays shown; after
    // SetPrinting(true) it closes.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    FormPrintState::Of(*form).SetPrinting(true);
    EXPECT_TRUE(form->close());
}

TEST_F(PrintCommandsTest, WithoutAPrinterTheJobIsSavedAsAPdfFile)
{
    // The save-as-PDF path is reached only when no printer is installed.
    if (PrintersInstalled())
        GTEST_SKIP() << "this machine has printers";
    interaction.redirect = {};
    ASSERT_NE(Open(Form(Button(12, "<print><print_para is_direct='1'><t pos='0,0,900,100' "
                                   "value_ahead='无打印机'/></print_para></print>"))),
              nullptr);
    // The chosen path has no extension; the PDF is then read at this path with ".pdf" added.
    const QString path = QDir(out.path()).filePath(QStringLiteral("saved"));
    QString title;
    interaction.chooseFile = [&](const FileRequest& request) {
        EXPECT_TRUE(request.save);
        title = request.caption;
        return path;
    };
    Click(12);
    EXPECT_EQ(title, QStringLiteral("没有安装打印机，保存为PDF文件"));
    EXPECT_GE(FindText(PdfText(path + QStringLiteral(".pdf")), QStringLiteral("无打印机")).line, 0);
    // Saving as a PDF file counts as printed for {{isprint}}.
    EXPECT_EQ(f->state.isprint, QStringLiteral("1"));
}

} // namespace
} // namespace zk::test
