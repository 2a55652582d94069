// A 100-page delivery note printed to a PDF file the way a print job does
// it (the layout placed, then page after page drawn on a QPrinter) against
// QPdfWriter drawing the same texts, cell frames and QR codes at the same
// positions straight from a loop. Head and foot bands, table_print of 3,000
// lines (30 a page), a QR code a page.
#include "bench/harness/bench_harness.h"
#include "data/xml/xml_document.h"
#include "forms/definition/definition_context.h"
#include "print/codes/qr_code.h"
#include "print/layout/page_canvas.h"
#include "print/layout/print_document.h"
#include "print/layout/print_source.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

using namespace zk;

// DirectWay reads lines[page * kRowsAPage + r] for every page, so kLines must be a multiple of
// kRowsAPage; 3,000 / 30 gives kPages = 100.
constexpr int kLines = 3000;
// The 30 follows from the layout: the body runs from 500 to the foot top 2770, which is 2,270
// units. A header row of 73 plus 30 rows of 73 take 2,263, and a 31st row would need 2,336.
constexpr int kRowsAPage = 30;
constexpr int kPages = kLines / kRowsAPage;

// Control 1's text, which the head text and the QR item both take (wnd='1'); DirectWay prints and
// encodes this same string.
const QString kOrder = QStringLiteral("SO20261106");
// DirectWay prints this finished foot text, where the print job's foot item joins its value_ahead
// with the value of control 2.
const QString kTotal = QStringLiteral("合计金额（大写）：壹拾肆万伍仟贰佰伍拾元整");

// Page: left 100, top 100; head 400 (body from 500), foot 300 (foot top 2770).
// The table: a header row and 30 rows of 73 from the body top.
const QString kLayout = QStringLiteral(R"(
<print_para left='100' top='100' head_height='400' foot_height='300' head_width='2100'
    font_default='10,宋体' page_info_pos='1000,160,1600,220'>
  <t pos='0,20,1900,120' value_ahead='送货单' font='18,黑体' format='37' is_head='1'/>
  <t pos='0,20,900,80' value_ahead='单号：' wnd='1' is_head='1'/>
  <t pos='1650,-180,1900,70' wnd='1' wnd_type='qr' is_head='1'/>
  <table_print pos='0,0,1900,0' value='20' row_height='73'>
    <head_info_print width='300' title='编码'/><head_info_print width='700' title='名称'/>
    <head_info_print width='250' title='数量'/><head_info_print width='300' title='单价'/>
    <head_info_print width='350' title='金额'/>
    <col_info_print width='300'/><col_info_print width='700' align='36'/>
    <col_info_print width='250' align='38'/><col_info_print width='300' align='38'/>
    <col_info_print width='350' align='38'/>
  </table_print>
  <t pos='0,60,1900,130' value_ahead='合计金额（大写）：' wnd='2' wnd_type='daxie' is_head='-1'/>
</print_para>)");

struct Line {
    QStringList cells;
};

// For i = 1 the cells are "L0001", the name with 1, quantity 2 (1 % 97 + 1), price 35.5 and amount
// 71; quantities cycle through 1..97, so amounts stay at or below 3443.5.
std::vector<Line> MakeLines()
{
    std::vector<Line> lines;
    lines.reserve(kLines);
    for (int i = 1; i <= kLines; ++i)
        lines.push_back(
            {{QStringLiteral("L%1").arg(i, 4, 10, QLatin1Char('0')),
              QStringLiteral("六角螺栓M8x30 第%1号").arg(i), QString::number(i % 97 + 1),
              QStringLiteral("35.5"), QString::number((i % 97 + 1) * 35.5)}});
    return lines;
}

// Answers PlacePrintLayout's questions: control texts by wnd id, and the rows of grid 20, which is
// the table_print's value.
class BenchSource : public PrintSource {
public:
    // Holds only a reference, so the vector must outlive the source; in PrintJobWay it is the
    // caller's lines.
    explicit BenchSource(const std::vector<Line>& lines)
        : lines_(lines)
    {
    }
    QString ControlText(int id) const override
    {
        // Control 1 is the order number and control 2 the total's value; every other id is empty.
        return id == 1 ? kOrder : id == 2 ? QStringLiteral("145250") : QString();
    }
    bool IsCheckedBox(int) const override { return false; }
    QImage Picture(int) const override { return {}; }
    int GridRowCount(int id) const override { return id == 20 ? int(lines_.size()) : 0; }
    QString GridCell(int, int row, int column) const override
    {
        // The grid id is ignored and the row is indexed unchecked, so it must be below
        // lines_.size(); a column past the five cells gives an empty text through
        // QStringList::value.
        return lines_[size_t(row)].cells.value(column);
    }
    const DefinitionMessages& Messages() const override { return messages_; }

private:
    const std::vector<Line>& lines_;
    // A member, so the reference Messages() returns stays valid for the source's whole life.
    DefinitionMessages messages_;
};

// The print job's way: place the layout, draw every page.
int PrintJobWay(const QString& path, const std::vector<Line>& lines)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // Full page with zero margins, so layout coordinates start at the paper's edge, as on the
    // QPdfWriter side.
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    CXmlDocument xml;
    xml.LoadXml(kLayout);
    const PrintDocument document =
        PlacePrintLayout(*xml.GetRoot(), BenchSource(lines), PrintDevice::Of(printer), {});
    QPainter painter(&printer);
    // Pages are numbered from 1 up to the placed document's count; every page after the first
    // needs newPage first, or it would be drawn over the one before.
    for (int page = 1; page <= document.PageCount(); ++page) {
        if (page > 1)
            printer.newPage();
        document.DrawPage(painter, page);
    }
    // main compares this with kPages before any timing.
    return document.PageCount();
}

