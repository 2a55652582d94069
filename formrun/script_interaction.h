#pragma once

#include "forms/dialogs/form_interaction.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// zk_form's answer to a form's boxes and dialogs: nothing is shown and
// nothing waits. Every box goes to the transcript ("message [title] text"),
// questions take the next `answer` of the step file (or their default button,
// OK, and the transcript says so), file dialogs the next `file`, the desktop's
// open is recorded and not performed, and print jobs become PDF files of the
// print folder. What the last action showed is kept for the expect steps.

namespace zk::formrun {

class Transcript;

class ScriptInteraction : public FormInteraction {
public:
    // Print jobs go to `printFolder`/<n>.pdf, n counting from 1.
    ScriptInteraction(Transcript& out, QString printFolder);

    // The answer ("yes", "no", "ok", "cancel") to the next question.
    void QueueAnswer(int line, const QString& answer);
    // The path for the next file dialog; empty cancels it.
    void QueueFile(int line, const QString& path);
    // The item text to choose in the next pop-up menu; empty dismisses it.
    void QueueMenuChoice(int line, const QString& item);
    // Line numbers of answers, files and menu choices no question, dialog or
    // menu took (a menu choice naming no enabled item of its menu counts too).
    QList<int> UnusedAnswers() const;

    // Starts a new action: the boxes, the failure and the print jobs of the
    // previous one are forgotten.
    void BeginAction();
    const QList<BoxRequest>& ActionBoxes() const { return boxes_; }
    // The report of the last failed run of the action, if one failed: its
    // error text and, on a line of its own, the database's message.
    const std::optional<QString>& ActionFailure() const { return failure_; }

    // Who plays a modal pop-up form while it is open (the runner, with the
    // steps that follow the one that opened it); without one it is cancelled.
    void SetModalPlayer(std::function<int(QDialog&)> player) { modalPlayer_ = std::move(player); }

    // The PDF files written so far, and those of the last action.
    const QStringList& PrintedFiles() const { return printed_; }
    QStringList ActionPrinted() const { return printed_.mid(actionPrintStart_); }

    // FormInteraction
    int ShowBox(QWidget* parent, const BoxRequest& box) override;
    QString ChooseFile(QWidget* parent, const FileRequest& request) override;
    bool OpenExternal(const QString& pathOrUrl) override;
    std::optional<QString> EditText(QWidget* parent, const QString& text) override;
    std::optional<QColor> PickColour(QWidget* parent, const QColor& initial) override;
    bool RunDialog(QDialog& dialog) override;
    int ChooseMenuItem(QWidget* parent, const MenuRequest& menu) override;
    bool RedirectPrintJob(QPrinter& printer, const QString& title, bool preview) override;
    void RunFailed(QWidget* form, const QString& errorText, const QString& errorDetail) override;
    int RunModalForm(QDialog& form) override;

private:
    struct Queued {
        int line = 0;
        QString text;
    };
    // The next answer, or nullopt.
    std::optional<QString> TakeAnswer();
    // The transcript's " -> answer" part for a dialog answered ok/cancel.
    bool Confirmed(const QString& what, const QString& caption);

    Transcript& out_;
    QString printFolder_;
    QList<Queued> answers_;
    QList<Queued> files_;
    QList<Queued> menuChoices_;
    QList<int> unmatchedChoices_;
    QList<BoxRequest> boxes_;
    std::optional<QString> failure_;
    QStringList printed_;
    std::function<int(QDialog&)> modalPlayer_;
    qsizetype actionPrintStart_ = 0;
};

} // namespace zk::formrun
