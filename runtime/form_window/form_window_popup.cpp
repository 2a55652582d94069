// Pop-up forms: a form opened by another one (show_dialog, an edit-with-button's
// pop-up), which refers back to its opener until it closes and may pick a value
// for one of the opener's controls.

#include "data/session/db_session.h"
#include "forms/controls/control_registry.h"
#include "forms/controls/control_values.h"
#include "forms/controls/file_edit_ctrl.h"
#include "forms/dialogs/form_interaction.h"
#include "runtime/form_window/form_window.h"

#include <QPointer>

#include <utility>

namespace zk {

D_T1* D_T1::OpenPopup(const PopupRequest& request)
{
    // Owned by this form: it goes when its opener goes, and a modal one blocks
    // this form's window only.
    auto* popup = new D_T1(app_, this, default_font_);
    popup->opener = this;
    popup->modal_popup = request.modal;
    popup->menu_uid = request.menuUid.isEmpty() ? QStringLiteral("0") : request.menuUid;
    popup->form_type = request.type;
    popup->form_type2 = request.type2;
    popup->form_index = request.index;
    popup->disabled_ids = request.disabledIds;
    popup->hidden_ids = request.hiddenIds;
    popup->picking_target = request.pickingTarget;
    popup->column_offset = request.columnOffset;
    if (!request.element->IsNull()) {
        popup->form_id = request.formId;
        popup->ShareFormElement(document_, request.element);
    } else if (popup->LoadDefinition(request.definition)) {
        popup->form_id =
            popup->Document()->GetRoot()->GetAttribute(QStringLiteral("id"), QStringLiteral("0"));
    } else {
        delete popup;
        return nullptr;
    }
    if (request.modal)
        popup->setWindowModality(Qt::WindowModal);
    else
        popup->setAttribute(Qt::WA_DeleteOnClose);

    QPointer<D_T1> alive(popup);
    const bool open = popup->Create();
    if (!alive)
        return nullptr;
    if (!open) {
        // It closed itself during its start (no `pos`, or INIT asked for it).
        popup->deleteLater();
        return nullptr;
    }
    if (request.toWndText)
        SetControlText(popup->Control(request.toWndId), *request.toWndText);
    if (!request.modal)
        return popup;
    InteractionFor(this).RunModalForm(*popup);
    if (alive)
        alive->deleteLater();
    return nullptr;
}

void D_T1::QueuePopup(PopupRequest request)
{
    queued_popups_.append(std::move(request));
}

void D_T1::OpenQueuedPopups()
{
    const QList<PopupRequest> requests = std::exchange(queued_popups_, {});
    QPointer<D_T1> alive(this);
    for (const PopupRequest& request : requests) {
        if (!alive)
            return;
        OpenPopup(request);
    }
}

void D_T1::OpenPickerFor(CFileEditCtrl& box)
{
    // As every event while an action runs, a click then is dropped: the pop-up's own
    // statements would wait for this form's transaction.
    if (busy || closing_)
        return;
    PopupRequest request;
    request.modal = true;
    request.index = box.Text();
    request.pickingTarget = QStringLiteral("0:%1").arg(ElementIdOf(&box));
    request.columnOffset = box.MinLength();
    const QStringList parts = box.PopupText().split(QLatin1Char(':'));
    if (parts.size() < 2) {
        // The box's own inline form: part of this form's definition, and of its rights.
        request.definition = box.PopupDefinition();
        request.menuUid = menu_uid;
    } else {
        QString error;
        if (LoadStoredDefinition(app_, parts[1], request.definition, error) <= 0) {
            if (!error.isEmpty())
                ShowPlainBox(error);
            return;
        }
        request.menuUid = parts[1];
        request.disabledIds = parts.value(2);
        request.hiddenIds = parts.value(3);
    }
    OpenPopup(request);
}

bool D_T1::HandPickedValue(const QString& value)
{
    if (picking_target.isEmpty())
        return false;
    picked_value = value;
    close_requested = true;
    return true;
}

void D_T1::DeliverPickedValue()
{
    if (!picked_value)
        return;
    const QString value = *std::exchange(picked_value, std::nullopt);
    QWidget* target = opener ? FindControl(picking_target) : nullptr;
    if (!target || target == this)
        return;
    // An edit box with a button takes the value as its pop-up's result: into the
    // grid cell it edits, or into itself with its change and leave scripts.
    if (auto* box = qobject_cast<CFileEditCtrl*>(target))
        box->AcceptPopupResult(value);
    else
        SetControlValue(target, value);
}

} // namespace zk
