/*
 * Runs one print job of a form from start to end. Start asks DecidePrintDestination where the job
 * goes, then either opens a PrintFrame preview or renders every page at once to a printer or PDF
 * file through RenderAll. RenderAll places the layout through CountPages and draws it page by
 * page. End runs once, after a successful print or when a preview closes: it hands the next queued
 * key to the form and posts the clicks that report copies and printer. Finish, also run once,
 * emits finished and schedules the job's deletion.
 */
#include "print/job/print_job.h"

#include "forms/controls/control_values.h"
#include "forms/definition/attributes.h"
#include "forms/dialogs/form_interaction.h"
#include "print/job/form_print_source.h"
#include "print/job/form_print_state.h"
#include "print/job/print_frame.h"
#include "runtime/form_window/form_window.h"

#include <QAbstractButton>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QTimer>

namespace zk {

namespace {

const QString kPdfPrinterName = QStringLiteral("PDF");
const QString kPrintFailed = QStringLiteral("无法打印到 %1");
const QString kPreviewFailed = QStringLiteral("未能执行命令。");

// The line of the progress box under the page number: the printer and its
// place, or the file.
QString OutputText(const QPrinter& printer)
{
    // For PDF output the file path is the whole description.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return printer.outputFileName();
    // Example: a printer named Office at location Floor 2 gives "Office (Floor 2)"; without a
    // location, only the name.
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer.printerName());
    return info.location().isEmpty()
               ? printer.printerName()
               : QStringLiteral("%1 (%2)").arg(printer.printerName(), info.location());
}

} // namespace

// Parented to the form so the job is destroyed with it. form_ is a QPointer because the form can
// close while a dialog or the preview runs.
PrintJob::PrintJob(D_T1& form, PrintJobRequest request)
    : QObject(&form)
    , form_(&form)
    , request_(std::move(request))
{
}

PrintJob::~PrintJob()
{
    // The frame's parent is the form, not the job, so the job must delete it here.
    if (frame_)
        delete frame_.data();
}

PrintFrame* PrintJob::Frame() const
{
    return frame_.data();
}

void PrintJob::SetIsPrint(bool printed)
{
    if (form_)
        form_->State().isprint = printed ? QStringLiteral("1") : QStringLiteral("0");
}

void PrintJob::Start(bool preview)
{
    const PrintDestination destination = DecidePrintDestination(*form_, request_.title, preview);
    switch (destination.target) {
    // Cancelled goes straight to Finish without End, so no click-back runs.
    case PrintTarget::Cancelled:
        break;
    case PrintTarget::Preview:
        // Returns without Finish, because the preview finishes the job itself when its frame
        // closes or fails to show.
        OpenPreview();
        return;
    case PrintTarget::Printer:
    case PrintTarget::PdfFile:
        if (preview) {
            // A preview sent to a file: the pages as the preview would show them.
            QPrinter printer(QPrinter::HighResolution);
            ConfigurePrinter(printer, destination);
            // Rendered as a preview, which sets isprint to 0, and with no progress box. End then
            // only passes on the queue.
            if (RenderAll(printer, true, false))
                End();
        } else if (Print(destination)) {
            End();
        }
        break;
    }
    Finish();
}

void PrintJob::ConfigurePrinter(QPrinter& printer, const PrintDestination& destination) const
{
    printer.setDocName(request_.title);
    printer.setCreator(QStringLiteral("Zk_ERP"));
    // With no printer installed, every target is written to a file, even one chosen as Printer or
    // Preview.
    const bool toFile = destination.target == PrintTarget::PdfFile || !PrintersInstalled();
    if (toFile) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(destination.pdfPath);
        printer.setPageSize(QPageSize(QPageSize::A4));
        // A PDF page has no unprintable border: the layout's page is the paper.
        printer.setFullPage(true);
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    }
    // Copied so that clearing the name for file output leaves the request unchanged. With an empty
    // name, ApplyStoredPrinter only sets paper and orientation on PDF output.
    StoredPrinter stored = request_.printer;
    if (toFile)
        stored.name.clear(); // the paper and orientation only
    ApplyStoredPrinter(printer, stored);
}

bool PrintJob::Print(const PrintDestination& destination)
{
    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer, destination);
    if (destination.target == PrintTarget::Printer && !request_.direct) {
        QPrintDialog dialog(&printer, form_);
        dialog.setWindowTitle(QStringLiteral("打印"));
        // The form is checked again after the modal dialog, since it may have closed while the
        // dialog ran.
        if (!InteractionFor(form_).RunDialog(dialog) || !form_)
            return false;
    }
    // Read after the dialog so End reports what the user chose; file output reports the fixed name
    // PDF.
    copies_ = printer.copyCount();
    printer_name_ =
        printer.outputFormat() == QPrinter::PdfFormat ? kPdfPrinterName : printer.printerName();
    // A redirected job prints without the progress box.
    return RenderAll(printer, false, !destination.redirected);
}

int PrintJob::CountPages(QPrinter& printer, bool preview)
{
    const PrintDevice device = PrintDevice::Of(printer);
    // The placed document is reused while the device geometry stays the same, so preview repaints
    // do not place the layout again; a printer with a new geometry places it anew.
    if (!document_ || !(document_->Device() == device))
        document_ = PlacePrintLayout(*request_.layout, FormPrintSource(*form_), device,
                                     request_.correction);
    FormPrintState::Of(*form_).page_count = document_->PageCount();
    SetIsPrint(!preview);
    return document_->PageCount();
}

