#pragma once

#include <QString>

// Cell addresses of a worksheet: rows and columns count from 1, as the
// spreadsheet programs count them; "A1" notation names a cell by its column
// letters and row number.

namespace zk {

inline constexpr int kMaxSheetRows = 1048576;
inline constexpr int kMaxSheetColumns = 16384;

// "B3" (any letter case, "$" marks allowed) gives row 3, column 2; false for
// anything else or a cell outside the sheet.
bool ParseCellReference(const QString& reference, int& row, int& column);

// Column 1 is "A", 27 "AA"; row and column together "AA3".
QString ColumnLetters(int column);
QString CellReference(int row, int column);

} // namespace zk
