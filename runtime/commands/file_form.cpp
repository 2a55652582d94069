/*
 * Gives the file, picture and export commands their share of the form window: plain reads and
 * writes of its current file and workbook session, the user's uid and the server link of its
 * session. The file dialog and desktop opening go through the form's interaction object, the
 * dialog getting its filter converted from the definitions' form to Qt's. The current file is set
 * by downloads and choices and later read by open_excel and by show_excel when naming the saved
 * file. Relative script paths and the transfer folder both rest on the program folder.
 */
#include "runtime/commands/file_form.h"

#include "data/session/link_server_ops.h"
#include "forms/dialogs/form_interaction.h"
#include "runtime/form_window/form_window.h"
#include "runtime/workbook/xlsx_workbook.h"
#include "util/program_folder.h"

#include <QDir>
#include <QFileInfo>

namespace zk {

namespace {

// "All Files(*.*)|*.*|Pic Files|*.jpeg;*.jpg||" → "All Files (*);;Pic Files
// (*.jpeg *.jpg)": pairs of description and patterns, "*.*" meaning every
// file, with or without an extension.
QString QtFilter(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    // Parts are read in pairs of description and patterns; the first empty description (the
    // closing "||") ends the list, and a last part without a partner is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        if (description.isEmpty())
            break;
        // The description's own "(…)" is cut off because the patterns are added again in Qt's
        // form; a description that starts with "(" is kept whole.
        const qsizetype paren = description.lastIndexOf(u'(');
        if (paren > 0 && description.endsWith(u')'))
            description = description.left(paren).trimmed();
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        }
        entries.append(description + QStringLiteral(" (") + patterns.join(u' ') + u')');
    }
    return entries.join(QStringLiteral(";;"));
}

} // namespace

QString ChooseFileToOpen(D_T1& form, const QString& caption, const QString& filter)
{
    FileRequest request;
    request.caption = caption;
    request.filter = QtFilter(filter);
    return InteractionFor(&form).ChooseFile(&form, request);
}

bool OpenWithDesktop(D_T1& form, const QString& pathOrUrl)
{
    return InteractionFor(&form).OpenExternal(pathOrUrl);
}

void ShowCaptionedBox(D_T1& form, const QString& text, const QString& caption)
{
    form.ShowPlainBox(text, caption);
}

QString CurrentFile(const D_T1& form)
{
    return form.current_file;
}

void SetCurrentFile(D_T1& form, const QString& path)
{
    form.current_file = path;
}

XlsxWorkbook* ExcelSession(D_T1& form)
{
    return form.excel_session.get();
}

void SetExcelSession(D_T1& form, std::unique_ptr<XlsxWorkbook> session)
{
    // Assigning destroys any workbook already held, together with its unsaved writes.
    form.excel_session = std::move(session);
}

QString UserUid(const D_T1& form)
{
    return form.State().userid;
}

CServerLink* FormServerLink(D_T1& form)
{
    return ServerLinkOf(form.session);
}

QString TransferFolder()
{
    return ProgramFolder() + QStringLiteral("temp/");
}

QString ProgramPath(const QString& path)
{
    // Empty text, absolute paths and web addresses ("://") are returned as they are; "img/a.png"
    // becomes that path inside the program folder.
    if (path.isEmpty() || QFileInfo(path).isAbsolute() || path.contains(QStringLiteral("://")))
        return path;
    return QDir(ProgramFolder()).filePath(path);
}

} // namespace zk
