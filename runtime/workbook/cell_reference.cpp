/*
 * Converts between "A1" addresses and 1-based row and column numbers, which must lie within
 * kMaxSheetRows and kMaxSheetColumns.
 */
#include "runtime/workbook/cell_reference.h"

namespace zk {

bool ParseCellReference(const QString& reference, int& row, int& column)
{
    const QString text = reference.trimmed().toUpper();
    qsizetype at = 0;
    if (at < text.size() && text[at] == u'$')
        ++at;
    qint64 col = 0;
    const qsizetype lettersStart = at;
    // The loop stops once col passes the column limit, so a long run of letters cannot overflow.
    // The letters left over then fail the end-of-text check. "$B$3" gives column 2, row 3.
    while (at < text.size() && text[at] >= u'A' && text[at] <= u'Z' && col <= kMaxSheetColumns)
        col = col * 26 + (text[at++].unicode() - u'A' + 1);
    if (at == lettersStart)
        return false;
    if (at < text.size() && text[at] == u'$')
        ++at;
    qint64 r = 0;
    const qsizetype digitsStart = at;
    while (at < text.size() && text[at].isDigit() && r <= kMaxSheetRows)
        r = r * 10 + text[at++].digitValue();
    // Digits must run to the end, so "B3X" and "B" are both rejected.
    if (at == digitsStart || at != text.size())
        return false;
    if (col < 1 || col > kMaxSheetColumns || r < 1 || r > kMaxSheetRows)
        return false;
    row = int(r);
    column = int(col);
    return true;
}

QString ColumnLetters(int column)
{
    QString letters;
    while (column > 0) {
        // Base 26 with no zero digit. For 28, the digit is 27 % 26 = 1 ('B'), then column becomes
        // 1, which gives 'A', so the result is "AB". Column 0 or below gives "".
        const int digit = (column - 1) % 26;
        letters.prepend(QChar(u'A' + digit));
        column = (column - 1) / 26;
    }
    return letters;
}

QString CellReference(int row, int column)
{
    return ColumnLetters(column) + QString::number(row);
}

} // namespace zk
