#pragma once

#include "runtime/workbook/xlsx_package.h"
#include "runtime/workbook/xlsx_workbook.h"

#include <QString>

#include <climits>
#include <map>
#include <vector>

// The worksheet a workbook writes to: its cell rows by number, its column
// widths and row heights for the geometry of ranges.

namespace zk {

struct XlsxWorkbook::Sheet {
    struct ColumnSpan {
        int min = 0;
        int max = 0;
        int pixels = 0; // 0 for hidden columns
    };

    QString part;
    xlsx::XmlPart* xml = nullptr;
    pugi::xml_node worksheet;
    pugi::xml_node sheetData;
    QString prefix; // of the spreadsheet namespace on the root
    std::map<int, pugi::xml_node> rows;
    std::vector<ColumnSpan> columns; // sorted by min
    double defaultRowHeight = 15.0;  // points
    int defaultColumnPixels = 64;
    int minRow = INT_MAX;
    int maxRow = 0;
    int minColumn = INT_MAX;
    int maxColumn = 0;
    bool written = false;

    // Reads the rows, column widths and default sizes; `digitWidth` is the
    // pixel width of a digit in the workbook's normal font.
    bool Load(xlsx::XmlPart& part, int digitWidth, QString& errorText);

    pugi::xml_node Row(int row);
    pugi::xml_node Cell(int row, int column);
    pugi::xml_node FindCell(int row, int column) const;
    void Extend(int row, int column);

    int ColumnPixels(int column) const;
    double RowPoints(int row) const;
    double RowHeightPoints(const pugi::xml_node& row) const;
    // Points from the sheet's left edge to column `column`'s left edge, and
    // from its top to row `row`'s top.
    double ColumnLeftPoints(int column) const;
    double RowTopPoints(int row) const;

    // The dimension element covers the cells written.
    void UpdateDimension();
    // Formula cells keep their formulas and lose their stored results.
    void DropFormulaResults();
    std::string Name(const char* local) const { return xlsx::Qualified(prefix, local); }
};

// The column number of a cell reference's letters ("AB12" gives 28), 0 when
// there are none.
int ColumnOfReference(const char* reference);

// A cell text as the file holds it: control characters and texts that look
// like an escape written as "_xHHHH_".
std::string EscapedCellText(const QString& text);
QString UnescapedCellText(const QString& text);

} // namespace zk
