#pragma once

#include "print/layout/print_document.h"

#include <QString>

class QPrinter;

// The print settings in cfg.ini: one section per form and button, "B" + the
// form's menu uid + "_" + the button's element id, with the printer chosen by
// print_setup (PNAME, PSIZE, PORIE) and the position corrections of
// print_pos_setup (POS_LEFT, POS_TOP).

namespace zk {

QString PrintSectionName(const QString& formUid, const QString& buttonId);
QString PrintSectionName(const QString& formUid, int buttonId);

struct StoredPrinter {
    QString name;        // PNAME; empty: no printer (the PDF file of an installation without one)
    int paperSize = 0;   // PSIZE: the system's paper size code (9 is A4)
    int orientation = 0; // PORIE: 1 portrait, 2 landscape

    // PNAME and PSIZE both set: the printer is applied to the section's jobs.
    bool HasPrinter() const { return !name.isEmpty() && paperSize > 0; }
    bool operator==(const StoredPrinter&) const = default;
};

StoredPrinter ReadStoredPrinter(const QString& section);
bool WriteStoredPrinter(const QString& section, const StoredPrinter& printer);
// The printer, paper and orientation a printer is set to now.
StoredPrinter PrinterChoice(const QPrinter& printer);

// Makes `printer` the stored one with its paper and orientation. A printer
// that no longer exists changes nothing (false). A stored choice without a
// printer name (made where no printer is installed) sets the paper and
// orientation of the PDF output.
bool ApplyStoredPrinter(QPrinter& printer, const StoredPrinter& stored);

// POS_LEFT and POS_TOP as written (print_pos_setup and print_pos_get move
// the texts of controls); empty when missing.
struct PrintCorrectionTexts {
    QString left;
    QString top;
};
PrintCorrectionTexts ReadPrintCorrectionTexts(const QString& section);
bool WritePrintCorrectionTexts(const QString& section, const PrintCorrectionTexts& texts);

// POS_LEFT and POS_TOP as numbers; missing values are 0.
PrintCorrection ReadPrintCorrection(const QString& section);

// The system's paper size codes (1 Letter, 8 A3, 9 A4, 11 A5, …) and Qt's
// page sizes; 0 for a size that has no code.
int PaperSizeCode(const QPrinter& printer);

} // namespace zk
