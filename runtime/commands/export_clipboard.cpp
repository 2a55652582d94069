// copytable: a grid as tab-separated text on the clipboard.
#include "data/xml/xml_node.h"
#include "forms/grid/list_ctrl_ex.h"
#include "runtime/commands/file_handlers.h"
#include "runtime/commands/file_texts.h"
#include "runtime/commands/query_form.h"
#include "runtime/commands/query_support.h"
#include "util/gui/copy_to_clipboard.h"
#include "util/numbers.h"

#include <QClipboard>
#include <QGuiApplication>

namespace zk {

namespace {

// Removes carriage returns, line feeds and tabs rather than replacing them, so "a\tb\r\nc" becomes
// "abc" and every grid row stays one line of the tab-separated text.
QString CellLineText(QString text)
{
    text.remove(u'\r');
    text.remove(u'\n');
    text.remove(u'\t');
    return text;
}

} // namespace

bool CopyTable(const CXmlNode& command, D_T1& form)
{
    // A control that is missing, or is not a CListCtrlEx, or an empty grid all show the no-records
    // message and still return true, so the script goes on.
    auto* grid = qobject_cast<CListCtrlEx*>(
        QueryControlById(form, command.GetAttribute(QStringLiteral("target_ids"), 0)));
    if (!grid || grid->RowCount() == 0) {
        ShowFormMessage(form, file_texts::kNoRecords);
        return true;
    }
    // The listed columns (from 1) in their order, or every column shown.
    QList<int> columns;
    const QString list = Attr(command, "values");
    if (list.isEmpty()) {
        for (int column = 0; column < grid->ColumnCount(); ++column) {
            // Columns of width 0 are hidden and are left out of the default list.
            if (grid->ColumnWidth(column) > 0)
                columns.append(column);
        }
    } else {
        // Column numbers in the command count from 1: "1,3" gives indexes 0 and 2, in the order
        // listed.
        for (const QString& number : list.split(u','))
            columns.append(ToInt(number) - 1);
    }
    QStringList header;
    for (const int column : columns)
        header.append(grid->HeaderText(column));
    QString text = header.join(u'\t') + QStringLiteral("\r\n");
    for (int row = 0; row < grid->RowCount(); ++row) {
        for (const int column : columns)
            text += CellLineText(grid->CellText(row, column)) + u'\t';
        text += QStringLiteral("\r\n");
    }
    // With table_id "-1" (after trimming), the clipboard's current text is kept in front of the
    // new table, so repeated copytable commands add tables one after another.
    if (Attr(command, "table_id").trimmed() == QLatin1String("-1")) {
        if (const QClipboard* clipboard = QGuiApplication::clipboard())
            text = clipboard->text() + text;
    }
    CopyToClipboard(text);
    return true;
}

} // namespace zk
