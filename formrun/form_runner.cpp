/*
 * Opens one form and plays a step list against it. Drive steps run between an interaction
 * BeginAction and a Settle of the event loop. The constructor registers PlayModal with the
 * ScriptInteraction, so a step that opens a modal pop-up goes on playing the list from inside that
 * pop-up's own loop. Both loops share the position in `steps_`/`next_` and the pass and fail
 * counts. Form() always resolves to the deepest visible pop-up, so steps act on whatever window is
 * on top.
 */
#include "formrun/form_runner.h"

#include "data/session/db_session.h"
#include "formrun/run_options.h"
#include "formrun/runner_app.h"
#include "formrun/script_interaction.h"
#include "formrun/step_file.h"
#include "formrun/step_vocabulary.h"
#include "formrun/transcript.h"
#include "forms/controls/control_registry.h"
#include "forms/controls/zk_tree_ctrl.h"
#include "forms/grid/list_ctrl_ex.h"
#include "runtime/form_window/form_window.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace zk::formrun {

namespace {

const QString kClosed = QStringLiteral("窗口已关闭");
// Why OpenFormWindow gave no window.
const QString kNotShown =
    QStringLiteral("定义不是有效的 XML，head 没有 pos，或窗口在初始化时关闭了自己");

} // namespace

FormRunner::FormRunner(FormRunApp& app, ScriptInteraction& interaction, Transcript& out)
    : app_(app)
    , interaction_(interaction)
    , out_(out)
{
    // The lambda captures `this`; the destructor clears it so the interaction never calls into a
    // destroyed runner.
    interaction_.SetModalPlayer([this](QDialog& popup) { return PlayModal(popup); });
}

FormRunner::~FormRunner()
{
    interaction_.SetModalPlayer({});
    // The window goes before the application state it reads.
    delete form_.data();
}

bool FormRunner::OpenForm(const FormRunOptions& options, QString& error)
{
    AppContext& context = app_.Context();
    // Opening the form is treated as an action of its own, the same as each Drive step.
    interaction_.BeginAction();
    D_T1* form = nullptr;
    if (!options.formFile.isEmpty()) {
        QFile file(options.formFile);
        if (!file.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("不能读取窗口定义文件 %1: %2")
                        .arg(options.formFile, file.errorString());
            return false;
        }
        // The window is named after the file's base name: "forms/order.v2.xml" gives "order.v2".
        form = OpenFormWindow(context, QString::fromUtf8(file.readAll()), QString(), QString(),
                              QStringLiteral("0"), QFileInfo(options.formFile).completeBaseName(),
                              QString());
        if (!form)
            error = QStringLiteral("窗口定义 %1 没有打开: %2").arg(options.formFile, kNotShown);
    } else {
        // The name of the navigation item, as the main window passes it on.
        CDbSession session;
        app_.PrepareSession(session);
        QString name;
        if (!session.EnsureOpen()) {
            error = SessionProblem(session);
            return false;
        }
        const bool found = session.IsFind(
            QStringLiteral("SELECT name_0 FROM c_menu_dh WHERE uid_0=%1").arg(options.uid), name);
        // Only the name is needed, so the session closes before the window opens.
        session.Close();
        if (!found) {
            error = QStringLiteral("c_menu_dh 中没有 uid 为 %1 的菜单").arg(options.uid);
            return false;
        }
        form = OpenFormWindowByUid(context, options.uid, 1, name, QString(), QString(), QString(),
                                   &error);
        // OpenFormWindowByUid may have set its own reason; the generic one is used only when it
        // did not.
        if (!form && error.isEmpty())
            error = QStringLiteral("菜单 %1 的窗口没有打开: %2").arg(options.uid, kNotShown);
    }
    if (!form)
        return false;
    form_ = form;
    Activate();
    // Lets work posted during INIT finish before the first step runs.
    Settle();
    return true;
}

int FormRunner::Play(const QList<Step>& steps)
{
    steps_ = &steps;
    next_ = 0;
    passed_ = 0;
    failed_ = 0;
    // Starting from the form means a window line is printed only after a change.
    shown_ = form_;
    // A step that opens a modal pop-up plays the following ones itself (PlayModal).
    while (next_ < steps.size())
        RunStep(steps[next_++]);
    // An answer that nothing asked for means the form did not ask what the
    // step file expected it to ask.
    for (int line : interaction_.UnusedAnswers()) {
        // Every step on the answer's line gets a failure line, but each unused answer counts one
        // failure.
        for (const Step& step : steps)
            if (step.line == line)
                out_.Failed(step, QStringLiteral("没有问题或对话框用到这个回答"));
        ++failed_;
    }
    out_.Summary(passed_, failed_);
    steps_ = nullptr;
    return failed_ > 0 ? 1 : 0;
}