// The same page drawn by hand at the positions the layout gives.
int DirectWay(const QString& path, const std::vector<Line>& lines)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    const PrintDevice device = PrintDevice::Of(writer);
    const QFont body = MakePrintFont(PrintFontSetting{10, QStringLiteral("宋体")}, device);
    const QFont title = MakePrintFont(PrintFontSetting{18, QStringLiteral("黑体")}, device);
    // Encoded once outside the page loop; the same symbol is drawn on all 100 pages.
    const QrSymbol qr = EncodeQrCode(kOrder);
    // The five column widths add up to 1900, the table's width, so the table runs from x = 100 to
    // 2000.
    const int widths[] = {300, 700, 250, 300, 350};
    const QString heads[] = {QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("数量"),
                             QStringLiteral("单价"), QStringLiteral("金额")};
    const int headFlags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine;
    // The first column is centred like the heads, the second left-aligned and the other three
    // right-aligned.
    const int cellFlags[] = {headFlags, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                             Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                             Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine};
    // Subtracting these margins from a QRect shrinks it: head and foot texts by 3 units a side,
    // table cells by 1.
    const QMargins item(3, 3, 3, 3), cell(1, 1, 1, 1);
    QPen frame(Qt::black);
    frame.setWidthF(device.sy);

    QPainter painter(&writer);
    // Font and pen are set on every call because box leaves the frame pen behind.
    auto text = [&](const QRect& rect, const QFont& font, int flags, const QString& value) {
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(device.Map(rect), flags, value);
    };
    auto box = [&](const QRect& rect) {
        painter.setPen(frame);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(device.Map(rect));
    };
    for (int page = 0; page < kPages; ++page) {
        if (page > 0)
            writer.newPage();
        // page_info_pos plus the page's 100,100 offset: left 1100, top 260, 600 by 60.
        text(QRect(1100, 260, 600, 60), body,
             Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
             QStringLiteral("第 %1/%2 页").arg(page + 1).arg(kPages));
        // The title item's 0,20..1900,120 moved by 100,100 gives 100,120, 1900 by 100.
        text(QRect(100, 120, 1900, 100) - item, title, headFlags, QStringLiteral("送货单"));
        text(QRect(100, 240, 900, 60) - item, body, Qt::AlignLeft | Qt::TextWrapAnywhere,
             QStringLiteral("单号：") + kOrder);
        // The QR item spans 1650..1900, a 250 square placed at x = 100 + 1650 = 1750.
        DrawQrSymbol(painter, device.Map(QRect(1750, 120, 250, 250)), qr);
        int x = 100;
        for (int c = 0; c < 5; ++c) {
            box(QRect(x, 500, widths[c], 73));
            text(QRect(x, 500, widths[c], 73) - cell, body, headFlags, heads[c]);
            x += widths[c];
        }
        for (int r = 0; r < kRowsAPage; ++r) {
            // Page 99, row 29 reads index 2999, the last line.
            const Line& line = lines[size_t(page * kRowsAPage + r)];
            // Rows start under the header at 500 + 73 = 573; row 29 ends at 573 + 30 × 73 = 2763,
            // just above the foot top 2770.
            const int top = 573 + r * 73;
            x = 100;
            for (int c = 0; c < 5; ++c) {
                box(QRect(x, top, widths[c], 73));
                text(QRect(x, top, widths[c], 73) - cell, body, cellFlags[c], line.cells[c]);
                x += widths[c];
            }
        }
        // The foot item's top 60 added to the foot top 2770 gives 2830.
        text(QRect(100, 2830, 1900, 70) - item, body, Qt::AlignLeft | Qt::TextWrapAnywhere, kTotal);
    }
    return kPages;
}

} // namespace

int main(int argc, char** argv)
{
    // Without a display this runs offscreen; a QT_QPA_PLATFORM already set is left as it is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder(zk::bench::ScratchTemplate(QStringLiteral("zk_printbench")));
    const std::vector<Line> lines = MakeLines();
    // ZK_BENCH_KEEP=DIR leaves both files there to be compared.
    const QString keep = qEnvironmentVariable("ZK_BENCH_KEEP");
    // With ZK_BENCH_KEEP unset, both files go into the scratch folder, which is deleted on exit.
    const QDir out(keep.isEmpty() ? folder.path() : keep);
    const QString ours = out.filePath(QStringLiteral("job.pdf"));
    const QString direct = out.filePath(QStringLiteral("direct.pdf"));
    // One untimed run of each way first checks that both give 100 pages, so the ratio compares
    // complete notes.
    if (PrintJobWay(ours, lines) != kPages || DirectWay(direct, lines) != kPages) {
        std::fprintf(stderr, "bench_print: the delivery note does not have %d pages\n", kPages);
        return 1;
    }
    // Seven pairs, each call rewriting its own file; the ratio is print job over QPdfWriter, and
    // its goal is at most 1.5.
    const double ratio = zk::bench::PairedRatio([&] { PrintJobWay(ours, lines); },
                                                [&] { DirectWay(direct, lines); }, 7);
    zk::bench::Report("printpdf_vs_qpdfwriter", ratio, "<=1.5");
    return 0;
}
