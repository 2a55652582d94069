// Attached files: upload (new and replacement), download, ds_pic, deletefile
// and deletefiles. A file row in the table the form names describes each
// file; its bytes live in the server's file store under (table, uid, format).
#include "data/link/server_link.h"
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
#include "util/numbers.h"

#include <QFileInfo>

namespace zk {

namespace {

// The upload dialog filter, used only when the command has no format_permit_id parameter at all.
const QString kDefaultUploadFilter =
    QStringLiteral("All Files(*.*)|*.*|PDF Files (*.pdf)|*.pdf|JPG Files(*.jpg)|*.jpg|PNG "
                   "Files(*.png)|*.png|EXCEL Files(*.xlsx)|*.xlsx||");

// A text inside a quoted literal of the statements below.
QString Literal(QString text)
{
    // Doubles each single quote, so a file name such as it's becomes it''s inside '...'.
    return text.replace(u'\'', QStringLiteral("''"));
}

// now() on the file database, getdate() elsewhere.
QString Now(CDbSession& session)
{
    // Only the type text "2" selects now(); any other type, empty included, gives getdate().
    return session.GetDbType() == QLatin1String("2") ? QStringLiteral("now()")
                                                     : QStringLiteral("getdate()");
}

// The chosen file's name split at its last ".": name and format; a name
// without "." is all name.
void SplitFileName(const QString& path, QString& name, QString& format)
{
    // "report.v2.pdf" splits into "report.v2" and "pdf", and "README" gives an empty format.
    // ".bashrc" gives an empty name and the format "bashrc", because the dot sits at index 0.
    const QString fileName = QFileInfo(path).fileName();
    const qsizetype dot = fileName.lastIndexOf(u'.');
    name = dot < 0 ? fileName : fileName.left(dot);
    format = dot < 0 ? QString() : fileName.mid(dot + 1);
}

// Puts the link's reason into the error detail, appends the step's text and always returns false,
// so a caller can return its result directly.
bool TransferFailed(D_T1& form, const QString& text)
{
    CServerLink* link = FormServerLink(form);
    if (link && !link->lastError.isEmpty())
        SetErrorDetail(form, link->lastError);
    AppendError(form, text);
    return false;
}

// The row must be inserted first, because the store key uses the uid the insert creates. The size
// is in kilobytes with two decimals, so 1536 bytes is written as 1.50. The owner is placed
// unquoted into puid_0; Upload passes either a UidNumber result or "0".
bool UploadNew(D_T1& form, const QString& table, const QString& owner, const QString& name,
               const QString& format, const QByteArray& bytes)
{
    CDbSession& session = FormSession(form);
    const QString user = QString::number(ToInt(UserUid(form)));
    const QString insert =
        QStringLiteral("INSERT INTO  %1(puid_0,name_0,format_0,size_0,up_date_0,"
                       "create_user_uid_0,up_user_uid_0) VALUES(%2,'%3','%4',%5,%6,%7,%8)")
            .arg(table, owner, Literal(name), Literal(format), FixedText(bytes.size() / 1024.0, 2),
                 Now(session), user, user);
    if (!session.Execute(insert)) {
        AppendError(form, file_texts::kUploadFailed1);
        return false;
    }
    QString uid;
    // Any IsFind2 result but 1, or a uid text that is not a non-zero whole number, counts as
    // failure.
    if (session.IsFind2(QStringLiteral("SELECT @@IDENTITY AS z_uid"), uid) != 1 ||
        UidNumber(uid).isEmpty()) {
        AppendError(form, file_texts::kUploadFailed2);
        return false;
    }
    CServerLink* link = FormServerLink(form);
    if (!link || !link->Upload(table, UidNumber(uid), format, bytes))
        return TransferFailed(form, file_texts::kUploadFailed3);
    SetMessageText(form, file_texts::kUploaded);
    return true;
}

// The row is updated before the bytes move. The old bytes are deleted under the old format because
// the store key includes the format: replacing a.pdf with a.png would otherwise leave the pdf
// bytes behind. The result of Delete is not checked.
bool UploadReplacement(D_T1& form, const QString& table, const QString& uid,
                       const QString& oldFormat, const QString& name, const QString& format,
                       const QByteArray& bytes)
{
    CDbSession& session = FormSession(form);
    const QString update =
        QStringLiteral("UPDATE %1 SET name_0='%2',format_0='%3',size_0=%4,up_user_uid_0=%5,"
                       "up_date_0=%6 WHERE uid_0=%7")
            .arg(table, Literal(name), Literal(format), FixedText(bytes.size() / 1024.0, 2),
                 QString::number(ToInt(UserUid(form))), Now(session), uid);
    if (!session.Execute(update)) {
        AppendError(form, file_texts::kUploadFailed1);
        return false;
    }
    CServerLink* link = FormServerLink(form);
    if (link)
        link->Delete(table, uid, oldFormat); // the old bytes may be gone already
    if (!link || !link->Upload(table, uid, format, bytes))
        return TransferFailed(form, file_texts::kUploadFailed2);
    SetMessageText(form, file_texts::kUploadedAgain);
    return true;
}

// Deletes a file row and its bytes; false when the statement failed.
bool DeleteStoredFile(D_T1& form, const QString& table, const QString& uid, const QString& format,
                      bool& bytesDeleted)
{
    // Both callers pass a uid from UidNumber, so the statement always receives a whole number.
    if (!FormSession(form).Execute(QStringLiteral("DELETE FROM ") + table +
                                   QStringLiteral(" WHERE uid_0=") + uid))
        return false;
    CServerLink* link = FormServerLink(form);
    // bytesDeleted is false also when the form has no server link.
    bytesDeleted = link && link->Delete(table, uid, format);
    return true;
}

} // namespace

bool Upload(const CXmlNode& command, D_T1& form)
{
    const CommandParams params(command);
    // Only 1 (a new file) and 0 (a replacement, also when absent) upload
    // anything; the dialog does not open for another value.
    const int isNew = params.Number("is_new");
    if (isNew != 0 && isNew != 1)
        return false;
    // Without a target_id parameter the uid stays "0": a new row gets puid_0 0, and a replacement
    // updates WHERE uid_0=0.
    QString uid = QStringLiteral("0");
    // A target_id that names a control with empty, zero or non-numeric text stops here, before the
    // dialog opens.
    if (!params.Text("target_id").isEmpty()) {
        uid = UidNumber(params.ControlText(form, "target_id"));
        if (uid.isEmpty()) {
            AppendError(form, file_texts::kTargetEmpty);
            return false;
        }
    }
    QString filter = params.ControlText(form, "format_permit_id");
    // Only an absent parameter selects the default; a named control with empty text gives an empty
    // filter.
    if (params.Text("format_permit_id").isEmpty())
        filter = kDefaultUploadFilter;
    const QString path = ChooseFileToOpen(form, file_texts::kOpenFileCaption, filter);
    if (path.isEmpty())
        return false;
    QString name;
    QString format;
    SplitFileName(path, name, format);
    QByteArray bytes;
    if (!ReadUploadFile(form, path, params.Number("max_size"), file_texts::kTooLarge, bytes))
        return false;
    const QString table = params.Text("select_table");
    // For a new file the uid is the owner row; for a replacement it is the replaced row, whose old
    // format comes from the file_format_id control.
    if (isNew == 1)
        return UploadNew(form, table, uid, name, format, bytes);
    return UploadReplacement(form, table, uid, params.ControlText(form, "file_format_id").trimmed(),
                             name, format, bytes);
}

bool Download(const CXmlNode& command, D_T1& form)
{
    const StoredFile file = ReadStoredFile(form, CommandParams(command));
    QString path;
    const FetchResult fetched = FetchStoredFile(form, file, path);
    // After Failed the box has already been shown and the result is true; only a missing uid gives
    // false.
    if (fetched != FetchResult::Fetched)
        return fetched == FetchResult::Failed;
    SetCurrentFile(form, path);
    // When the file itself cannot be opened its folder is tried, and the box appears only when
    // both fail.
    if (OpenWithDesktop(form, path) || OpenWithDesktop(form, QFileInfo(path).absolutePath()))
        return true;
    ShowCaptionedBox(form, file_texts::kOpenFailed + path, file_texts::kHint);
    return true;
}

bool DsPic(const CXmlNode& command, D_T1& form)
{
    const CommandParams params(command);
    const StoredFile file = ReadStoredFile(form, params);
    QString path;
    const FetchResult fetched = FetchStoredFile(form, file, path);
    if (fetched != FetchResult::Fetched)
        return fetched == FetchResult::Failed;
    SetCurrentFile(form, path);
    // A pic_id that names no picture control still leaves the file fetched and set as the current
    // file.
    if (auto* picture = qobject_cast<ZkPicture*>(QueryControl(form, params.Text("pic_id"))))
        picture->LoadPicture(path);
    return true;
}

bool DeleteFile(const CXmlNode& command, D_T1& form)
{
    const StoredFile file = ReadStoredFile(form, CommandParams(command));
    const QString uid = UidNumber(file.uid);
    if (uid.isEmpty()) {
        AppendError(form, file_texts::kMissingParameters);
        return false;
    }
    bool bytesDeleted = false;
    // A failed DELETE returns false without adding any error text.
    if (!DeleteStoredFile(form, file.table, uid, file.format, bytesDeleted))
        return false;
    // A row that was deleted while its bytes were not is reported as name.format plus kNoSuchFile,
    // not as an error.
    ShowCaptionedBox(
        form, bytesDeleted ? file_texts::kDeleted : file.FileName() + file_texts::kNoSuchFile,
        file_texts::kHint);
    return true;
}

// Deletes the row and bytes of each selected row without any message. Failures are ignored, and
// the result is true even when no grid is found.
bool DeleteFiles(const CXmlNode& command, D_T1& form)
{
    const CommandParams params(command);
    CListCtrlEx* grid = QueryGrid(form, params.Text("table_id"));
    if (!grid)
        return true;
    const int formatColumn = params.Number("format_col");
    const QString table = params.Text("select_table");
    for (const int row : grid->SelectedRows()) {
        // RowKey goes through UidNumber so that a row keyed 0 is skipped.
        const QString uid = UidNumber(QString::number(grid->RowKey(row)));
        if (uid.isEmpty())
            continue;
        bool bytesDeleted = false;
        // format_col counts from 1, so it is shifted to the grid's 0-based column.
        DeleteStoredFile(form, table, uid, grid->CellText(row, formatColumn - 1).trimmed(),
                         bytesDeleted);
    }
    return true;
}

} // namespace zk