void FormRunner::RunStep(const Step& step)
{
    const StepEntry& entry = *step.entry;
    StepResult result;
    // A Drive step fails without running once no form is open.
    if (entry.role == StepEntry::Role::Drive && !Form()) {
        result = StepResult::Fail(kClosed);
    } else {
        if (entry.role == StepEntry::Role::Drive)
            interaction_.BeginAction();
        result = entry.run(*this, step);
        if (entry.role == StepEntry::Role::Drive)
            Settle();
    }
    if (result.ok) {
        out_.Passed(step);
        // Every failure counts, but only Expect steps count as passes.
        if (entry.role == StepEntry::Role::Expect)
            ++passed_;
    } else {
        out_.Failed(step, result.found);
        ++failed_;
    }
    NoteWindowChange();
}

int FormRunner::PlayModal(QDialog& popup)
{
    // A step may delete the pop-up, so it is watched through a QPointer.
    QPointer<QDialog> open(&popup);
    Activate();
    NoteWindowChange();
    // Outside Play, `steps_` is null, so no steps run and the pop-up is cancelled at once.
    while (open && open->isVisible() && steps_ && next_ < steps_->size())
        RunStep((*steps_)[next_++]);
    if (open && open->isVisible()) {
        out_.Line(QStringLiteral("popup [%1] cancelled: no steps left")
                      .arg(Transcript::OneLine(open->windowTitle())));
        open->reject();
    }
    // A pop-up that was deleted reads as rejected.
    return open ? open->result() : int(QDialog::Rejected);
}

void FormRunner::NoteWindowChange()
{
    D_T1* current = Form();
    if (!current || current == shown_)
        return;
    shown_ = current;
    out_.Line(QStringLiteral("window [%1]").arg(Transcript::OneLine(current->windowTitle())));
}

D_T1* FormRunner::Form() const
{
    // Pop-ups are windows owned by the form that opened them.
    D_T1* form = form_.data();
    while (form) {
        D_T1* newest = nullptr;
        // Among the direct children, the last visible window in child order is taken. Repeating
        // from there reaches a pop-up opened from a pop-up.
        for (D_T1* child : form->findChildren<D_T1*>(Qt::FindDirectChildrenOnly))
            if (child->isWindow() && child->isVisible())
                newest = child;
        if (!newest)
            break;
        form = newest;
    }
    return form;
}

QWidget* FormRunner::Control(const QString& reference, QString& problem) const
{
    D_T1* form = Form();
    if (!form) {
        problem = kClosed;
        return nullptr;
    }
    QWidget* control = form->FindControl(reference);
    // A reference that resolves to the form itself is treated as not found.
    if (!control || control == form)
        problem = QStringLiteral("找不到控件 %1").arg(reference);
    return control == form ? nullptr : control;
}

CListCtrlEx* FormRunner::Grid(const QString& id, QString& problem) const
{
    QWidget* control = Control(id, problem);
    auto* grid = qobject_cast<CListCtrlEx*>(control);
    // When Control found nothing, its own problem is kept.
    if (control && !grid)
        problem = QStringLiteral("控件 %1 不是表格").arg(id);
    return grid;
}

CZkTreeCtrl* FormRunner::Tree(const QString& id, QString& problem) const
{
    QWidget* control = Control(id, problem);
    auto* tree = qobject_cast<CZkTreeCtrl*>(control);
    if (control && !tree)
        problem = QStringLiteral("控件 %1 不是树").arg(id);
    return tree;
}

D_T1* FormRunner::FormOf(QWidget* control)
{
    // The search starts at the parent, so a control that is itself a form gives the form around
    // it.
    for (QWidget* w = control ? control->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* form = qobject_cast<D_T1*>(w))
            return form;
    return nullptr;
}

int FormRunner::WindowIdOf(QWidget* control)
{
    return zk::WindowIdOf(control);
}

void FormRunner::Activate()
{
    QPointer<D_T1> form = Form();
    if (!form)
        return;
    form->activateWindow();
    // The window system answers the request with an event of its own.
    QElapsedTimer waited;
    waited.start();
    // Waits at most about 200 ms, handling events 10 ms at a time, then goes on even if the window
    // never became active. The QPointer ends the wait if the form closes.
    while (form && QApplication::activeWindow() != form && waited.elapsed() < 200)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

void FormRunner::Settle(int ms)
{
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    // With 0, no nested loop runs; only the pending events are handled.
    if (ms > 0) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QApplication::processEvents();
    // A closed form deletes itself from the event loop.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool FormRunner::Query(const QString& sql, QStringList& lines, QString& error)
{
    CDbSession session;
    app_.PrepareSession(session);
    session.traceAction.event = QStringLiteral("EXPECT");
    QStringList names;
    QStringList values;
    // QueryTable returns all values in one flat list, row after row.
    const bool ok = session.EnsureOpen() && session.QueryTable(sql, names, values);
    if (!ok)
        error = SessionProblem(session);
    session.Close();
    // The values as they are: a tab or a line break inside one is written as such in
    // the step file's text too.
    lines.clear();
    // With two columns, the values a, b, c, d give the lines "a\tb" and "c\td". No column names
    // means no lines.
    for (qsizetype i = 0; names.size() > 0 && i < values.size(); i += names.size())
        lines.append(values.mid(i, names.size()).join(u'\t'));
    return ok;
}

} // namespace zk::formrun
