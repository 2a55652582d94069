// insert_head and update_head: the head record of a document, from the
// fields of the form listed under head_para_info.

#include "data/session/db_session.h"
#include "data/xml/xml_node.h"
#include "data/xml/xml_nodes.h"
#include "forms/controls/control_values.h"
#include "runtime/commands/query_form.h"
#include "runtime/commands/query_support.h"
#include "runtime/commands/record_handlers.h"
#include "runtime/commands/record_texts.h"
#include "runtime/form_window/form_window.h"
#include "runtime/template/template_expand.h"
#include "util/numbers.h"
#include "util/sql_text.h"

#include <QWidget>

namespace zk {

namespace {

// One field of the head: the column that receives the value and the control
// whose text it is.
struct HeadField {
    QString field;
    QString wnd;
    bool required = false;
    QString desp;
    QString value; // the control's text
};

struct HeadRecord {
    CXmlNodePtr parameters; // head_para_info
    QList<HeadField> fields;
    QStringList names;
    QStringList values;
};

HeadRecord ReadHead(const CXmlNode& command, const D_T1& form)
{
    HeadRecord head;
    head.parameters = command.GetChild(QStringLiteral("head_para_info"));
    const CXmlNodesPtr children = head.parameters->GetChildren();
    for (int k = 0; k < children->GetCount(); ++k) {
        const CXmlNodePtr element = children->GetItem(k);
        HeadField field;
        field.field = Attr(*element, "field");
        field.wnd = Attr(*element, "wnd");
        field.required = Attr(*element, "empty") == QLatin1String("1");
        field.desp = Attr(*element, "desp");
        field.value = GetControlValue(FormHost(form), field.wnd);
        head.names.append(field.field);
        head.values.append(field.value);
        head.fields.append(std::move(field));
    }
    return head;
}

// A required field left empty: its control gets the focus and the command
// fails with the field's own text, else the general one naming the control.
bool RequiredFieldsFilled(const HeadRecord& head, D_T1& form)
{
    for (const HeadField& field : head.fields) {
        if (!field.required || !field.value.isEmpty())
            continue;
        if (QWidget* control = QueryControl(form, field.wnd))
            control->setFocus();
        SetErrorText(form, !field.desp.isEmpty() ? field.desp
                                                 : record_texts::kRequiredField +
                                                       QStringLiteral("[%1]").arg(field.wnd));
        return false;
    }
    return true;
}

// The guard: "{{pN}}" is the N-th field's text, escaped. A record found
// refuses the save with its first value; a query that fails refuses it too
// (with the database's text), since the guard could not say yes.
bool GuardAllows(const HeadRecord& head, D_T1& form, const char* guardName, const QString& uid)
{
    QString guard = Attr(*head.parameters, guardName);
    if (guard.isEmpty())
        return true;
    for (qsizetype k = 0; k < head.fields.size(); ++k) {
        QString text = head.fields[k].value;
        EscapeSql(text);
        guard.replace(QStringLiteral("{{p%1}}").arg(k + 1), text);
    }
    if (!uid.isNull())
        ApplyRowUid(uid, guard);
    QString value;
    const int found = FormSession(form).IsFind2(Expand(form, guard), value);
    if (found == 1)
        SetErrorText(form, value);
    return found == 0;
}

// The follow-up statement with the record's uid; empty when there is none.
QString FollowUp(const HeadRecord& head, D_T1& form, const QString& uid)
{
    QString statement = Attr(*head.parameters, "run_sql");
    if (statement.isEmpty())
        return {};
    statement = ExpandParamList(FormTemplates(form), statement, *head.parameters);
    ApplyRowUid(uid, statement);
    return Expand(form, statement);
}

QWidget* UidControl(const HeadRecord& head, const D_T1& form)
{
    return QueryControlById(form, ToInt(Attr(*head.parameters, "uid_wnd_id")));
}

} // namespace

bool InsertHead(const CXmlNode& command, D_T1& form)
{
    const HeadRecord head = ReadHead(command, form);
    const int uidControlId = ToInt(Attr(*head.parameters, "uid_wnd_id"));
    if (!form.uid_controls.contains(uidControlId))
        form.uid_controls.append(uidControlId);
    if (!RequiredFieldsFilled(head, form) || !GuardAllows(head, form, "can_insert_sql", QString()))
        return false;

    CDbSession& session = FormSession(form);
    session.errorText.clear();
    QString uid;
    const QString insert = Expand(form, Attr(*head.parameters, "insert_sql"));
    if (session.InsertUidRecord(uid, insert, head.names, head.values) != 1) {
        SetErrorText(form, record_texts::kInsertHeadIncomplete + session.errorText);
        return false;
    }
    const QString followUp = FollowUp(head, form, uid);
    if (!followUp.isEmpty() && !session.RunScript(followUp)) {
        SetErrorText(form, session.errorText + record_texts::kInsertFollowUpFailed + followUp);
        return false;
    }
    QWidget* uidControl = UidControl(head, form);
    if (!uidControl) {
        SetErrorText(form, record_texts::kNoUid);
        return false;
    }
    // A rolled-back run takes the record away again: the control then goes
    // back to "0", so that the next save inserts the head anew.
    form.AddUndoControl(uidControlId);
    SetControlText(uidControl, uid);
    SetMessageText(form, record_texts::kInserted);
    return true;
}

bool UpdateHead(const CXmlNode& command, D_T1& form)
{
    const HeadRecord head = ReadHead(command, form);
    const int uidControlId = ToInt(Attr(*head.parameters, "uid_wnd_id"));
    if (!form.uid_controls.contains(uidControlId))
        form.uid_controls.append(uidControlId);
    // "{{id?uid}}" is the record's uid, the text of the uid control.
    const QString uid = ControlWindowText(UidControl(head, form));
    if (!RequiredFieldsFilled(head, form) || !GuardAllows(head, form, "can_update_sql", uid))
        return false;

    CDbSession& session = FormSession(form);
    session.errorText.clear();
    QString update = Attr(*head.parameters, "update_sql");
    ApplyRowUid(uid, update);
    if (!session.Update(Expand(form, update), head.names, head.values)) {
        SetErrorText(form, record_texts::kUpdateHeadIncomplete + session.errorText);
        return false;
    }
    const QString followUp = FollowUp(head, form, uid);
    if (!followUp.isEmpty() && !session.RunScript(followUp)) {
        SetErrorText(form, record_texts::kUpdateFollowUpFailed + followUp);
        return false;
    }
    SetMessageText(form, record_texts::kUpdated);
    return true;
}

} // namespace zk