void PrintJob::DrawPage(QPainter& painter, int page)
{
    FormPrintState& state = FormPrintState::Of(*form_);
    state.SetPrinting(false);
    document_->DrawPage(painter, page);
    state.SetPrinting(true);
}

bool PrintJob::RenderAll(QPrinter& printer, bool preview, bool showProgress)
{
    if (!form_)
        return false;
    const int pages = CountPages(printer, preview);
    QPainter painter;
    // If begin fails, the job is marked as not printed and the user is shown the output name.
    if (!painter.begin(&printer)) {
        SetIsPrint(false);
        form_->ShowPlainBox(kPrintFailed.arg(OutputText(printer)));
        return false;
    }
    std::unique_ptr<QProgressDialog> progress;
    if (showProgress) {
        // Window-modal with no minimum duration, so it appears at once; it is destroyed when
        // RenderAll returns.
        progress =
            std::make_unique<QProgressDialog>(QString(), QStringLiteral("取消"), 0, pages, form_);
        progress->setWindowTitle(request_.title);
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
    }
    for (int page = 1; page <= pages; ++page) {
        if (progress) {
            progress->setLabelText(QStringLiteral("正在打印 %1\n第 %2 页\n%3")
                                       .arg(request_.title)
                                       .arg(page)
                                       .arg(OutputText(printer)));
            progress->setValue(page - 1);
            // Polled after setValue has processed events. The form is checked too, because those
            // events may close it.
            if (progress->wasCanceled() || !form_) {
                printer.abort();
                SetIsPrint(false);
                return false;
            }
        }
        // Page 1 uses the page the painter opened; each later page must be started first.
        if (page > 1)
            printer.newPage();
        DrawPage(painter, page);
    }
    painter.end();
    return true;
}

void PrintJob::OpenPreview()
{
    const PrintDestination destination = Destination(PrintTarget::Preview);
    // Kept as a member because the preview view uses this printer for as long as the frame lives.
    preview_printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    ConfigurePrinter(*preview_printer_, destination);
    frame_ = new PrintFrame(form_, request_.title);
    // Closing the preview ends and finishes the job. End still passes on the queue, but reports
    // copies only when a print from the preview left isprint at 1.
    connect(frame_, &PrintFrame::closed, this, [this] {
        End();
        Finish();
    });
    connect(frame_, &PrintFrame::printRequested, this, &PrintJob::PrintFromPreview);
    const bool shown = frame_->ShowPreview(
        *preview_printer_, [this](QPrinter* printer) { RenderAll(*printer, true, false); });
    if (!shown) {
        // Reached only for an invalid printer; the job's destructor then deletes the unused frame.
        form_->ShowPlainBox(kPreviewFailed);
        Finish();
    }
}

void PrintJob::PrintFromPreview()
{
    SetIsPrint(true);
    const PrintDestination destination = DecidePrintDestination(*form_, request_.title, false);
    // A cancelled destination or a failed print resets isprint. Only a successful print runs End
    // before the frame closes, so the End called by the close handler then does nothing.
    const bool printed = destination.target != PrintTarget::Cancelled && Print(destination);
    if (!printed)
        SetIsPrint(false);
    if (printed)
        End();
    // Closing the frame emits closed, which finishes the job.
    if (frame_)
        frame_->close();
}

void PrintJob::End()
{
    // Runs at most once per job, and not at all once the form is gone.
    if (ended_ || !form_)
        return;
    ended_ = true;
    D_T1& form = *form_;
    FormPrintState::Of(form).SetPrinting(true);
    const CXmlNode& para = *request_.layout;
    // The next queued key goes into the uid_id control, and a click on print_btn is posted, which
    // starts the print of the next record.
    if (!form.print_queue.isEmpty()) {
        const QString key = form.print_queue.takeFirst();
        SetControlText(form.Control(AttrInt(para, QStringLiteral("uid_id"))), key);
        PostClick(AttrInt(para, QStringLiteral("print_btn")));
    }
    // Copies and printer are reported only for a printed job, and only when both the click_btn and
    // copies_id controls exist.
    if (form.State().isprint != u"1")
        return;
    const int clickId = AttrInt(para, QStringLiteral("click_btn"));
    QWidget* copies = form.Control(AttrInt(para, QStringLiteral("copies_id")));
    if (!form.Control(clickId) || !copies)
        return;
    SetControlText(copies, QString::number(copies_));
    SetControlText(form.Control(AttrInt(para, QStringLiteral("printer_id"))), printer_name_);
    PostClick(clickId);
}

void PrintJob::PostClick(int elementId)
{
    QWidget* control = form_ ? form_->Control(elementId) : nullptr;
    if (!control)
        return;
    // Posted: the script that printed is still running, and the form runs
    // one control action at a time.
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        // A queued call, so the click runs after the current script returns.
        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
        return;
    }
    // The form is captured as a QPointer because the job may be deleted before the timer fires; a
    // closed form skips the event.
    QPointer<D_T1> form = form_;
    QTimer::singleShot(0, form_, [form, elementId] {
        if (form)
            form->RunControlEvent(WindowIdOfElement(elementId), QStringLiteral("CLICK"));
    });
}

void PrintJob::Finish()
{
    if (finished_)
        return;
    finished_ = true;
    // deleteLater rather than delete, because Finish is called from the job's own slots and from
    // Start, which still return through this object.
    emit finished();
    deleteLater();
}

} // namespace zk
