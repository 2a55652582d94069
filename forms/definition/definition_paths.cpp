/*
 * Builds the XPath strings that find a form's control scripts, grid columns, pop-ups and forms by
 * id, filling the placeholders with QString::arg. The absolute paths start at "//html"; the InForm
 * ones start at body and are read from a form's own html element. Ids go in exactly as passed,
 * with no quoting.
 */
#include "forms/definition/definition_paths.h"

namespace zk {

QString ControlEventPath(const QString& formId, const QString& elementName, int elementId,
                         const QString& eventName)
{
    // The multi-argument arg fills %1 to %4 in one pass, so a form id or element name that itself
    // holds "%2" is not substituted again.
    return QStringLiteral("//html[@id=%1]/body/dialog/%2[@id=%3]/ACTION/%4")
        .arg(formId, elementName, QString::number(elementId), eventName);
}

QString GridColumnPath(const QString& formId, int gridId, int columnId)
{
    return QStringLiteral("//html[@id=%1]/body/dialog/table[@id=%2]/PARA/col_info/col[@id=%3]")
        .arg(formId, QString::number(gridId), QString::number(columnId));
}

QString GridColumnEndEditPath(const QString& formId, int gridId, int columnId)
{
    // Built on GridColumnPath, so the column and its end-edit script always share one location.
    return GridColumnPath(formId, gridId, columnId) + QStringLiteral("/ENDEDIT");
}

QString ControlEventPathInForm(const QString& elementName, int elementId, const QString& eventName)
{
    return QStringLiteral("body/dialog/%1[@id=%2]/ACTION/%3")
        .arg(elementName, QString::number(elementId), eventName);
}

QString GridColumnEndEditPathInForm(int gridId, int columnId)
{
    return QStringLiteral("body/dialog/table[@id=%1]/PARA/col_info/col[@id=%2]/ENDEDIT")
        .arg(QString::number(gridId), QString::number(columnId));
}

QString GridColumnListPath(int gridId)
{
    // No form id is given, so this matches the grid's columns under any html element of the
    // document.
    return QStringLiteral("//html/body/dialog/table[@id=%1]/PARA/col_info").arg(gridId);
}

QString InlinePopupPath(const QString& popupId)
{
    return QStringLiteral("popup/html[@id=%1]").arg(popupId);
}

QString FormPath(const QString& formId)
{
    return QStringLiteral("//html[@id=%1]").arg(formId);
}

} // namespace zk
