// The steps that act on one control: type, set, click, browse, event, key.

#include "formrun/form_runner.h"
#include "formrun/step_file.h"
#include "formrun/step_support.h"
#include "formrun/step_vocabulary.h"
#include "forms/controls/control_values.h"
#include "forms/controls/file_edit_ctrl.h"
#include "forms/controls/zk_edit.h"
#include "runtime/definition/form_events.h"
#include "runtime/form_window/form_window.h"

#include <QAbstractButton>
#include <QSignalBlocker>

namespace zk::formrun {

namespace {

// A control a person can reach: shown and enabled.
QWidget* ReachableControl(FormRunner& runner, const QString& reference, QString& problem)
{
    QWidget* control = runner.Control(reference, problem);
    if (!control)
        return nullptr;
    if (!control->isVisibleTo(control->window())) {
        problem = QStringLiteral("控件 %1 不可见").arg(reference);
        return nullptr;
    }
    if (!control->isEnabled()) {
        problem = QStringLiteral("控件 %1 已禁用").arg(reference);
        return nullptr;
    }
    return control;
}

StepResult Type(FormRunner& runner, const Step& step)
{
    QString problem;
    QWidget* control = ReachableControl(runner, step.args[0], problem);
    if (!control)
        return StepResult::Fail(problem);
    if (auto* box = qobject_cast<ZkEdit*>(control); box && box->IsReadOnly())
        return StepResult::Fail(QStringLiteral("控件 %1 只读").arg(step.args[0]));
    TypeInto(runner, control, step.args[1]);
    return StepResult::Ok();
}

StepResult Set(FormRunner& runner, const Step& step)
{
    QString problem;
    QWidget* control = runner.Control(step.args[0], problem);
    if (!control)
        return StepResult::Fail(problem);
    // No events: the scripts of the control do not hear of it.
    const QSignalBlocker quiet(control);
    SetControlText(control, step.args[1]);
    return StepResult::Ok();
}

StepResult Click(FormRunner& runner, const Step& step)
{
    QString problem;
    QWidget* control = ReachableControl(runner, step.args[0], problem);
    if (!control)
        return StepResult::Fail(problem);
    // A button is clicked as the mouse clicks it (a check box changes its
    // state first); the form routes that to CLICK.
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->click();
        return StepResult::Ok();
    }
    if (D_T1* form = FormRunner::FormOf(control))
        form->RunControlEvent(FormRunner::WindowIdOf(control), QStringLiteral("CLICK"));
    return StepResult::Ok();
}

// The small button inside an edit-with-button box, as the mouse presses it: its
// text or colour dialog, or its pop-up form (played by the steps that follow).
StepResult Browse(FormRunner& runner, const Step& step)
{
    QString problem;
    QWidget* control = ReachableControl(runner, step.args[0], problem);
    if (!control)
        return StepResult::Fail(problem);
    auto* box = qobject_cast<CFileEditCtrl*>(control);
    if (!box || !box->IsButtonVisible())
        return StepResult::Fail(QStringLiteral("控件 %1 没有按钮").arg(step.args[0]));
    box->ClickButton();
    return StepResult::Ok();
}

StepResult Event(FormRunner& runner, const Step& step)
{
    QString problem;
    QWidget* control = runner.Control(step.args[0], problem);
    if (!control)
        return StepResult::Fail(problem);
    D_T1* form = FormRunner::FormOf(control);
    const int windowId = FormRunner::WindowIdOf(control);
    const QString& name = step.args[1];
    if (!form || !form->HasEvent(windowId, name))
        return StepResult::Fail(QStringLiteral("控件 %1 没有 %2 脚本").arg(step.args[0], name));
    // RCLICK runs its script only, as the form routes it.
    if (name == u"RCLICK")
        form->RunEventScript(windowId, name);
    else
        form->RunControlEvent(windowId, name);
    return StepResult::Ok();
}

StepResult Key(FormRunner& runner, const Step& step)
{
    QString problem;
    QWidget* control = ReachableControl(runner, step.args[0], problem);
    if (!control)
        return StepResult::Fail(problem);
    PressKey(runner, control, step.args[1]);
    return StepResult::Ok();
}

} // namespace

std::vector<StepEntry> InputSteps()
{
    using A = ArgKind;
    using R = StepEntry::Role;
    return {
        {QStringLiteral("type"),
         {A::Reference, A::Text},
         {},
         Type,
         R::Drive,
         QStringLiteral("type REF \"text\"")},
        {QStringLiteral("set"),
         {A::Reference, A::Text},
         {},
         Set,
         R::Drive,
         QStringLiteral("set REF \"text\"")},
        {QStringLiteral("click"), {A::Reference}, {}, Click, R::Drive, QStringLiteral("click REF")},
        {QStringLiteral("browse"),
         {A::Reference},
         {},
         Browse,
         R::Drive,
         QStringLiteral("browse REF")},
        {QStringLiteral("event"),
         {A::Reference, A::Choice},
         ControlEventNames(),
         Event,
         R::Drive,
         QStringLiteral("event REF NAME")},
        {QStringLiteral("key"),
         {A::Reference, A::Choice},
         KeyNames(),
         Key,
         R::Drive,
         QStringLiteral("key REF Return|Escape|Tab|Up|Down|F1…F24|…")},
    };
}

} // namespace zk::formrun
