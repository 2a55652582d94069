/*
 * Puts the real Qt dialogs behind FormInteraction and picks which interaction a widget's form
 * uses. InteractionFor climbs from a widget to the nearest ControlHost and uses its interaction,
 * falling back to one static DesktopInteraction. Each desktop method maps its dialog's outcome to
 * the interface's conventions: 1 or 2 for boxes, an empty path, nullopt, or -1.
 */
#include "forms/dialogs/form_interaction.h"

#include "forms/controls/control_host.h"
#include "forms/dialogs/dialog_text_box_info.h"
#include "forms/dialogs/zk_message_box.h"
#include "util/gui/open_with_shell.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>

namespace zk {

int DesktopInteraction::ShowBox(QWidget* parent, const BoxRequest& box)
{
    // Non-plain boxes go to the program's own ShowBox with withCancel passed unchanged, and its
    // result is returned as it is.
    if (!box.plain)
        return zk::ShowBox(parent, box.text, box.caption, box.withCancel);
    const QString caption = box.caption.isEmpty() ? QApplication::applicationName() : box.caption;
    if (box.withCancel == 0) {
        QMessageBox::information(parent, caption, box.text);
        // An information box has only OK, so it reports 1 however it was closed.
        return 1;
    }
    // Any result other than Ok, including the box being closed, maps to 2.
    return QMessageBox::question(parent, caption, box.text,
                                 QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok
               ? 1
               : 2;
}

QString DesktopInteraction::ChooseFile(QWidget* parent, const FileRequest& request)
{
    return request.save ? QFileDialog::getSaveFileName(parent, request.caption, request.directory,
                                                       request.filter)
                        : QFileDialog::getOpenFileName(parent, request.caption, request.directory,
                                                       request.filter);
}

bool DesktopInteraction::OpenExternal(const QString& pathOrUrl)
{
    return OpenWithShell(pathOrUrl);
}

std::optional<QString> DesktopInteraction::EditText(QWidget* parent, const QString& text)
{
    Dialog_TextBox_Info dialog(parent);
    dialog.text = text;
    // Only an exec result of 1 counts as confirmed; the edited text is read from the dialog's
    // result field after it closes.
    if (dialog.exec() != 1)
        return std::nullopt;
    return dialog.result;
}

std::optional<QColor> DesktopInteraction::PickColour(QWidget* parent, const QColor& initial)
{
    const QColor chosen = QColorDialog::getColor(initial, parent);
    // QColorDialog::getColor returns an invalid colour when the dialog is cancelled.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

bool DesktopInteraction::RunDialog(QDialog& dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

int DesktopInteraction::ChooseMenuItem(QWidget* parent, const MenuRequest& request)
{
    QMenu menu(parent);
    QList<QAction*> actions;
    for (const MenuItem& item : request.items) {
        QAction* action =
            item.separator ? menu.addSeparator() : menu.addAction(item.icon, item.text);
        action->setEnabled(item.enabled);
        // Separators are appended too, so an action's index in actions equals its item's index in
        // the request.
        actions.append(action);
    }
    QAction* chosen = menu.exec(request.position);
    // exec returns null when the menu is dismissed, which becomes -1.
    return chosen ? int(actions.indexOf(chosen)) : -1;
}

bool DesktopInteraction::RedirectPrintJob(QPrinter&, const QString&, bool)
{
    // The desktop never reroutes a job; callers go on with their own print dialog or preview.
    return false;
}

void DesktopInteraction::RunFailed(QWidget*, const QString&, const QString&) {}

int FormInteraction::RunModalForm(QDialog& form)
{
    return form.exec();
}

FormInteraction& DesktopInteractionInstance()
{
    // A function-local static, created on the first call; C++11 makes that initialisation
    // thread-safe.
    static DesktopInteraction desktop;
    return desktop;
}

FormInteraction& InteractionFor(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const auto* host = dynamic_cast<const ControlHost*>(w)) {
            if (FormInteraction* interaction = host->Interaction())
                return *interaction;
            // The search stops at the nearest host even when it names no interaction; hosts
            // further up are not asked.
            break;
        }
    }
    return DesktopInteractionInstance();
}

} // namespace zk
