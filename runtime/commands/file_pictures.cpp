// Pictures in binary columns (upload_pic, download_pic), and local files
// named by a grid row or a control (show_pic, open_file).
#include "data/session/db_session.h"
#include "data/xml/xml_nodes.h"
#include "forms/controls/control_values.h"
#include "forms/controls/zk_picture.h"
#include "forms/grid/list_ctrl_ex.h"
#include "runtime/commands/file_form.h"
#include "runtime/commands/file_handlers.h"
#include "runtime/commands/file_support.h"
#include "runtime/commands/file_texts.h"
#include "runtime/commands/query_form.h"
#include "runtime/commands/query_support.h"

namespace zk {

namespace {

// The record statement of upload_pic and download_pic: the selected row's
// uid, the conditions with their texts escaped, the templates.
QString RecordStatement(D_T1& form, const CommandParams& params)
{
    QString statement = params.Text("values");
    if (CListCtrlEx* grid = QueryGrid(form, params.Text("table_id"))) {
        const int row = grid->FirstSelectedRow();
        if (row >= 0)
            ApplyRowUid(QString::number(grid->RowKey(row)), statement);
    }
    const CXmlNodePtr conditions = params.Child("para_info_where");
    ApplyConditions(form, *conditions, ConditionRule::EscapedFragmentOfValue, statement);
    return Expand(form, statement);
}

// The path of show_pic and open_file: column `col` of the selected row of
// grid `table_id` (0: the row's uid), or the text of control `url_id`.
bool NamedPath(D_T1& form, const CommandParams& params, QString& path)
{
    if (CListCtrlEx* grid = QueryGrid(form, params.Text("table_id"))) {
        const int row = grid->FirstSelectedRow();
        if (row < 0) {
            SetErrorText(form, file_texts::kSelectRecord);
            return false;
        }
        const int column = params.Number("col");
        path = column == 0 ? QString::number(grid->RowKey(row)) : grid->CellText(row, column - 1);
        return true;
    }
    if (params.Text("url_id").isEmpty()) {
        SetErrorText(form, file_texts::kSelectRecordOrUrl);
        return false;
    }
    path = params.ControlText(form, "url_id");
    return true;
}

} // namespace

bool UploadPic(const CXmlNode& command, D_T1& form)
{
    const CommandParams params(command);
    const QString statement = RecordStatement(form, params);
    const QString path = ProgramPath(params.ControlText(form, "source_id"));
    QByteArray bytes;
    if (!ReadUploadFile(form, path, params.Number("max"), file_texts::kPictureTooLarge, bytes))
        return false;
    CDbSession& session = FormSession(form);
    if (!session.UpdateBinaryRecord(statement, {params.Text("img_field_name")}, {bytes})) {
        AppendError(form, file_texts::kUploadFailed + session.errorDetail);
        return false;
    }
    SetMessageText(form, file_texts::kUploaded);
    return true;
}

bool DownloadPic(const CXmlNode& command, D_T1& form)
{
    const CommandParams params(command);
    const QString statement = RecordStatement(form, params);
    const QString field = params.Text("img_field_name");
    auto* picture = qobject_cast<ZkPicture*>(QueryControl(form, params.Text("target_ids")));
    CDbSession& session = FormSession(form);
    QStringList values;
    QList<QByteArray> buffers;
    if (session.QueryFields(statement, {field}, values) && !values.isEmpty() &&
        !session.ReadBinary(statement, {field}, buffers)) {
        ShowCaptionedBox(form, file_texts::kPictureDownloadFailed, file_texts::kHint);
        return true;
    }
    // A record without a picture empties the control: the picture of the
    // record shown before must not pass for this one's.
    if (picture)
        picture->LoadPictureData(buffers.value(0));
    return true;
}

bool ShowPic(const CXmlNode& command, D_T1& form)
{
    const CommandParams params(command);
    QString path;
    if (!NamedPath(form, params, path))
        return false;
    if (auto* picture = qobject_cast<ZkPicture*>(QueryControl(form, params.Text("target"))))
        picture->LoadPicture(ProgramPath(path));
    return true;
}

bool OpenFile(const CXmlNode& command, D_T1& form)
{
    QString path;
    if (!NamedPath(form, CommandParams(command), path))
        return false;
    if (path.trimmed().isEmpty()) {
        SetErrorText(form, file_texts::kEmptyFileName);
        return false;
    }
    if (!OpenWithDesktop(form, ProgramPath(path))) {
        SetErrorText(form, file_texts::kOpenFileError.arg(path));
        return false;
    }
    return true;
}

} // namespace zk
