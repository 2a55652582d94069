/*
 * Keeps one FormPrintState per form as a child object that filters the form's events and refuses
 * Close while printing_ is false.
 */
#include "print/job/form_print_state.h"

#include "runtime/form_window/form_window.h"

#include <QEvent>

namespace zk {

FormPrintState::FormPrintState(D_T1& form)
    : QObject(&form)
{
    form.installEventFilter(this);
}

FormPrintState& FormPrintState::Of(D_T1& form)
{
    // Only direct children are searched. The new state's parent is the form, so it is found on the
    // next call and deleted with the form.
    if (auto* state = form.findChild<FormPrintState*>(QString(), Qt::FindDirectChildrenOnly))
        return *state;
    return *new FormPrintState(form);
}

bool FormPrintState::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && !printing_) {
        // Ignoring the event and returning true together stop the close and keep the event from
        // reaching the form.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zk
