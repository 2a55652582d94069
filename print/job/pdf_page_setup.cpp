/*
 * Builds and runs a modal page dialog for PDF output: a paper list of six sizes, portrait and
 * landscape buttons, and an output list with one fixed entry, all preset from the printer's
 * current page layout. Only an accepted dialog writes the chosen size and orientation back to the
 * printer; a cancel leaves it as it was.
 */
#include "print/job/pdf_page_setup.h"

#include "forms/dialogs/form_interaction.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zk {

bool ChoosePdfPage(QPrinter& printer, QWidget* parent, FormInteraction& interaction)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("打印设置"));
    auto* paper = new QComboBox(&dialog);
    // Each item carries its QPageSize id as data, which both the preselection and the result read
    // back.
    for (QPageSize::PageSizeId id : {QPageSize::A4, QPageSize::A5, QPageSize::A3, QPageSize::B5,
                                     QPageSize::Letter, QPageSize::Legal})
        paper->addItem(QPageSize::name(id), int(id));
    const int current = paper->findData(int(printer.pageLayout().pageSize().id()));
    // A page size outside the list gives -1, so the first entry, A4, is shown instead.
    paper->setCurrentIndex(qMax(0, current));
    auto* portrait = new QRadioButton(QStringLiteral("纵向"), &dialog);
    auto* landscape = new QRadioButton(QStringLiteral("横向"), &dialog);
    (printer.pageLayout().orientation() == QPageLayout::Landscape ? landscape : portrait)
        ->setChecked(true);
    auto* orientation = new QVBoxLayout;
    orientation->addWidget(portrait);
    orientation->addWidget(landscape);

    // Holds a single entry and is never read back.
    auto* output = new QComboBox(&dialog);
    output->addItem(QStringLiteral("PDF文件(未安装打印机)"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("打印机:"), output);
    form->addRow(QStringLiteral("纸张:"), paper);
    form->addRow(QStringLiteral("方向:"), orientation);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Every widget is created with the dialog as parent and every layout ends up inside the
    // dialog's layout, so all of them are destroyed with the dialog when the function returns.
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);

    if (!interaction.RunDialog(dialog))
        return false;
    printer.setPageSize(QPageSize(QPageSize::PageSizeId(paper->currentData().toInt())));
    printer.setPageOrientation(landscape->isChecked() ? QPageLayout::Landscape
                                                      : QPageLayout::Portrait);
    return true;
}

} // namespace zk
