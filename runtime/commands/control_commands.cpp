// Commands that act on the form's controls: sendmessage, send_click,
// set_focus, set_btn_state, get_btn_state, show, copycontent and click_page.

#include "data/xml/xml_node.h"
#include "data/xml/xml_nodes.h"
#include "forms/controls/control_registry.h"
#include "forms/controls/control_values.h"
#include "forms/controls/zk_edit.h"
#include "runtime/commands/grid_control_handlers.h"
#include "runtime/commands/grid_control_support.h"
#include "runtime/commands/query_form.h"
#include "runtime/form_window/form_window.h"
#include "util/gui/copy_to_clipboard.h"
#include "util/numbers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

namespace zk {

namespace {

// Runs a control's script of an event within the current run (no transaction
// of its own); a missing or disabled control, or one without that script, is
// skipped.
bool RunControlScript(D_T1& form, QWidget* control, const QString& eventName)
{
    if (!control || !control->isEnabled())
        return true;
    const int windowId = WindowIdOf(control);
    if (!form.HasEvent(windowId, eventName))
        return true;
    return form.RunEventScript(windowId, eventName);
}

// The values and targets of show and set_btn_state, read as able reads them:
// para_info_where (escaped) or else para_info (as it stands).
std::optional<QStringList> AbleValues(const CXmlNode& command, D_T1& form, bool literal)
{
    const CXmlNodePtr where = command.GetChild(QStringLiteral("para_info_where"));
    if (!where->IsNull())
        return AbleLikeValues(form, command, *where, ConditionRule::EscapedFragmentOfValue, true,
                              literal);
    return AbleLikeValues(form, command, *command.GetChild(QStringLiteral("para_info")),
                          ConditionRule::PlainValue, true, literal);
}

// A click where a person would click: a button clicks itself (a check box
// changes first), any other control gets a press and a release at its
// centre.
void Click(QWidget* control)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->click();
        return;
    }
    const QPointF centre = QRectF(control->rect()).center();
    const QPointF global = control->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    const QPointer<QWidget> guard(control);
    QApplication::sendEvent(control, &press);
    if (guard)
        QApplication::sendEvent(control, &release);
}

} // namespace

bool SendMessage(const CXmlNode& command, D_T1& form)
{
    QWidget* control = QueryControlById(form, ToInt(Attr(command, "target_ids")));
    return RunControlScript(form, control, Attr(command, "values"));
}

bool SendClick(const CXmlNode& command, D_T1& form)
{
    // Posted, as the window messages were: the click arrives after the current
    // run, as a person's would, then the form is activated.
    QPointer<QWidget> control = QueryControl(form, Attr(command, "target_ids"));
    QPointer<D_T1> window = &form;
    QMetaObject::invokeMethod(
        &form,
        [control, window] {
            if (control)
                Click(control);
            if (window)
                window->activateWindow();
        },
        Qt::QueuedConnection);
    return true;
}

bool SetFocus(const CXmlNode& command, D_T1& form)
{
    QWidget* control = QueryControl(form, Attr(command, "target_ids"));
    if (!control)
        return true;
    if (auto* edit = qobject_cast<ZkEdit*>(control)) {
        edit->Editor()->setFocus();
        edit->SelectAllCaretAtStart();
        return true;
    }
    control->setFocus();
    return true;
}

bool SetBtnState(const CXmlNode& command, D_T1& form)
{
    const std::optional<QStringList> values = AbleValues(command, form, false);
    if (!values)
        return false;
    if (values->isEmpty())
        return true;
    const QStringList targets = SplitTargets(Attr(command, "target_ids"));
    if (!CountsMatch(form, values->size(), targets.size()))
        return false;
    for (qsizetype k = 0; k < targets.size(); ++k)
        SetCheckState(QueryControl(form, targets[k]), ToInt(values->at(k)));
    return true;
}

bool GetBtnState(const CXmlNode& command, D_T1& form)
{
    const int state = GetCheckState(QueryControl(form, Attr(command, "target_ids")));
    SetControlText(QueryControl(form, Attr(command, "values")), QString::number(state));
    return true;
}

bool Show(const CXmlNode& command, D_T1& form)
{
    const std::optional<QStringList> values = AbleValues(command, form, true);
    if (!values)
        return false;
    if (values->isEmpty())
        return true;
    const QStringList targets = SplitTargets(Attr(command, "target_ids"));
    // Fewer targets than values is refused; a surplus target takes the last value.
    if (targets.size() < values->size())
        return CountsMatch(form, values->size(), targets.size());
    for (qsizetype k = 0; k < targets.size(); ++k) {
        if (QWidget* control = QueryControl(form, targets[k]))
            control->setVisible(ToInt(values->value(k, values->last())) > 0);
    }
    return true;
}

bool CopyContent(const CXmlNode& command, D_T1& form)
{
    QString text = Attr(command, "values");
    text.replace(QStringLiteral("{{\\n}}"), QStringLiteral("\r\n"));
    text.replace(QStringLiteral("{{\\t}}"), QStringLiteral("\t"));
    const CXmlNodesPtr sources = command.GetChild(QStringLiteral("para_info"))->GetChildren();
    for (int k = 0; k < sources->GetCount(); ++k) {
        const QWidget* control = QueryControl(form, Attr(*sources->GetItem(k), "value"));
        if (!control)
            return false;
        text.replace(QStringLiteral("{{p%1}}").arg(k + 1), ControlWindowText(control));
    }
    CopyToClipboard(text);
    return true;
}

bool ClickPage(const CXmlNode& command, D_T1& form)
{
    const CXmlNodePtr parameters = command.GetChild(QStringLiteral("para_info"));
    FormPageState& page = FormPaging(form);
    switch (ToInt(Attr(*parameters, "page"))) {
    case 1:
        page.current_page = 1;
        break;
    case 2:
        page.current_page -= 1;
        break;
    case 3:
        page.current_page += 1;
        break;
    case 4:
        page.current_page = page.page_count;
        break;
    default:
        break;
    }
    // The button's select_info_table reads the page just chosen instead of
    // starting again at the first.
    page.restart_paging = false;
    RunControlScript(form, QueryControlById(form, ToInt(Attr(*parameters, "button_id"))),
                     QStringLiteral("CLICK"));
    page.restart_paging = true;
    return true;
}

} // namespace zk
