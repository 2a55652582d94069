/*
 * Finds a grid's table element under body/dialog by its id attribute, then reaches its options and
 * column definitions by fixed relative paths. Each lookup gives a null node when nothing matches.
 */
#include "runtime/commands/grid_definition.h"

#include "runtime/form_window/form_window.h"

namespace zk {

CXmlNodePtr GridElement(const D_T1& form, int gridId)
{
    const CXmlNodePtr html = form.FormElement();
    if (html->IsNull())
        return CXmlNode::Null();
    return html->SelectSingleNode(QStringLiteral("body/dialog/table[@id=%1]").arg(gridId));
}

CXmlNodePtr GridOptions(const CXmlNode& grid)
{
    return grid.SelectSingleNode(QStringLiteral("PARA/table_info/para_info"));
}

CXmlNodePtr GridColumns(const CXmlNode& grid)
{
    return grid.SelectSingleNode(QStringLiteral("PARA/col_info"));
}

} // namespace zk
