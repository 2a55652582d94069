/*
 * Decides where a print job goes: a PDF file named by the form's interaction, the preview, an
 * installed printer, or a PDF file the user chooses when no printer exists. DecidePrintDestination
 * tries these in that order. AskPdfFile proposes a file in the documents folder named after the
 * job title.
 */
#include "print/job/print_destination.h"

#include "forms/dialogs/form_interaction.h"
#include "runtime/form_window/form_window.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace zk {

namespace {

// The file a user without a printer saves a job to; empty when he cancels.
QString AskPdfFile(D_T1& form, const QString& title)
{
    QString name = title;
    // Characters not allowed in file names become underscores. Example: the title "A/B" proposes
    // "A_B.pdf".
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    FileRequest request;
    request.save = true;
    request.caption = QStringLiteral("没有安装打印机，保存为PDF文件");
    request.directory = QDir(folder).filePath(name + QStringLiteral(".pdf"));
    request.filter = QStringLiteral("PDF文件 (*.pdf)");
    QString path = InteractionFor(&form).ChooseFile(&form, request);
    // The suffix is checked without regard to case, so "job.PDF" is kept as chosen while "job"
    // becomes "job.pdf".
    if (!path.isEmpty() && !path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    return path;
}

} // namespace

bool PrintersInstalled()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

PrintDestination DecidePrintDestination(D_T1& form, const QString& title, bool preview)
{
    // The form's interaction may send every job elsewhere: the form runner
    // writes them all as PDF files.
    QPrinter probe(QPrinter::HighResolution);
    // The redirect counts only when it leaves the probe set to PDF output with a file name;
    // otherwise the normal choice follows.
    if (InteractionFor(&form).RedirectPrintJob(probe, title, preview) &&
        probe.outputFormat() == QPrinter::PdfFormat && !probe.outputFileName().isEmpty())
        return Destination(PrintTarget::PdfFile, probe.outputFileName(), true);
    if (preview)
        return Destination(PrintTarget::Preview);
    if (PrintersInstalled())
        return Destination(PrintTarget::Printer);
    // Reached only with no preview and no printers. Cancelling the file dialog cancels the job.
    const QString path = AskPdfFile(form, title);
    if (path.isEmpty())
        return Destination(PrintTarget::Cancelled);
    return Destination(PrintTarget::PdfFile, path);
}

} // namespace zk
