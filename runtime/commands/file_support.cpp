/*
 * Implements the parameter reading and stored-file steps that the file, picture and export
 * commands share. CommandParams looks up each named parameter on para_info first and on the
 * command element second. ReadStoredFile builds a StoredFile from those parameters.
 * FetchStoredFile turns the StoredFile's uid into a whole number before asking the form's server
 * link for the bytes. Error texts pile up through AppendError instead of replacing one another.
 */
#include "runtime/commands/file_support.h"

#include "data/link/server_link.h"
#include "forms/controls/control_values.h"
#include "runtime/commands/file_form.h"
#include "runtime/commands/file_texts.h"
#include "runtime/commands/query_form.h"
#include "util/files.h"
#include "util/numbers.h"

namespace zk {

CommandParams::CommandParams(const CXmlNode& command)
    : command_(command)
    , info_(command.GetChild(QStringLiteral("para_info")))
{
}

QString CommandParams::Text(const char* name) const
{
    const QString attribute = QString::fromLatin1(name);
    // An attribute present on para_info wins even when its value is empty; only an absent one
    // falls back to the command element's attribute.
    if (!info_->IsNull() && info_->HasAttribute(attribute))
        return info_->GetAttribute(attribute, QString());
    return command_.GetAttribute(attribute, QString());
}

int CommandParams::Number(const char* name) const
{
    return ToInt(Text(name));
}

QString CommandParams::ControlText(D_T1& form, const char* name) const
{
    const QString reference = Text(name);
    // An empty reference skips the control lookup and yields an empty text.
    return reference.isEmpty() ? QString() : GetControlValue(FormHost(form), reference);
}

CXmlNodePtr CommandParams::Child(const char* name) const
{
    const QString element = QString::fromLatin1(name);
    const CXmlNodePtr own = command_.GetChild(element);
    // The command's own child wins. para_info's child is tried only when the command has none, and
    // the null own node is returned when there is no para_info either.
    if (!own->IsNull() || info_->IsNull())
        return own;
    return info_->GetChild(element);
}

QString StoredFile::FileName() const
{
    return format.isEmpty() ? name : name + u'.' + format;
}

StoredFile ReadStoredFile(D_T1& form, const CommandParams& params)
{
    StoredFile file;
    file.table = params.Text("select_table");
    file.uid = params.ControlText(form, "target_id").trimmed();
    file.name = params.ControlText(form, "file_name_id");
    file.format = params.ControlText(form, "file_format_id").trimmed();
    // The uid is trimmed but the name is not, so an empty name becomes the trimmed uid.
    if (file.name.isEmpty())
        file.name = file.uid;
    return file;
}

QString UidNumber(const QString& text)
{
    bool ok = false;
    const qlonglong uid = text.trimmed().toLongLong(&ok);
    // For example " 042 " gives "42", while "0", "abc" or a number too large for qlonglong give an
    // empty text.
    return ok && uid != 0 ? QString::number(uid) : QString();
}

void AppendError(D_T1& form, const QString& text)
{
    // No separator is inserted, so each text must bring its own.
    SetErrorText(form, ErrorText(form) + text);
}

FetchResult FetchStoredFile(D_T1& form, const StoredFile& file, QString& localPath)
{
    const QString uid = UidNumber(file.uid);
    if (uid.isEmpty()) {
        AppendError(form, file_texts::kMissingParameters);
        return FetchResult::MissingParameters;
    }
    CServerLink* link = FormServerLink(form);
    // lastError is cleared first so that a reason shown below belongs to this download.
    if (link)
        link->lastError.clear();
    if (link && link->Download(file.table, uid, file.format, file.name, localPath))
        return FetchResult::Fetched;
    // A null link also ends here; its message then has no second line.
    QString message = file.FileName() + file_texts::kNoSuchFile;
    if (link && !link->lastError.isEmpty())
        message += u'\n' + link->lastError;
    ShowCaptionedBox(form, message, file_texts::kHint);
    return FetchResult::Failed;
}

bool ReadUploadFile(D_T1& form, const QString& path, int maxMegabytes, const QString& tooLarge,
                    QByteArray& bytes)
{
    if (!ReadFileBytes(path, bytes)) {
        AppendError(form, file_texts::kUnreadableFile.arg(path));
        return false;
    }
    // The qint64 product keeps a large limit from overflowing int. With max 2 the limit is 2097152
    // bytes, and a file of exactly that size passes. A limit of 0 refuses every non-empty file.
    if (qint64(maxMegabytes) * 1048576 < bytes.size()) {
        AppendError(form, tooLarge.arg(maxMegabytes));
        return false;
    }
    return true;
}

} // namespace zk
