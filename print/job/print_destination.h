#pragma once

#include <QString>

// Where a print job goes. This is the one place that decides it, so that a
// program can send every job somewhere else (the form runner's --print-to
// writes them all as PDF files; FormInteraction::RedirectPrintJob).

namespace zk {

class D_T1;

enum class PrintTarget {
    Printer,   // a printer of the desktop (through the print dialog unless direct)
    PdfFile,   // a PDF file at pdfPath
    Preview,   // the preview window
    Cancelled, // the user chose nothing
};

struct PrintDestination {
    PrintTarget target = PrintTarget::Printer;
    QString pdfPath;
    bool redirected = false; // the application's redirect chose the PDF file
};

inline PrintDestination Destination(PrintTarget target, const QString& pdfPath = QString(),
                                    bool redirected = false)
{
    PrintDestination destination;
    destination.target = target;
    destination.pdfPath = pdfPath;
    destination.redirected = redirected;
    return destination;
}

// In this order: the redirect of the form's interaction (a PDF file for
// every job, previews too); the preview when one is asked for; a PDF file
// the user names when no printer is installed (Cancelled when he names
// none); else the printers.
PrintDestination DecidePrintDestination(D_T1& form, const QString& title, bool preview);

// True when the desktop knows at least one printer.
bool PrintersInstalled();

} // namespace zk
