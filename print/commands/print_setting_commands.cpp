/*
 * Handles the print setup commands. print_setup lets the user choose a printer, or a PDF page when
 * none is installed, and stores the choice under the print section of each target control.
 * print_pos_setup and print_pos_get write and read the left and top print corrections between two
 * controls and the section named by the texts of a form-uid control and a button control. The
 * stored printer of the running control's section seeds the dialog, so it opens on the last
 * choice.
 */
#include "forms/controls/control_values.h"
#include "forms/definition/attributes.h"
#include "forms/definition/value_forms.h"
#include "forms/dialogs/form_interaction.h"
#include "print/commands/print_handlers.h"
#include "print/job/pdf_page_setup.h"
#include "print/job/print_destination.h"
#include "print/job/print_settings.h"
#include "runtime/form_window/form_window.h"
#include "util/numbers.h"

#include <QPrintDialog>
#include <QPrinter>

namespace zk {

namespace {

const QString kSetupTitle = QStringLiteral("打印设置");
const QString kNotSaved = QStringLiteral("打印设置无法写入cfg.ini");

// The printer choice of print_setup: the desktop's print dialog, or, where
// no printer is installed, the paper and orientation of the PDF output.
bool ChoosePrinter(QPrinter& printer, D_T1& form)
{
    if (!PrintersInstalled())
        return ChoosePdfPage(printer, &form, InteractionFor(&form));
    QPrintDialog dialog(&printer, &form);
    dialog.setWindowTitle(kSetupTitle);
    // Only printer and page settings are offered; file output, page ranges, current page and
    // selection are switched off.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    return InteractionFor(&form).RunDialog(dialog);
}

// The four control ids of print_pos_setup and print_pos_get, read from
// para_info (or the command element when it has none).
struct PositionControls {
    QWidget* formUid = nullptr;
    QWidget* button = nullptr;
    QWidget* left = nullptr;
    QWidget* top = nullptr;

    QString Section() const
    {
        // The section is named from the two controls' current texts, not from the running control.
        return PrintSectionName(ControlWindowText(formUid), ControlWindowText(button));
    }
};

PositionControls ReadPositionControls(const CXmlNode& command, const D_T1& form)
{
    const CXmlNodePtr info = command.GetChild(QStringLiteral("para_info"));
    const CXmlNode& node = info->IsNull() ? command : *info;
    // Each id attribute is read as a number and looked up among the form's controls.
    auto control = [&](const char* name) {
        return form.Control(AttrInt(node, QString::fromLatin1(name)));
    };
    return PositionControls{control("d_uid_id"), control("button_id"), control("left_id"),
                            control("top_id")};
}

QString ValueOrZero(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("0") : text;
}

} // namespace

bool PrintSetup(const CXmlNode& command, D_T1& form)
{
    form.print_section = PrintSectionName(form.menu_uid, RunningControlId(command));
    QPrinter printer(QPrinter::HighResolution);
    // With no printers, the printer is set to PDF before the stored settings are applied, to match
    // the PDF page dialog that ChoosePrinter then shows.
    if (!PrintersInstalled())
        printer.setOutputFormat(QPrinter::PdfFormat);
    ApplyStoredPrinter(printer, ReadStoredPrinter(form.print_section));
    // A cancelled dialog is not an error: nothing is written and the command succeeds.
    if (!ChoosePrinter(printer, form))
        return true;
    const StoredPrinter chosen = PrinterChoice(printer);
    // The choice is copied to each target's section. The first failed write stops the loop, and
    // targets before it stay written.
    for (int target : ParseIdList(AttrText(command, QStringLiteral("target_ids")))) {
        if (!WriteStoredPrinter(PrintSectionName(form.menu_uid, target), chosen)) {
            form.error_text = kNotSaved;
            return false;
        }
    }
    return true;
}

bool PrintPosSetup(const CXmlNode& command, D_T1& form)
{
    const PositionControls controls = ReadPositionControls(command, form);
    if (!WritePrintCorrectionTexts(controls.Section(),
                                   PrintCorrectionTexts{ControlWindowText(controls.left),
                                                        ControlWindowText(controls.top)})) {
        form.error_text = kNotSaved;
        return false;
    }
    return true;
}

bool PrintPosGet(const CXmlNode& command, D_T1& form)
{
    const PositionControls controls = ReadPositionControls(command, form);
    const PrintCorrectionTexts texts = ReadPrintCorrectionTexts(controls.Section());
    // A correction that was never stored reads as empty and is shown as "0".
    SetControlValue(controls.left, ValueOrZero(texts.left));
    SetControlValue(controls.top, ValueOrZero(texts.top));
    return true;
}

} // namespace zk
