// menu: a pop-up menu of the form's own controls at the mouse pointer;
// choosing an item clicks that control.

#include "data/xml/xml_node.h"
#include "data/xml/xml_nodes.h"
#include "forms/controls/control_registry.h"
#include "forms/controls/control_values.h"
#include "forms/dialogs/form_interaction.h"
#include "forms/resources/program_images.h"
#include "runtime/commands/grid_control_handlers.h"
#include "runtime/commands/grid_control_support.h"
#include "runtime/form_window/form_window.h"

#include <QCursor>
#include <QPointer>

namespace zk {

namespace {

// The check-mark pictures of menu items are the program's bitmaps 437–486,
// chosen by `color` 1–50.
constexpr int kFirstMenuColour = 1;
constexpr int kLastMenuColour = 50;
constexpr int kMenuBitmapBase = 436;

} // namespace

bool PopupMenu(const CXmlNode& command, D_T1& form)
{
    MenuRequest menu;
    QList<int> ids;
    const CXmlNodesPtr children = command.GetChildren();
    for (int i = 0; i < children->GetCount(); ++i) {
        const CXmlNodePtr child = children->GetItem(i);
        const int id = child->GetAttribute(QStringLiteral("id"), 0);
        MenuItem item;
        if (id == 0) {
            item.separator = true;
        } else {
            const QWidget* control = QueryControlById(form, id);
            item.text = Attr(*child, "name");
            if (item.text.isEmpty())
                item.text = ControlWindowText(control);
            item.enabled = control && control->isEnabled();
            const int colour = child->GetAttribute(QStringLiteral("color"), 0);
            if (colour >= kFirstMenuColour && colour <= kLastMenuColour)
                item.icon = ProgramIcon(kMenuBitmapBase + colour);
        }
        menu.items.append(item);
        ids.append(id);
    }
    menu.position = QCursor::pos();
    const int chosen = InteractionFor(&form).ChooseMenuItem(&form, menu);
    if (chosen < 0 || chosen >= ids.size() || ids[chosen] == 0)
        return true;
    // The control's command reaches the form as its click does: after this
    // script, as an action of its own.
    const int windowId = WindowIdOfElement(ids[chosen]);
    QPointer<D_T1> window = &form;
    QMetaObject::invokeMethod(
        &form,
        [window, windowId] {
            if (window)
                window->RunControlEvent(windowId, QStringLiteral("CLICK"));
        },
        Qt::QueuedConnection);
    return true;
}

} // namespace zk
