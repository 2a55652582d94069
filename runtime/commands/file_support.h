#pragma once

#include "data/xml/xml_node.h"

#include <QString>

// The steps the file, picture and export commands share: reading their
// parameters, and fetching a stored file from the server's file store into
// the transfer folder.

namespace zk {

class D_T1;

// A command's parameters: the attributes of its para_info child, or of the
// command element itself where para_info lacks them (definitions put them in
// either place).
class CommandParams {
public:
    explicit CommandParams(const CXmlNode& command);
    QString Text(const char* name) const;
    int Number(const char* name) const;
    // The text of the control an "..._id" parameter names; empty when the
    // parameter is empty or names nothing.
    QString ControlText(D_T1& form, const char* name) const;
    // A child element of para_info or of the command (para_info_where, cols).
    CXmlNodePtr Child(const char* name) const;

private:
    const CXmlNode& command_;
    CXmlNodePtr info_;
};

// A file of the server's file store as a form names it: the table of file
// rows, the row's uid, and the name and format it is saved under.
struct StoredFile {
    QString table;
    QString uid;
    QString name;
    QString format;

    // name + "." + format, or the name alone for a file without format.
    QString FileName() const;
};

// target_id, select_table, file_name_id and file_format_id of a command; an
// empty name is the uid.
StoredFile ReadStoredFile(D_T1& form, const CommandParams& params);

// A uid as a statement may carry it: a whole number, or empty when the text
// is empty, 0 or no number.
QString UidNumber(const QString& text);

enum class FetchResult { Fetched, MissingParameters, Failed };

// Downloads a stored file into the transfer folder. Without a uid:
// "参数不足." in the form's error text. A file the server does not have (or
// that does not arrive): the box name.format " 文件不存在" (the link's reason
// on a second line when the transfer itself failed).
FetchResult FetchStoredFile(D_T1& form, const StoredFile& file, QString& localPath);

// Appends to the form's error text.
void AppendError(D_T1& form, const QString& text);

// Reads a local file to upload. A file that cannot be read, or one larger
// than `maxMegabytes` (tooLarge, with %1 the limit), is refused with its text
// in the form's error text.
bool ReadUploadFile(D_T1& form, const QString& path, int maxMegabytes, const QString& tooLarge,
                    QByteArray& bytes);

} // namespace zk
