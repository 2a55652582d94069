#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

// Opens one form as the client's navigation opens it and plays a step file
// against it. The step functions (steps_*.cpp) reach the form, its controls,
// the script interaction and the transcript through this class.

namespace zk {
class CListCtrlEx;
class CZkTreeCtrl;
class D_T1;
} // namespace zk

namespace zk::formrun {

class FormRunApp;
class ScriptInteraction;
class Transcript;
struct FormRunOptions;
struct Step;

class FormRunner {
public:
    FormRunner(FormRunApp& app, ScriptInteraction& interaction, Transcript& out);
    ~FormRunner();
    FormRunner(const FormRunner&) = delete;
    FormRunner& operator=(const FormRunner&) = delete;

    // Opens the definition file or the stored form of the options, with the
    // full start sequence (rights, open log, INIT). False with the reason.
    bool OpenForm(const FormRunOptions& options, QString& error);

    // Plays the steps in order and prints the summary: 0 when every step held,
    // 1 when one failed.
    int Play(const QList<Step>& steps);

    // Plays the steps that follow against a modal pop-up form until it closes;
    // one still open when the steps run out is cancelled. Its dialog result.
    int PlayModal(QDialog& popup);

    // --- For the step functions -------------------------------------------------
    // The form the steps act on: the newest pop-up window still open above the
    // form (show_dialog, an edit box's picker), else the form; null once it is
    // closed.
    D_T1* Form() const;
    ScriptInteraction& Interaction() { return interaction_; }
    Transcript& Out() { return out_; }

    // The control a reference names on the form; null with what went wrong.
    QWidget* Control(const QString& reference, QString& problem) const;
    // The grid or tree of an element id on the form; null with what went wrong.
    CListCtrlEx* Grid(const QString& id, QString& problem) const;
    CZkTreeCtrl* Tree(const QString& id, QString& problem) const;

    // The form window whose scripts a control runs (a tab page's own form, an
    // opener's), and the control's window id there.
    static D_T1* FormOf(QWidget* control);
    static int WindowIdOf(QWidget* control);

    // Makes the form the active window, so that focus and keys behave as for
    // a person at the keyboard.
    void Activate();
    // Lets posted events and timers run: for `ms` milliseconds, or (0) until
    // nothing is pending.
    void Settle(int ms = 0);

    // The rows of a query through a session like the form's main session
    // (also after the form closed): one line a row, its values joined by tabs,
    // without the header.
    bool Query(const QString& sql, QStringList& lines, QString& error);

private:
    void RunStep(const Step& step);
    // Writes a line when the steps move to another window.
    void NoteWindowChange();

    FormRunApp& app_;
    ScriptInteraction& interaction_;
    Transcript& out_;
    QPointer<D_T1> form_;
    // The step file being played, the next step, and the counts so far.
    const QList<Step>* steps_ = nullptr;
    qsizetype next_ = 0;
    int passed_ = 0;
    int failed_ = 0;
    QPointer<D_T1> shown_; // the window the steps acted on last
};

} // namespace zk::formrun
