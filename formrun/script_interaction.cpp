/*
 * Answers a form's requests for zk_form without showing or waiting: each box, dialog, file choice,
 * menu, external open and print job becomes one transcript line. Answers, files and menu choices
 * sit in three separate first-in-first-out queues tagged with their step-file line, so
 * UnusedAnswers can report leftovers in file order. BeginAction must be called before each action;
 * it resets the boxes, failure and print start that the expect steps read afterwards. A modal form
 * goes to the player the runner sets, or is rejected.
 */
#include "formrun/script_interaction.h"

#include "formrun/transcript.h"

#include <QDialog>
#include <QDir>
#include <QPrinter>

namespace zk::formrun {

namespace {

const QString kNoAnswer = QStringLiteral("(default: no answer given)");

// Caption and text each flattened by Transcript::OneLine, as "[caption] text".
QString Head(const QString& caption, const QString& text)
{
    return QStringLiteral("[%1] %2").arg(Transcript::OneLine(caption), Transcript::OneLine(text));
}

// Only "yes" and "ok" agree; "no", "cancel" and anything else refuse.
bool IsYes(const QString& answer)
{
    return answer == u"yes" || answer == u"ok";
}

} // namespace

ScriptInteraction::ScriptInteraction(Transcript& out, QString printFolder)
    : out_(out)
    , printFolder_(std::move(printFolder))
{
}

void ScriptInteraction::QueueAnswer(int line, const QString& answer)
{
    answers_.append(Queued{line, answer});
}

void ScriptInteraction::QueueFile(int line, const QString& path)
{
    files_.append(Queued{line, path});
}

void ScriptInteraction::QueueMenuChoice(int line, const QString& item)
{
    menuChoices_.append(Queued{line, item});
}

QList<int> ScriptInteraction::UnusedAnswers() const
{
    // Unmatched menu choices and the three leftover queues are merged, then sorted into step-file
    // order whatever their kind.
    QList<int> lines = unmatchedChoices_;
    for (const Queued& queued : answers_)
        lines.append(queued.line);
    for (const Queued& queued : files_)
        lines.append(queued.line);
    for (const Queued& queued : menuChoices_)
        lines.append(queued.line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

void ScriptInteraction::BeginAction()
{
    boxes_.clear();
    failure_.reset();
    // The count of PDFs so far, so ActionPrinted returns only those written after this point.
    actionPrintStart_ = printed_.size();
}

std::optional<QString> ScriptInteraction::TakeAnswer()
{
    if (answers_.isEmpty())
        return std::nullopt;
    return answers_.takeFirst().text;
}

int ScriptInteraction::ShowBox(QWidget*, const BoxRequest& box)
{
    boxes_.append(box);
    // withCancel 0 is a plain message: it takes no answer and returns 1.
    if (box.withCancel == 0) {
        out_.Line(QStringLiteral("message ") + Head(box.caption, box.text));
        return 1;
    }
    // A question without an answer gets its default button, OK.
    const std::optional<QString> answer = TakeAnswer();
    out_.Line(QStringLiteral("question ") + Head(box.caption, box.text) + QStringLiteral(" -> ") +
              (answer ? *answer : QStringLiteral("ok ") + kNoAnswer));
    // 1 for no answer, yes or ok; 2 otherwise. A queued "no" writes "question [T] x -> no" and
    // returns 2.
    return !answer || IsYes(*answer) ? 1 : 2;
}

QString ScriptInteraction::ChooseFile(QWidget*, const FileRequest& request)
{
    const QString line = QStringLiteral("file [%1] -> ").arg(Transcript::OneLine(request.caption));
    // No queued file and a queued empty path both cancel, returning an empty path.
    if (files_.isEmpty()) {
        out_.Line(line + QStringLiteral("cancel ") + kNoAnswer);
        return {};
    }
    const QString path = files_.takeFirst().text;
    out_.Line(line + (path.isEmpty() ? QStringLiteral("cancel") : path));
    return path;
}

bool ScriptInteraction::OpenExternal(const QString& pathOrUrl)
{
    out_.Line(QStringLiteral("open ") + Transcript::OneLine(pathOrUrl));
    // The open is recorded, never performed, and reported as successful.
    return true;
}

bool ScriptInteraction::Confirmed(const QString& what, const QString& caption)
{
    // The dialogs of an edit box take an `answer` too: ok keeps what they
    // show, anything else (and no answer) cancels them.
    const std::optional<QString> answer = TakeAnswer();
    // Unlike a question, a missing answer cancels here. Both take from the same answers_ queue, so
    // answers must follow the order in which questions and dialogs occur.
    const bool ok = answer && IsYes(*answer);
    out_.Line(QStringLiteral("%1 [%2] -> %3")
                  .arg(what, caption, answer ? *answer : QStringLiteral("cancel ") + kNoAnswer));
    return ok;
}

std::optional<QString> ScriptInteraction::EditText(QWidget*, const QString& text)
{
    if (!Confirmed(QStringLiteral("dialog"), QStringLiteral("文本详情")))
        return std::nullopt;
    // On ok the text comes back unchanged: nothing can edit it.
    return text;
}

std::optional<QColor> ScriptInteraction::PickColour(QWidget*, const QColor& initial)
{
    if (!Confirmed(QStringLiteral("dialog"), QStringLiteral("颜色")))
        return std::nullopt;
    // On ok the colour is the initial one, as nothing picks another.
    return initial;
}

bool ScriptInteraction::RunDialog(QDialog& dialog)
{
    return Confirmed(QStringLiteral("dialog"), dialog.windowTitle());
}

int ScriptInteraction::ChooseMenuItem(QWidget*, const MenuRequest& menu)
{
    QStringList shown;
    for (const MenuItem& item : menu.items)
        shown.append(item.separator ? QStringLiteral("-")
                                    : (item.enabled ? item.text : u'(' + item.text + u')'));
    const QString line = QStringLiteral("menu [%1] -> ").arg(Transcript::OneLine(shown.join(u'|')));
    if (menuChoices_.isEmpty()) {
        out_.Line(line + QStringLiteral("dismissed ") + kNoAnswer);
        return -1;
    }
    const Queued choice = menuChoices_.takeFirst();
    if (choice.text.isEmpty()) {
        out_.Line(line + QStringLiteral("dismissed"));
        return -1;
    }
    // As a person can: only an enabled item is chosen.
    for (qsizetype i = 0; i < menu.items.size(); ++i) {
        const MenuItem& item = menu.items[i];
        if (!item.separator && item.enabled && item.text == choice.text) {
            out_.Line(line + Transcript::OneLine(choice.text));
            return int(i);
        }
    }
    out_.Line(line + QStringLiteral("dismissed: no enabled item ") +
              Transcript::OneLine(choice.text));
    unmatchedChoices_.append(choice.line);
    return -1;
}

bool ScriptInteraction::RedirectPrintJob(QPrinter& printer, const QString&, bool)
{
    QDir().mkpath(printFolder_);
    // Numbered over the whole run, not per action: the third job of any run writes 3.pdf.
    const QString path =
        QDir(printFolder_).filePath(QStringLiteral("%1.pdf").arg(printed_.size() + 1));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printed_.append(path);
    out_.Line(QStringLiteral("print ") + path);
    return true;
}

void ScriptInteraction::RunFailed(QWidget*, const QString& errorText, const QString& errorDetail)
{
    // Only the last failure of the action is kept; an earlier one is overwritten.
    failure_ = errorDetail.isEmpty() ? errorText : errorText + u'\n' + errorDetail;
    out_.Line(QStringLiteral("error ") + Transcript::OneLine(*failure_));
}

int ScriptInteraction::RunModalForm(QDialog& form)
{
    if (modalPlayer_)
        return modalPlayer_(form);
    // Without a player the form is rejected at once, so nothing waits on it.
    form.reject();
    return QDialog::Rejected;
}

} // namespace zk::formrun
