// The steps around the form's actions: answer, file, menu, wait, snapshot, close.

#include "formrun/form_runner.h"
#include "formrun/script_interaction.h"
#include "formrun/step_file.h"
#include "formrun/step_vocabulary.h"
#include "runtime/form_window/form_window.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>

namespace zk::formrun {

namespace {

// Queues the answer, tagged with the step's line, for a box the form opens later; nothing is
// answered now, so the step itself succeeds.
StepResult Answer(FormRunner& runner, const Step& step)
{
    runner.Interaction().QueueAnswer(step.line, step.args[0]);
    return StepResult::Ok();
}

// Like Answer, the path is only queued, tagged with the step's line, for a file request the form
// makes later.
StepResult File(FormRunner& runner, const Step& step)
{
    runner.Interaction().QueueFile(step.line, step.args[0]);
    return StepResult::Ok();
}

StepResult Menu(FormRunner& runner, const Step& step)
{
    runner.Interaction().QueueMenuChoice(step.line, step.args[0]);
    return StepResult::Ok();
}

// args[0] was parsed as a Number: the milliseconds handed to Settle.
StepResult Wait(FormRunner& runner, const Step& step)
{
    // What timers show meanwhile belongs to the action before.
    runner.Settle(step.args[0].toInt());
    return StepResult::Ok();
}

// The control (0: the whole form) as it is drawn now, written as a PNG file
// for a person to look at.
StepResult Snapshot(FormRunner& runner, const Step& step)
{
    QString problem;
    // The literal "0" picks the whole form; any other reference goes through Control, which may
    // fill in problem.
    QWidget* control =
        step.args[0] == QLatin1String("0") ? runner.Form() : runner.Control(step.args[0], problem);
    if (!control)
        return StepResult::Fail(problem.isEmpty() ? QStringLiteral("窗口已关闭") : problem);
    const QString path = step.args[1];
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath creates any missing folders first; either failure gives the same message naming the
    // path.
    if (!QDir().mkpath(folder) || !control->grab().save(path, "PNG"))
        return StepResult::Fail(QStringLiteral("无法写入 ") + path);
    return StepResult::Ok();
}

StepResult Close(FormRunner& runner, const Step&)
{
    // This entry has the Drive role, whose rule is that the form must be open.
    runner.Form()->close();
    return StepResult::Ok();
}

} // namespace

std::vector<StepEntry> FlowSteps()
{
    using A = ArgKind;
    using R = StepEntry::Role;
    // Only close has the Drive role here; the others are Other, so none of them counts as a check.
    return {
        {QStringLiteral("answer"),
         {A::Choice},
         {QStringLiteral("yes"), QStringLiteral("no"), QStringLiteral("ok"),
          QStringLiteral("cancel")},
         Answer,
         R::Other,
         QStringLiteral("answer yes|no|ok|cancel")},
        {QStringLiteral("file"), {A::Text}, {}, File, R::Other, QStringLiteral("file \"PATH\"")},
        {QStringLiteral("menu"), {A::Text}, {}, Menu, R::Other, QStringLiteral("menu \"ITEM\"")},
        {QStringLiteral("wait"), {A::Number}, {}, Wait, R::Other, QStringLiteral("wait MS")},
        {QStringLiteral("snapshot"),
         {A::Reference, A::Text},
         {},
         Snapshot,
         R::Other,
         QStringLiteral("snapshot REF \"PATH.png\"")},
        {QStringLiteral("close"), {}, {}, Close, R::Drive, QStringLiteral("close")},
    };
}

} // namespace zk::formrun
