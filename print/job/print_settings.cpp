/*
 * Reads and writes a form button's print settings in cfg.ini and moves them between the stored
 * form and a QPrinter. ReadStoredPrinter builds a StoredPrinter from the file, and PrinterChoice
 * builds one from a printer as it is set now. WriteStoredPrinter and ApplyStoredPrinter take one
 * back out. ApplyPaper is the shared step that sets paper and orientation, and it treats 0 values
 * as unset.
 */
#include "print/job/print_settings.h"

#include "util/ini.h"
#include "util/numbers.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace zk {

namespace {

const QString kConfigFile = QStringLiteral("cfg.ini");
const QString kName = QStringLiteral("PNAME");
const QString kPaper = QStringLiteral("PSIZE");
const QString kOrientation = QStringLiteral("PORIE");
const QString kLeft = QStringLiteral("POS_LEFT");
const QString kTop = QStringLiteral("POS_TOP");

constexpr int kPortrait = 1;
constexpr int kLandscape = 2;

void ApplyPaper(QPrinter& printer, const StoredPrinter& stored)
{
    // A code of 0 or below leaves the page size alone. A code that Qt maps to Custom is skipped
    // too.
    if (stored.paperSize > 0) {
        const QPageSize::PageSizeId id = QPageSize::id(stored.paperSize);
        if (id != QPageSize::Custom)
            printer.setPageSize(QPageSize(id));
    }
    // Any other orientation value, including 0 when unset, keeps the printer's current
    // orientation.
    if (stored.orientation == kPortrait || stored.orientation == kLandscape)
        printer.setPageOrientation(stored.orientation == kLandscape ? QPageLayout::Landscape
                                                                    : QPageLayout::Portrait);
}

} // namespace

QString PrintSectionName(const QString& formUid, const QString& buttonId)
{
    // Example: form uid 12 and button 5 give the section B12_5.
    return QStringLiteral("B%1_%2").arg(formUid, buttonId);
}

QString PrintSectionName(const QString& formUid, int buttonId)
{
    return PrintSectionName(formUid, QString::number(buttonId));
}

StoredPrinter ReadStoredPrinter(const QString& section)
{
    StoredPrinter stored;
    stored.name = ReadIni(kConfigFile, section, kName);
    stored.paperSize = ToInt(ReadIni(kConfigFile, section, kPaper));
    stored.orientation = ToInt(ReadIni(kConfigFile, section, kOrientation));
    return stored;
}

bool WriteStoredPrinter(const QString& section, const StoredPrinter& printer)
{
    // Stops at the first failed write, so a false result can leave the earlier keys already
    // written.
    return WriteIni(kConfigFile, section, kName, printer.name) &&
           WriteIni(kConfigFile, section, kPaper, QString::number(printer.paperSize)) &&
           WriteIni(kConfigFile, section, kOrientation, QString::number(printer.orientation));
}

StoredPrinter PrinterChoice(const QPrinter& printer)
{
    StoredPrinter choice;
    // Only a native printer's name is stored. PDF output stores an empty name, which
    // ApplyStoredPrinter reads as paper and orientation only.
    if (printer.outputFormat() == QPrinter::NativeFormat)
        choice.name = printer.printerName();
    choice.paperSize = PaperSizeCode(printer);
    choice.orientation =
        printer.pageLayout().orientation() == QPageLayout::Landscape ? kLandscape : kPortrait;
    return choice;
}

bool ApplyStoredPrinter(QPrinter& printer, const StoredPrinter& stored)
{
    // With no name the printer itself is kept. Paper and orientation are applied only to PDF
    // output, and the result is true either way.
    if (stored.name.isEmpty()) {
        if (printer.outputFormat() == QPrinter::PdfFormat)
            ApplyPaper(printer, stored);
        return true;
    }
    // A name without a paper code, or a printer that is no longer installed, leaves the printer
    // untouched.
    if (!stored.HasPrinter() || QPrinterInfo::printerInfo(stored.name).isNull())
        return false;
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(stored.name);
    ApplyPaper(printer, stored);
    return true;
}

PrintCorrectionTexts ReadPrintCorrectionTexts(const QString& section)
{
    return PrintCorrectionTexts{ReadIni(kConfigFile, section, kLeft),
                                ReadIni(kConfigFile, section, kTop)};
}

bool WritePrintCorrectionTexts(const QString& section, const PrintCorrectionTexts& texts)
{
    return WriteIni(kConfigFile, section, kLeft, texts.left) &&
           WriteIni(kConfigFile, section, kTop, texts.top);
}

PrintCorrection ReadPrintCorrection(const QString& section)
{
    const PrintCorrectionTexts texts = ReadPrintCorrectionTexts(section);
    return PrintCorrection{ToInt(texts.left), ToInt(texts.top)};
}

int PaperSizeCode(const QPrinter& printer)
{
    // Qt's windowsId gives 0 for a page size that has no system code.
    return printer.pageLayout().pageSize().windowsId();
}

} // namespace zk
