// select_file and get_info: a local file chosen in the file dialog, and a
// question to the server.
#include "data/session/db_session.h"
#include "data/xml/xml_nodes.h"
#include "forms/controls/control_values.h"
#include "runtime/commands/file_form.h"
#include "runtime/commands/file_handlers.h"
#include "runtime/commands/file_support.h"
#include "runtime/commands/file_texts.h"
#include "runtime/commands/query_form.h"
#include "runtime/commands/query_support.h"

namespace zk {

namespace {

// The dialog filters of select_file, by its `values`.
QString SelectFilter(const QString& values)
{
    if (values.isEmpty())
        return QStringLiteral("All Files(*.*)|*.*|Excel2007 Files (*.xlsx)|*.xlsx|Excel2003 "
                              "Files(*.xls)|*.xls|Txt Files(*.txt)|*.txt||");
    if (values == QLatin1String("pic"))
        return QStringLiteral("All Files(*.*)|*.*|Pic Files|*.jpeg;*.jpg;*.png;*.bmp||");
    return QStringLiteral("All Files(*.*)|*.*||");
}

} // namespace

bool SelectFile(const CXmlNode& command, D_T1& form)
{
    const QString path =
        ChooseFileToOpen(form, file_texts::kOpenFileCaption, SelectFilter(Attr(command, "values")));
    if (path.isEmpty())
        return false;
    SetControlText(QueryControlById(form, command.GetAttribute(QStringLiteral("target_ids"), 0)),
                   path);
    SetCurrentFile(form, path);
    return true;
}

bool GetInfo(const CXmlNode& command, D_T1& form)
{
    CDbSession& session = FormSession(form);
    session.errorDetail.clear();
    const QString answer = session.CallServer(Attr(command, "values"));
    SetControlText(QueryControl(form, Attr(command, "target_ids")), answer);
    // A server that refused the question says why; the script stops there.
    if (!session.errorDetail.isEmpty()) {
        SetErrorText(form, session.errorDetail);
        return false;
    }
    return true;
}

} // namespace zk
