// The workbook commands: a template fetched (download_excel), a workbook
// opened on it (open_excel), control texts, grid cells and pictures written
// into its sheet "sheet1" (export_wnd, export_table, export_pic), and the
// workbook saved and handed to the desktop's spreadsheet program
// (show_excel).
#include "data/xml/xml_nodes.h"
#include "forms/controls/control_values.h"
#include "forms/grid/list_ctrl_ex.h"
#include "runtime/commands/file_form.h"
#include "runtime/commands/file_handlers.h"
#include "runtime/commands/file_support.h"
#include "runtime/commands/file_texts.h"
#include "runtime/commands/query_form.h"
#include "runtime/commands/query_support.h"
#include "runtime/workbook/cell_reference.h"
#include "runtime/workbook/xlsx_workbook.h"
#include "util/files.h"
#include "util/numbers.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <cmath>

namespace zk {

namespace {

// Every cell and picture write goes to this sheet; OpenWorkbook gives no workbook when this sheet
// cannot be selected.
const QString kSheetName = QStringLiteral("sheet1");

// "row,column": the part before the first "," and the part after it; a text
// without "," is both.
void SplitPosition(const QString& text, QString& row, QString& column)
{
    // "3,2" gives row "3" and column "2"; "5" gives "5" for both.
    const qsizetype comma = text.indexOf(u',');
    row = comma < 0 ? text : text.left(comma);
    column = comma < 0 ? text : text.mid(comma + 1);
}

// The shared precondition of export_wnd, export_table, export_pic and show_excel: open_excel must
// have left a session; without one the error text is set and the caller returns false.
XlsxWorkbook* SessionOrFail(D_T1& form)
{
    XlsxWorkbook* book = ExcelSession(form);
    if (!book)
        SetErrorText(form, file_texts::kNoExcelSession);
    return book;
}

// A new workbook on the template: an .xls is converted first, an empty
// current file gives a blank workbook.
std::unique_ptr<XlsxWorkbook> OpenWorkbook(const QString& templatePath, QString& errorText)
{
    // On any failing step the unique_ptr is dropped and nullptr returned, with errorText filled by
    // that step.
    auto book = std::make_unique<XlsxWorkbook>();
    if (templatePath.isEmpty()) {
        book->NewBlank();
    } else {
        // `path` starts as the template and is handed to the conversion to be filled in;
        // OpenTemplate then opens whatever it holds.
        QString path = templatePath;
        if (QFileInfo(path).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0 &&
            !ConvertLegacyWorkbook(templatePath, path, errorText))
            return nullptr;
        if (!book->OpenTemplate(path, errorText))
            return nullptr;
    }
    if (!book->SelectSheet(kSheetName, errorText))
        return nullptr;
    return book;
}

// The picture's bytes as the workbook keeps them: PNG and JPEG as they are,
// anything else the image readers know as PNG.
bool WorkbookPicture(const QString& path, QByteArray& bytes, QString& format, QSize& size)
{
    QImageReader reader(path);
    // The format is read before the image and lowercased, so "PNG" and "JPG" match below.
    const QByteArray kind = reader.format().toLower();
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    size = image.size();
    // The file's own bytes are kept only for PNG or JPEG and only if the file can be read again; a
    // BMP, for example, falls through and is saved as PNG. The size always comes from the decoded
    // image.
    if ((kind == "png" || kind == "jpeg" || kind == "jpg") && ReadFileBytes(path, bytes)) {
        format = QString::fromLatin1(kind);
        return true;
    }
    // The buffer writes straight into `bytes`, and the result of the PNG save is the result of the
    // function.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    format = QStringLiteral("png");
    return image.save(&buffer, "PNG");
}

// A file name nobody has used in the transfer folder: the template's name
// and the time, "_2", "_3", … when that is taken.
QString ReadableName(const QString& templatePath, const QString& extension)
{
    // completeBaseName keeps every dot but the last: "report.v2.xlsx" gives "report.v2"; an empty
    // current file (a blank workbook) gets the fixed name.
    QString base = QFileInfo(templatePath).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("工作簿");
    base += u'_' + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString path = TransferFolder() + base + u'.' + extension;
    // If "base.xlsx" exists, "base_2.xlsx", "base_3.xlsx" … are tried until one is free, which
    // keeps two saves within the same second apart.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = TransferFolder() + base + QStringLiteral("_%1.").arg(n) + extension;
    return path;
}

} // namespace

bool DownloadExcel(const CXmlNode& command, D_T1& form)
{
    // Only a Fetched result records the path as the current file, which open_excel then takes as
    // its template; any other result returns false.
    QString path;
    if (FetchStoredFile(form, ReadStoredFile(form, CommandParams(command)), path) !=
        FetchResult::Fetched)
        return false;
    SetCurrentFile(form, path);
    return true;
}

bool OpenExcel(const CXmlNode& command, D_T1& form)
{
    // The command carries nothing; the template is the current file, and an empty one gives a
    // blank workbook.
    Q_UNUSED(command);
    QString error;
    std::unique_ptr<XlsxWorkbook> book = OpenWorkbook(CurrentFile(form), error);
    // A failure is shown and clears any earlier session, yet returns true; the later export
    // commands then fail in SessionOrFail.
    if (!book) {
        ShowFormMessage(form, file_texts::kExcelFailed + u'\n' + error);
        SetExcelSession(form, nullptr);
        return true;
    }
    // Replaces any session already open, together with its unsaved writes.
    SetExcelSession(form, std::move(book));
    return true;
}

bool ExportWnd(const CXmlNode& command, D_T1& form)
{
    XlsxWorkbook* book = SessionOrFail(form);
    if (!book)
        return false;
    // Each child names a control ("wnd") and a cell ("target" as "row,column"); the first cell the
    // workbook refuses stops the command, and cells written before it stay written.
    const CXmlNodesPtr children = command.GetChildren();
    for (int i = 0; i < children->GetCount(); ++i) {
        const CXmlNodePtr child = children->GetItem(i);
        const QString target = Attr(*child, "target");
        QString row;
        QString column;
        SplitPosition(target, row, column);
        const QString text = GetControlValue(FormHost(form), Attr(*child, "wnd"));
        if (!book->SetCellText(ToInt(row), ToInt(column), text)) {
            SetErrorText(form, file_texts::kBadCell.arg(target));
            return false;
        }
    }
    return true;
}

bool ExportTable(const CXmlNode& command, D_T1& form)
{
    XlsxWorkbook* book = SessionOrFail(form);
    if (!book)
        return false;
    CListCtrlEx* grid = qobject_cast<CListCtrlEx*>(
        QueryControlById(form, command.GetAttribute(QStringLiteral("table_id"), 0)));
    if (!grid) {
        SetErrorText(form, query_texts::kBadParameters);
        return false;
    }
    // Without values, writing starts at row 2, column 1, and row 1 is left untouched.
    QString position = Attr(command, "values");
    if (position.isEmpty())
        position = QStringLiteral("2,1");
    QString rowText;
    QString columnText;
    SplitPosition(position, rowText, columnText);
    const int startRow = ToInt(rowText);
    const int startColumn = ToInt(columnText);
    // An empty column list writes nothing and counts as success.
    const QString columnList = Attr(command, "target_ids");
    if (columnList.isEmpty())
        return true;
    QList<int> columns;
    // The k-th listed grid column (counting from 1) goes to sheet column startColumn + k. With
    // values "2,1" and target_ids "3,1", grid row 0 fills cells (2,1) from grid column 3 and (2,2)
    // from grid column 1; grid row 1 fills (3,1) and (3,2).
    for (const QString& number : columnList.split(u','))
        columns.append(ToInt(number));
    const int rows = grid->RowCount();
    for (int r = 0; r < rows; ++r) {
        for (qsizetype k = 0; k < columns.size(); ++k) {
            const int column = columns[k];
            // A listed column outside the grid writes an empty text, so the columns after it keep
            // their place.
            const QString text = column >= 1 && column <= grid->ColumnCount()
                                     ? grid->CellText(r, column - 1)
                                     : QString();
            // The error names the starting position, not the cell that failed.
            if (!book->SetCellText(startRow + r, startColumn + int(k), text)) {
                SetErrorText(form, file_texts::kBadCell.arg(position));
                return false;
            }
        }
    }
    return true;
}

bool ExportPic(const CXmlNode& command, D_T1& form)
{
    const CommandParams params(command);
    XlsxWorkbook* book = SessionOrFail(form);
    if (!book)
        return false;
    QString path;
    // A failed fetch returns true: the script goes on with nothing placed.
    if (FetchStoredFile(form, ReadStoredFile(form, params), path) != FetchResult::Fetched)
        return true; // the download said what went wrong; nothing is placed
    // The cells come from the controls named by cell_begin_id and cell_end_id; with no begin the
    // picture goes to A2, and with no end it covers the begin cell alone.
    QString begin = params.ControlText(form, "cell_begin_id").trimmed();
    if (begin.isEmpty())
        begin = QStringLiteral("A2");
    QString end = params.ControlText(form, "cell_end_id").trimmed();
    if (end.isEmpty())
        end = begin;
    QByteArray bytes;
    QString format;
    QSize size;
    PointRect range;
    QString error;
    // The steps stop at the first failure; FitPicture sizes the picture from the range's geometry
    // and the image's size. Only the range and placing steps fill `error`, so a picture that
    // cannot be read gives the message without detail.
    if (!WorkbookPicture(path, bytes, format, size) ||
        !book->RangeGeometry(begin, end, range, error) ||
        !book->AddPicture(bytes, format, FitPicture(range, size), error)) {
        SetErrorText(form, file_texts::kPictureExportFailed);
        if (!error.isEmpty())
            SetErrorDetail(form, error);
        return false;
    }
    return true;
}

bool ShowExcel(const CXmlNode& command, D_T1& form)
{
    Q_UNUSED(command);
    XlsxWorkbook* book = SessionOrFail(form);
    if (!book)
        return false;
    // The transfer folder is created before the name is chosen and the file saved.
    CreateFolder(TransferFolder());
    const QString path = ReadableName(CurrentFile(form), book->Extension());
    QString error;
    // A failed save returns false and keeps the session open.
    if (!book->Save(path, error)) {
        SetErrorText(form, file_texts::kExcelSaveFailed.arg(error));
        return false;
    }
    // After a save the session is closed, so further exports need a new open_excel; a desktop that
    // cannot open the file only gets a message, and the command still succeeds.
    SetExcelSession(form, nullptr);
    if (!OpenWithDesktop(form, path))
        ShowFormMessage(form, file_texts::kExcelNotOpened.arg(path));
    return true;
}

} // namespace zk
