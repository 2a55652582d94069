#pragma once

#include <QString>

#include <memory>

// What the file, picture and export commands use of the form window beyond
// the query commands' share (query_form.h): the person's dialogs and the
// desktop's programs, the form's current file and its workbook session, the
// server link of its session, and the folder of transferred files.

namespace zk {

class CServerLink;
class D_T1;
class XlsxWorkbook;

// The open-file dialog of the form: `filter` in the dialog filter form of
// the definitions ("Text|*.txt|All|*.*||"). Empty when cancelled. The
// program's current folder stays where it is.
QString ChooseFileToOpen(D_T1& form, const QString& caption, const QString& filter);

// Opens a file, folder or web address with the desktop's program for it;
// false when the desktop refused.
bool OpenWithDesktop(D_T1& form, const QString& pathOrUrl);

// A message box with a caption ("提示").
void ShowCaptionedBox(D_T1& form, const QString& text, const QString& caption);

// The path of the last downloaded or chosen file.
QString CurrentFile(const D_T1& form);
void SetCurrentFile(D_T1& form, const QString& path);

// The form's workbook session (null when none is open), and a new one.
XlsxWorkbook* ExcelSession(D_T1& form);
void SetExcelSession(D_T1& form, std::unique_ptr<XlsxWorkbook> session);

// The uid of the logged-in user.
QString UserUid(const D_T1& form);

// The server link of the form's session, through which attached files move.
CServerLink* FormServerLink(D_T1& form);

// The folder transferred files go to: the program folder's "temp/".
QString TransferFolder();
// A path as the scripts give it: relative paths are taken from the program
// folder.
QString ProgramPath(const QString& path);

} // namespace zk
