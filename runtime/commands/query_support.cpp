/*
 * Fills the placeholders of a statement text in place before it runs. A selected grid row supplies
 * {{id?uid}} and SQL-escaped {{id?n}} cell texts. The children of a condition list fill {{p1}},
 * {{p2}} and so on, and a para_in_out mapping fills {{para_in}} and names the targets. Form
 * templates are then expanded, and QueryValues either splits the text literally or runs it as a
 * list query; CountsMatch and ClearTargets serve writing the values out.
 */
#include "runtime/commands/query_support.h"

#include "data/session/db_session.h"
#include "data/xml/xml_node.h"
#include "data/xml/xml_nodes.h"
#include "forms/controls/control_host.h"
#include "forms/controls/control_registry.h"
#include "forms/controls/control_values.h"
#include "forms/controls/tree_list_rows.h"
#include "forms/controls/zk_picture.h"
#include "forms/grid/list_ctrl_ex.h"
#include "runtime/commands/query_form.h"
#include "runtime/template/template_expand.h"
#include "util/split.h"
#include "util/sql_text.h"

namespace zk {

namespace {

const TreeListRows* TreeListOf(const QWidget* control)
{
    // A tree list has no selected row before show_table has shown it.
    const auto* picture = qobject_cast<const ZkPicture*>(control);
    if (!picture)
        return nullptr;
    // Null when the control is not a ZkPicture or its tree-list renderer is not a TreeListRows.
    return dynamic_cast<const TreeListRows*>(picture->Renderer(ZkPicture::DisplayMode::TreeList));
}

// The text a condition reads, by its rule.
QString ConditionText(const D_T1& form, const CXmlNode& condition, ConditionRule rule)
{
    switch (rule) {
    case ConditionRule::FragmentOfIdText:
    case ConditionRule::EscapedFragmentOfIdText:
    // The three id-text rules read the window text of the control whose element id is the
    // condition's numeric value; an absent value defaults to 0, and ids below 1 find no control.
    case ConditionRule::EscapedIdText: {
        QString text = ControlWindowText(
            QueryControlById(form, condition.GetAttribute(QStringLiteral("value"), 0)));
        if (rule != ConditionRule::FragmentOfIdText)
            EscapeSql(text);
        return text;
    }
    // Every other rule reads the control value named by the condition's value reference, and only
    // EscapedFragmentOfValue escapes it for SQL.
    default: {
        QString text = GetControlValue(FormHost(form), Attr(condition, "value"));
        if (rule == ConditionRule::EscapedFragmentOfValue)
            EscapeSql(text);
        return text;
    }
    }
}

QString Fragment(const CXmlNode& condition, ConditionRule rule, const QString& text)
{
    QString where = Attr(condition, "where");
    switch (rule) {
    // FragmentAlways always yields text: with no where it gives the bare text, otherwise where
    // with {{self}} replaced. For example, where "code='{{self}}'" and text AB give code='AB'.
    case ConditionRule::FragmentAlways:
        return where.isEmpty() ? text : where.replace(QStringLiteral("{{self}}"), text);
    case ConditionRule::EscapedIdText:
    case ConditionRule::PlainValue:
        return text;
    default:
        // The remaining rules drop the condition when its text is empty, so an empty control
        // removes its clause instead of leaving a where with an empty value.
        return text.isEmpty() ? QString() : where.replace(QStringLiteral("{{self}}"), text);
    }
}

} // namespace

QString Attr(const CXmlNode& node, const char* name)
{
    return node.GetAttribute(QString::fromLatin1(name), QString());
}

bool TextSession(const CXmlNode& command)
{
    return command.GetAttribute(QStringLiteral("txt"), 0) != 0;
}

QWidget* QueryControl(const D_T1& form, const QString& reference)
{
    return FindControl(FormHost(form), reference);
}

QWidget* QueryControlById(const D_T1& form, int id)
{
    // Element ids are mapped to window ids before the registry lookup; ids below 1 return null
    // without one.
    return id < 1 ? nullptr : FormHost(form).Registry().Find(WindowIdOfElement(id));
}

CListCtrlEx* QueryGrid(const D_T1& form, const QString& reference)
{
    return qobject_cast<CListCtrlEx*>(QueryControl(form, reference));
}

QString Expand(const D_T1& form, const QString& text)
{
    return ExpandTemplates(FormTemplates(form), text);
}

void ApplyRowTexts(const CListCtrlEx& grid, int row, int firstColumnNumber, QString& text)
{
    // Returning early when there is no {{id? placeholder avoids escaping every cell of the row.
    if (!text.contains(QStringLiteral("{{id?")))
        return;
    for (int column = 0; column < grid.ColumnCount(); ++column) {
        QString cell = grid.CellText(row, column);
        EscapeSql(cell);
        // The closing braces keep {{id?1}} from matching inside {{id?12}}. With firstColumnNumber
        // 0, column index 2 fills {{id?2}}; with 1 it fills {{id?3}}.
        text.replace(QStringLiteral("{{id?%1}}").arg(column + firstColumnNumber), cell);
    }
}

void ApplyRowUid(const QString& uid, QString& text)
{
    text.replace(QStringLiteral("{{id?uid}}"), uid);
}

bool ApplyRowContext(const D_T1& form, const QString& tableId, RowPlaceholders placeholders,
                     bool treeLists, QString& text)
{
    // No table id means no row context: the text stays unchanged and the call succeeds.
    if (tableId.isEmpty())
        return true;
    QWidget* control = QueryControl(form, tableId);
    if (const auto* grid = qobject_cast<const CListCtrlEx*>(control)) {
        const int row = grid->FirstSelectedRow();
        if (row < 0)
            return false;
        ApplyRowUid(QString::number(grid->RowKey(row)), text);
        if (placeholders == RowPlaceholders::UidAndCells)
            ApplyRowTexts(*grid, row, 0, text);
        return true;
    }
    // A non-grid control counts only when treeLists is set and it is a tree list with a selected
    // key; it fills only the uid placeholder.
    const TreeListRows* treeList = treeLists ? TreeListOf(control) : nullptr;
    if (!treeList)
        return false;
    const QString key = treeList->SelectedRowKey();
    if (key.isEmpty())
        return false;
    ApplyRowUid(key, text);
    return true;
}

void ApplyConditions(const D_T1& form, const CXmlNode& list, ConditionRule rule, QString& text,
                     bool signs)
{
    if (list.IsNull())
        return;
    const CXmlNodesPtr children = list.GetChildren();
    for (int k = 0; k < children->GetCount(); ++k) {
        const CXmlNodePtr condition = children->GetItem(k);
        const QString fragment = Fragment(*condition, rule, ConditionText(form, *condition, rule));
        // Placeholders are numbered by child position from 1, so the second condition fills
        // {{p2}}.
        text.replace(QStringLiteral("{{p%1}}").arg(k + 1), fragment);
        if (!signs)
            continue;
        QString sign = Attr(*condition, "sign");
        if (sign.isEmpty())
            sign = ControlWindowText(QueryControl(form, Attr(*condition, "sign_id")));
        if (!sign.isEmpty())
            text.replace(sign, fragment);
    }
}

QStringList SplitTargets(const QString& targetIds)
{
    QStringList targets;
    if (!targetIds.isEmpty())
        SplitText(targetIds, QStringLiteral(";"), targets);
    return targets;
}

TargetList ReadTargets(const D_T1& form, const CXmlNode& command, QString& text)
{
    TargetList list;
    const CXmlNodePtr mapping = command.GetChild(QStringLiteral("para_in_out"));
    if (mapping->IsNull()) {
        list.targets = SplitTargets(Attr(command, "target_ids"));
        for (qsizetype i = 0; i < list.targets.size(); ++i)
            list.types.append(QString());
        return list;
    }
    QStringList inputs;
    const CXmlNodesPtr children = mapping->GetChildren();
    for (int k = 0; k < children->GetCount(); ++k) {
        const CXmlNodePtr entry = children->GetItem(k);
        inputs.append(Attr(*entry, "in"));
        list.targets.append(Attr(*entry, "out"));
        list.types.append(Attr(*entry, "type"));
    }
    text.replace(QStringLiteral("{{para_in}}"), inputs.join(QLatin1Char(',')));
    // Only the mapping branch expands templates; without a mapping the text is left as it was.
    text = Expand(form, text);
    return list;
}

QStringList QueryValues(D_T1& form, const QString& statement, const QString& type, bool textSession)
{
    QStringList values;
    if (!type.isEmpty()) {
        // A non-empty type is a separator, so the statement is split as literal text rather than
        // queried.
        SplitText(statement, type, values);
        return values;
    }
    CDbSession& session = QuerySession(form, textSession);
    // A negative result from QueryList clears whatever was collected, so a failed query gives an
    // empty list.
    if (session.QueryList(statement, values) < 0)
        values.clear();
    return values;
}

bool CountsMatch(D_T1& form, qsizetype values, qsizetype targets)
{
    if (values == targets)
        return true;
    ShowFormMessage(form, query_texts::kCountMismatch);
    return false;
}

void ClearTargets(const D_T1& form, const QStringList& targets)
{
    for (const QString& target : targets)
        SetControlText(QueryControl(form, target), QString());
}

} // namespace zk
