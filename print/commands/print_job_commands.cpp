/*
 * Runs the print commands that start jobs. print builds a PrintJobRequest from the command's
 * print_para layout and the settings stored for the running control's section. print_pre runs a
 * button's CLICK script with the form's preview request raised, so that a print inside it
 * previews. query_to_print fills the form's print queue with the keys a query returns.
 * IsDirectPrint and RunningControlId are the helpers print uses to read the layout's flag and name
 * its section.
 */
#include "forms/controls/control_registry.h"
#include "forms/definition/attributes.h"
#include "print/commands/print_handlers.h"
#include "print/job/form_print_state.h"
#include "print/job/print_job.h"
#include "print/job/print_settings.h"
#include "runtime/commands/query_support.h"
#include "runtime/form_window/form_texts.h"
#include "runtime/form_window/form_window.h"
#include "util/numbers.h"

namespace zk {

namespace {

const QString kDefaultTitle = QStringLiteral("打印");
const QString kNoRight = QStringLiteral("无权限,不能操作");
const QString kNoLayout = QStringLiteral("打印命令缺少打印格式(print_para)");

} // namespace

bool IsDirectPrint(const D_T1& form, const QString& isDirect)
{
    // Example: "7" is neither 0 nor 1, so the text of control 7 decides; "0" and "1" decide alone.
    const int n = ToInt(isDirect);
    if (n == 0 || n == 1)
        return n == 1;
    const QString text = form.ControlText(n);
    return !text.isEmpty() && text != u"0";
}

int RunningControlId(const CXmlNode& command)
{
    // command → event element → ACTION → the control's element.
    const CXmlNodePtr event = command.GetParent();
    const CXmlNodePtr action = event->GetParent();
    const CXmlNodePtr control = action->GetParent();
    // A null third ancestor gives 0; otherwise the control element's id attribute is read as a
    // number.
    return control->IsNull() ? 0 : ToInt(AttrText(*control, QStringLiteral("id")));
}

bool Print(const CXmlNode& command, D_T1& form)
{
    // Reset before the layout check, so a failed print also leaves it at "0".
    form.State().isprint = QStringLiteral("0");
    const CXmlNodePtr layout = command.GetChild(QStringLiteral("print_para"));
    if (layout->IsNull()) {
        form.error_text = kNoLayout;
        return false;
    }
    form.print_section = PrintSectionName(form.menu_uid, RunningControlId(command));

    PrintJobRequest request;
    request.layout = layout;
    request.printer = ReadStoredPrinter(form.print_section);
    request.correction = ReadPrintCorrection(form.print_section);
    const QString nameId = AttrText(*layout, QStringLiteral("name_id"));
    // Both an empty name_id and a control whose text is blank after trimming fall back to the
    // default title.
    request.title = nameId.isEmpty() ? kDefaultTitle : form.ControlText(ToInt(nameId));
    if (request.title.trimmed().isEmpty())
        request.title = kDefaultTitle;
    request.direct = IsDirectPrint(form, AttrText(*layout, QStringLiteral("is_direct")));

    auto* job = new PrintJob(form, std::move(request));
    // The preview request is read when the job starts, so a print run inside print_pre's script
    // previews instead of printing.
    job->Start(FormPrintState::Of(form).preview_request);
    return true;
}

bool PrintPre(const CXmlNode& command, D_T1& form)
{
    const int target = ToInt(AttrText(command, QStringLiteral("target_ids")));
    QWidget* button = form.Control(target);
    if (!button || !button->isEnabled()) {
        form.ShowBox(kNoRight, texts::kCaption);
        return false;
    }
    FormPrintState& state = FormPrintState::Of(form);
    // Raised only while the script runs and lowered even when the script fails, so later prints
    // are not previews.
    state.preview_request = true;
    const bool ok = form.RunEventScript(WindowIdOfElement(target), QStringLiteral("CLICK"));
    state.preview_request = false;
    return ok;
}

bool QueryToPrint(const CXmlNode& command, D_T1& form)
{
    // Emptied first, so any failure below leaves an empty queue instead of the previous keys.
    form.print_queue.clear();
    QString statement = Attr(command, "values");
    if (!ApplyRowContext(form, Attr(command, "table_id"), RowPlaceholders::UidOnly, false,
                         statement)) {
        form.message_text = query_texts::kSelectRecord;
        return false;
    }
    const CXmlNodePtr conditions = command.GetChild(QStringLiteral("para_info_where"));
    if (!conditions->IsNull())
        ApplyConditions(form, *conditions, ConditionRule::EscapedFragmentOfValue, statement);
    QStringList keys;
    // A negative result means the query failed; the queue stays empty.
    if (form.session.QueryList(Expand(form, statement), keys) < 0)
        return false;
    form.print_queue = keys;
    return true;
}

} // namespace zk
