// show_dialog: another form as a pop-up of this one, with values taken from it.

#include "data/session/db_session.h"
#include "data/xml/xml_node.h"
#include "forms/definition/body_reader.h"
#include "runtime/commands/query_support.h"
#include "runtime/commands/web_dialog_handlers.h"
#include "runtime/definition/form_loader.h"
#include "runtime/form_window/form_window.h"
#include "util/numbers.h"

#include <optional>

namespace zk {

namespace {

// Column `column` of the row (from 1; negative counts from the end, -1 the last).
QString ColumnText(const RowContext& row, int column)
{
    const int index = column > 0 ? column - 1 : int(row.cells.size()) + column;
    return row.Cell(index);
}

// The form `html_id` names when it holds a SELECT: the statement's first value. A
// failing statement stops the script with its error; a statement without rows
// ends the command without a message.
std::optional<QString> SelectedFormName(D_T1& form, const QString& statement, bool txt)
{
    CDbSession& session = form.SessionFor(txt);
    session.errorText.clear();
    QString name;
    if (session.IsFind(Expand(form, statement), name))
        return name;
    form.error_text = session.errorText;
    return std::nullopt;
}

// The pop-up's definition: an inline pop-up of this form, or (":uid:a:b") the stored
// form of that menu uid; the extra parameters become its disabled and hidden ids.
// False when there is none (with the database's reason in error_text when it gave one).
bool ResolveForm(D_T1& form, const QString& htmlId, PopupRequest& request)
{
    const QStringList parts = htmlId.split(QLatin1Char(':'));
    if (htmlId.startsWith(QLatin1Char(':'))) {
        request.menuUid = parts.value(1);
        request.disabledIds = parts.value(2);
        request.hiddenIds = parts.value(3);
        FormCache scratch;
        FormCache& cache = form.App().formCache ? *form.App().formCache : scratch;
        form.error_text.clear();
        return LoadFormDefinition(form.session, request.definition, request.menuUid, 1, cache) == 1;
    }
    request.formId = parts.value(0);
    request.disabledIds = parts.value(1);
    request.hiddenIds = parts.value(2);
    request.menuUid = form.menu_uid;
    const CXmlNodePtr html = form.FormElement();
    request.element =
        html->IsNull() ? CXmlNode::Null()
                       : FindInlinePopup(*html->GetChild(QStringLiteral("body")), request.formId);
    form.error_text.clear();
    return !request.element->IsNull();
}

} // namespace

// The pop-up opens once the script has ended (its own statements would otherwise wait
// for this run's transaction), as a modeless window owned by this form.
bool ShowDialog(const CXmlNode& command, D_T1& form)
{
    const CXmlNodePtr paramsNode = command.GetChild(QStringLiteral("para_info"));
    const CXmlNode& params = *paramsNode;
    QString htmlId = Attr(params, "html_id");
    const int tableId = ToInt(Attr(params, "table_id"));
    const int colId = ToInt(Attr(params, "col_id"));
    const int popupColId = ToInt(Attr(params, "popup_col_id"));
    const int fromWndId = ToInt(Attr(params, "from_wnd_id"));

    PopupRequest request;
    std::optional<QString> columnValue;
    QString popupKey;
    if (tableId != 0) {
        const std::optional<RowContext> row = form.SelectedRow(QString::number(tableId));
        if (!row)
            return false;
        request.index = row->uid;
        if (colId != 0)
            columnValue = ColumnText(*row, colId);
        if (popupColId != 0)
            popupKey = ColumnText(*row, popupColId);
    }
    htmlId.replace(QStringLiteral("{{popup?id}}"), popupKey);
    if (htmlId.contains(QStringLiteral("SELECT"))) {
        const std::optional<QString> name = SelectedFormName(form, htmlId, TextSession(command));
        if (!name)
            return false;
        htmlId = *name;
    }
    if (!ResolveForm(form, htmlId, request))
        return false;

    request.type = Attr(params, "type");
    request.type2 = Attr(params, "type2");
    if (fromWndId > 0) {
        // Its text is the pop-up's value, and the control takes what the pop-up picks.
        request.index = form.ControlText(fromWndId);
        request.pickingTarget = QStringLiteral("0:%1").arg(fromWndId);
    } else if (columnValue) {
        request.index = *columnValue;
    }
    if (columnValue) {
        request.toWndId = ToInt(Attr(params, "to_wnd_id"));
        request.toWndText = columnValue;
    }
    form.QueuePopup(request);
    return true;
}

} // namespace zk
