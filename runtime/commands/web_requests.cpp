// open_url, get_html, post_html and post2_html: an address taken from a grid row or a
// control, opened in the desktop's browser or requested over HTTP with the answer
// written into a control.

#include "data/http/http_client.h"
#include "data/xml/xml_node.h"
#include "forms/controls/control_values.h"
#include "forms/dialogs/form_interaction.h"
#include "forms/grid/list_ctrl_ex.h"
#include "runtime/commands/query_support.h"
#include "runtime/commands/web_dialog_handlers.h"
#include "runtime/form_window/form_window.h"
#include "util/numbers.h"

#include <optional>

namespace zk {

QString web_texts::OpenUrlFailed(const QString& address)
{
    return QStringLiteral("打开链接(") + address +
           QStringLiteral(")出错！\n链接格式是否正确？ 网络是否正常？");
}

namespace {

// The address of a web command: column `col` (from 1; 0 the row's uid) of the
// selected row of grid `table_id`, or without that grid the text of control
// `url_id`. nullopt with the failure text in error_text when neither gives one.
std::optional<QString> SourceAddress(D_T1& form, const CXmlNode& params)
{
    if (CListCtrlEx* grid = form.FindGrid(Attr(params, "table_id"))) {
        const int row = grid->FirstSelectedRow();
        if (row < 0) {
            form.error_text = web_texts::kSelectRecord;
            return std::nullopt;
        }
        const int column = ToInt(Attr(params, "col"));
        return column == 0 ? QString::number(grid->RowKey(row)) : grid->CellText(row, column - 1);
    }
    const QString urlId = Attr(params, "url_id");
    if (urlId.isEmpty()) {
        form.error_text = web_texts::kSelectRecordOrUrlId;
        return std::nullopt;
    }
    return form.ControlValue(urlId);
}

// A GET carries its data in the address: the value goes into the query part (after
// "?", or "&" when the address has one already), before any fragment.
QString GetAddress(const QString& address, const QString& data)
{
    if (data.isEmpty())
        return address;
    const qsizetype fragment = address.indexOf(QLatin1Char('#'));
    const qsizetype end = fragment < 0 ? address.size() : fragment;
    const QChar joiner = address.left(end).contains(QLatin1Char('?')) ? u'&' : u'?';
    QString result = address;
    result.insert(end, joiner + data);
    return result;
}

struct WebRequest {
    QString address;
    QString data;
    QWidget* result = nullptr;
};

// The address, the data (control `value_id`) and the result control of a request;
// nullopt with the failure text in error_text.
std::optional<WebRequest> ReadRequest(D_T1& form, const CXmlNode& params)
{
    const std::optional<QString> address = SourceAddress(form, params);
    if (!address)
        return std::nullopt;
    const QString resultId = Attr(params, "result_id");
    if (resultId.isEmpty()) {
        form.error_text = web_texts::kNoResultId;
        return std::nullopt;
    }
    const QString valueId = Attr(params, "value_id");
    return WebRequest{*address, valueId.isEmpty() ? QString() : form.ControlValue(valueId),
                      form.FindControl(resultId)};
}

// The answer, or on failure the failure text, goes into the result control. A
// failure also stops the script with that text: the commands after a look-up would
// otherwise take the failure text for the answer (and store it).
bool FinishRequest(D_T1& form, const WebRequest& request, bool ok, const QString& response,
                   const QString& message)
{
    SetControlValue(request.result, ok ? response : message);
    if (!ok)
        form.error_text = message;
    return ok;
}

// Through `connection` when given (with a new session first for `login`), else on a
// connection of the request's own.
bool Submit(D_T1& form, const CXmlNode& params, bool post, HttpConnection* connection,
            bool login = false)
{
    const std::optional<WebRequest> request = ReadRequest(form, params);
    if (!request)
        return false;
    if (connection && login)
        connection->StartNewSession();
    const QString url = post ? request->address : GetAddress(request->address, request->data);
    const QString body = post ? request->data : QString();
    QString response;
    QString message;
    const bool ok = connection ? connection->Submit(url, body, response, message, post)
                               : HttpSubmit(url, body, response, message, post);
    return FinishRequest(form, *request, ok, response, message);
}

} // namespace

bool OpenUrl(const CXmlNode& command, D_T1& form)
{
    const std::optional<QString> address =
        SourceAddress(form, *command.GetChild(QStringLiteral("para_info")));
    if (!address)
        return false;
    if (InteractionFor(&form).OpenExternal(*address))
        return true;
    form.error_text = web_texts::OpenUrlFailed(*address);
    return false;
}

bool GetOrPostHtml(const CXmlNode& command, D_T1& form)
{
    return Submit(form, *command.GetChild(QStringLiteral("para_info")),
                  command.GetName() == u"post_html", nullptr);
}

bool Post2Html(const CXmlNode& command, D_T1& form)
{
    const CXmlNodePtr paramsNode = command.GetChild(QStringLiteral("para_info"));
    const CXmlNode& params = *paramsNode;
    if (!form.http_connection)
        form.http_connection = std::make_unique<HttpConnection>();
    // A login request starts a new session; the requests after it go on in it.
    return Submit(form, params, Attr(params, "is_post") == u"1", form.http_connection.get(),
                  ToInt(Attr(params, "login")) != 0);
}

} // namespace zk
