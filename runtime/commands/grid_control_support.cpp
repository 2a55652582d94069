/*
 * Helpers the grid and control handlers share. Controls are found by numeric element id and
 * narrowed with qobject_cast, so a missing id and a control of another kind both come back as
 * null. Colour texts either fall back or are parsed through the form's messages. The value list of
 * able-like commands comes from filling a statement's placeholders before it is queried or split.
 */
#include "runtime/commands/grid_control_support.h"

#include "data/xml/xml_node.h"
#include "forms/controls/zk_tree_ctrl.h"
#include "forms/definition/value_forms.h"
#include "forms/grid/list_ctrl_ex.h"
#include "runtime/form_window/form_window.h"
#include "util/numbers.h"

namespace zk {

CListCtrlEx* GridById(const D_T1& form, const QString& id)
{
    return qobject_cast<CListCtrlEx*>(QueryControlById(form, ToInt(id)));
}

CZkTreeCtrl* TreeById(const D_T1& form, const QString& id)
{
    return qobject_cast<CZkTreeCtrl*>(QueryControlById(form, ToInt(id)));
}

void SelectOnlyRow(CListCtrlEx& grid, int row)
{
    grid.DeselectAllRows();
    grid.SelectRow(row);
    grid.EnsureRowVisible(row);
}

QColor ColourOf(const D_T1& form, const QString& text, const QColor& fallback)
{
    if (text.isEmpty())
        return fallback;
    const RgbColor colour = ReadColor(text, form.Definition().messages);
    return QColor(colour.r, colour.g, colour.b);
}

std::optional<QStringList> AbleLikeValues(D_T1& form, const CXmlNode& parameters,
                                          const CXmlNode& conditions, ConditionRule rule,
                                          bool rowContext, bool literal)
{
    QString statement = Attr(parameters, "values");
    if (rowContext && !ApplyRowContext(form, Attr(parameters, "table_id"),
                                       RowPlaceholders::UidOnly, false, statement))
        return std::nullopt;
    // Templates are expanded both before and after the conditions, so templates carried in by
    // condition fragments are expanded too.
    statement = Expand(form, statement);
    ApplyConditions(form, conditions, rule, statement);
    statement = Expand(form, statement);
    return QueryValues(form, statement, literal ? Attr(parameters, "type") : QString(),
                       TextSession(parameters));
}

bool ColumnListHolds(const QString& list, int column1)
{
    // The commas keep the match whole: in ",2,12," columns 2 and 12 match, while column 1 does
    // not.
    return list.contains(QStringLiteral(",%1,").arg(column1));
}

} // namespace zk
