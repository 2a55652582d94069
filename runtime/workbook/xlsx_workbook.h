#pragma once

#include "runtime/workbook/xlsx_package.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <map>
#include <memory>

// A workbook edited in the program's own process: a template's OOXML parts
// with texts written into one sheet's cells and pictures placed over cell
// ranges. Everything else of the template (styles, merged cells, formulas,
// other sheets, pictures and charts already there) is written back as it
// was. Formulas are recalculated when the workbook is next opened.

namespace zk {

// A rectangle in points (1/72 inch), as the spreadsheet programs give
// ranges.
struct PointRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// Where a picture of `picture` pixels goes in a range: 2 points in from the
// range's left and top edges, as wide or as high as the rest of the range
// allows with the picture's proportions, centred the other way; every number
// cut to whole points.
PointRect FitPicture(const PointRect& range, const QSize& picture);

class XlsxWorkbook {
public:
    XlsxWorkbook();
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    // A new workbook from a template (.xlsx, .xlsm and their template forms
    // .xltx, .xltm). False with the reason for a file that is no workbook.
    bool OpenTemplate(const QString& path, QString& errorText);
    // A new workbook of one empty sheet "Sheet1".
    void NewBlank();

    // Makes the sheet of that name (compared without letter case) the one
    // written to. False when the workbook has none.
    bool SelectSheet(const QString& name, QString& errorText);
    bool HasSheet() const { return sheet_ != nullptr; }

    // Writes a text cell (rows and columns from 1); the cell keeps its style,
    // loses a formula or value it had. False outside the sheet.
    bool SetCellText(int row, int column, const QString& text);
    // The text a cell holds (inline texts and shared texts), for checks.
    QString CellText(int row, int column) const;

    // The range from cell `first` to `last` (A1 notation, either corner
    // first) in points: left and top from the sheet's corner, width and
    // height, from the sheet's own column widths and row heights.
    bool RangeGeometry(const QString& first, const QString& last, PointRect& range,
                       QString& errorText) const;
    // Places a picture (PNG, JPEG, GIF or BMP bytes, `format` its extension)
    // over the sheet at `place`, kept with the workbook.
    bool AddPicture(const QByteArray& bytes, const QString& format, const PointRect& place,
                    QString& errorText);

    // The extension the workbook's kind asks for: "xlsm" for a workbook with
    // macros, else "xlsx".
    QString Extension() const;
    // Writes the workbook; the file appears complete or not at all.
    bool Save(const QString& path, QString& errorText);

private:
    struct Sheet;

    bool FindWorkbookPart(QString& errorText);
    void PrepareForSave();

    xlsx::Package package_;
    QString workbookPart_;
    std::unique_ptr<Sheet> sheet_;
    bool macros_ = false;
};

// Converts an old binary workbook (.xls) into an .xlsx beside the other
// converted files of its folder, with LibreOffice when it is installed; a
// conversion is made once and used again while the .xls is unchanged. False
// with a message saying what is missing.
bool ConvertLegacyWorkbook(const QString& xlsPath, QString& xlsxPath, QString& errorText);

} // namespace zk
