/*
 * Turns a parsed worksheet part into a Sheet that indexes its row elements by number, tracks the
 * range of cells in use and knows column widths and row heights. Load must run first: it ensures a
 * sheetData element exists, gives every row and cell an explicit r attribute, and reads the
 * default sizes and column spans. Row and Cell then create elements at their sorted positions so
 * the XML stays in ascending order, and UpdateDimension writes the tracked range back. The free
 * functions convert column letters to numbers and apply the _xHHHH_ escaping used for cell text.
 */
#include "runtime/workbook/xlsx_sheet.h"

#include "runtime/workbook/cell_reference.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zk {

namespace {

using xlsx::LocalName;

// Only element nodes count, so text, comments and processing instructions never match; the
// namespace prefix is ignored.
bool Is(const pugi::xml_node& node, const char* local)
{
    return node.type() == pugi::node_element && std::strcmp(LocalName(node), local) == 0;
}

// The first direct child with that local name, or a null node.
pugi::xml_node Child(const pugi::xml_node& parent, const char* local)
{
    for (const pugi::xml_node& child : parent.children()) {
        if (Is(child, local))
            return child;
    }
    return {};
}

int RowNumber(const pugi::xml_node& row)
{
    // A missing or non-numeric r gives 0, which Load treats as not given.
    return row.attribute("r").as_int();
}

// The elements that come after sheetData in a worksheet, and those before
// dimension, in the order the format fixes.
const char* const kAfterDimension[] = {"sheetViews", "sheetFormatPr", "cols", "sheetData"};

} // namespace

// Reads the letters of a reference and skips "$": "B12" gives 2, "$AA$3" gives 27 (1 × 26 + 1).
// Lower-case letters count too. Stops at the first digit or other character, so "12" or "" gives
// 0.
int ColumnOfReference(const char* reference)
{
    int column = 0;
    for (const char* p = reference; *p; ++p) {
        const char c = *p;
        if (c >= 'A' && c <= 'Z')
            column = column * 26 + (c - 'A' + 1);
        else if (c >= 'a' && c <= 'z')
            column = column * 26 + (c - 'a' + 1);
        else if (c != '$')
            break;
        // Past kMaxSheetColumns the result is 0, as for an invalid reference, and the loop stops
        // before the number can grow further.
        if (column > kMaxSheetColumns)
            return 0;
    }
    return column;
}

std::string EscapedCellText(const QString& text)
{
    // Text that already looks like an escape is protected first by escaping its underscore:
    // "_x0041_" becomes "_x005F_x0041_", which UnescapedCellText turns back into "_x0041_".
    static const QRegularExpression escapeLike(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"));
    QString escaped = text;
    escaped.replace(escapeLike, QStringLiteral("_x005F_\\1"));
    QString result;
    result.reserve(escaped.size());
    for (const QChar c : escaped) {
        const ushort u = c.unicode();
        // Control characters other than tab, line feed and carriage return, and U+FFFE and U+FFFF,
        // are not allowed in XML text, so each becomes _x plus four upper-case hex digits plus _:
        // U+0001 becomes "_x0001_".
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF)
            result += QStringLiteral("_x") +
                      QString::number(u, 16).rightJustified(4, u'0').toUpper() + u'_';
        else
            result += c;
    }
    return result.toStdString();
}

QString UnescapedCellText(const QString& text)
{
    // Each _xHHHH_ becomes the single UTF-16 unit it names; text between matches is copied
    // unchanged.
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString result;
    qsizetype at = 0;
    QRegularExpressionMatchIterator it = escape.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // A match starting before the end of the last replacement is skipped, so no character is
        // decoded twice.
        if (match.capturedStart() < at)
            continue;
        result += text.mid(at, match.capturedStart() - at);
        result += QChar(ushort(match.captured(1).toUShort(nullptr, 16)));
        at = match.capturedEnd();
    }
    result += text.mid(at);
    return result;
}

bool XlsxWorkbook::Sheet::Load(xlsx::XmlPart& sheetPart, int digitWidth, QString& errorText)
{
    // The Sheet keeps a pointer to the part and node handles into its document, so the part must
    // outlive the Sheet.
    xml = &sheetPart;
    worksheet = sheetPart.document.document_element();
    if (!Is(worksheet, "worksheet")) {
        errorText = QStringLiteral("工作表内容不是有效的工作表");
        return false;
    }
    // The prefix the worksheet already uses for the main namespace, or "x", which is then declared
    // on the root.
    prefix = xlsx::PrefixFor(worksheet, xlsx::kSheetNamespace, "x");
    sheetData = Child(worksheet, "sheetData");
    if (!sheetData) {
        pugi::xml_node before;
        // These elements follow sheetData in the worksheet's element order; a missing sheetData
        // goes before the first of them present, or at the end when none is.
        for (const char* name :
             {"sheetCalcPr",  "sheetProtection", "protectedRanges",       "scenarios",
              "autoFilter",   "sortState",       "dataConsolidate",       "customSheetViews",
              "mergeCells",   "phoneticPr",      "conditionalFormatting", "dataValidations",
              "hyperlinks",   "printOptions",    "pageMargins",           "pageSetup",
              "headerFooter", "drawing",         "legacyDrawing",         "tableParts",
              "extLst"}) {
            if ((before = Child(worksheet, name)))
                break;
        }
        sheetData = before ? worksheet.insert_child_before(Name("sheetData").c_str(), before)
                           : worksheet.append_child(Name("sheetData").c_str());
    }
    // Rows and cells may leave their numbers out; every one gets its number
    // here, so later writes find them.
    int implied = 0;
    for (pugi::xml_node row : sheetData.children()) {
        if (!Is(row, "row"))
            continue;
        // A row without a valid number follows the previous one: rows "3", none, none become 3, 4,
        // 5; a first row without one becomes 1.
        int number = RowNumber(row);
        if (number < 1) {
            number = implied + 1;
            row.append_attribute("r").set_value(number);
        }
        implied = number;
        // When two rows share a number, rows keeps the later element.
        rows[number] = row;
        int column = 0;
        for (pugi::xml_node cell : row.children()) {
            if (!Is(cell, "c"))
                continue;
            const int given = ColumnOfReference(cell.attribute("r").value());
            // Same rule for cells: after a cell in column 2, a cell without a readable r is taken
            // as column 3 and gets an r naming it.
            column = given > 0 ? given : column + 1;
            if (given <= 0) {
                const QString reference = CellReference(number, column);
                pugi::xml_attribute r = cell.attribute("r");
                if (!r)
                    r = cell.prepend_attribute("r");
                r.set_value(reference.toUtf8().constData());
            }
            // Only cells widen the used range; a row with no cells leaves it unchanged.
            Extend(number, column);
        }
    }

    // Character widths to whole pixels for the digit width: with digitWidth 7, width 8.43 gives
    // trunc((2158.08 + 18) / 256 × 7) = trunc(59.50) = 59.
    const auto pixelsOf = [digitWidth](double width) {
        return int(
            std::trunc((256.0 * width + std::trunc(128.0 / digitWidth)) / 256.0 * digitWidth));
    };
    if (const pugi::xml_node format = Child(worksheet, "sheetFormatPr")) {
        if (const pugi::xml_attribute height = format.attribute("defaultRowHeight"))
            defaultRowHeight = height.as_double();
        if (const pugi::xml_attribute width = format.attribute("defaultColWidth")) {
            defaultColumnPixels = pixelsOf(width.as_double());
        } else {
            const int base = format.attribute("baseColWidth").as_int(8);
            // Base width in digits plus 5 pixels, rounded up to a multiple of 8: base 8 and
            // digitWidth 7 give 56 + 5 = 61, then (61 + 7) / 8 × 8 = 64.
            defaultColumnPixels = (base * digitWidth + 5 + 7) / 8 * 8;
        }
    } else {
        // Without sheetFormatPr the base width is 8 and defaultRowHeight keeps the value it had.
        defaultColumnPixels = (8 * digitWidth + 5 + 7) / 8 * 8;
    }
    if (const pugi::xml_node cols = Child(worksheet, "cols")) {
        for (const pugi::xml_node& col : cols.children()) {
            if (!Is(col, "col"))
                continue;
            ColumnSpan span;
            span.min = col.attribute("min").as_int();
            span.max = col.attribute("max").as_int();
            const bool hidden = col.attribute("hidden").as_bool();
            // hidden takes precedence over width; a col without width uses the default.
            span.pixels = hidden                   ? 0
                          : col.attribute("width") ? pixelsOf(col.attribute("width").as_double())
                                                   : defaultColumnPixels;
            // Spans with min below 1 or max below min are dropped.
            if (span.min >= 1 && span.max >= span.min)
                columns.push_back(span);
        }
        // Sorted by min for the binary search in ColumnPixels; overlapping spans are not merged.
        std::sort(columns.begin(), columns.end(),
                  [](const ColumnSpan& a, const ColumnSpan& b) { return a.min < b.min; });
    }
    return true;
}

void XlsxWorkbook::Sheet::Extend(int row, int column)
{
    minRow = std::min(minRow, row);
    maxRow = std::max(maxRow, row);
    minColumn = std::min(minColumn, column);
    maxColumn = std::max(maxColumn, column);
}

pugi::xml_node XlsxWorkbook::Sheet::Row(int row)
{
    const auto found = rows.find(row);
    if (found != rows.end())
        return found->second;
    const auto after = rows.upper_bound(row);
    // Rows stay in ascending order: with rows 2 and 5, Row(3) is inserted before row 5 and Row(7)
    // is appended.
    pugi::xml_node node = after == rows.end()
                              ? sheetData.append_child(Name("row").c_str())
                              : sheetData.insert_child_before(Name("row").c_str(), after->second);
    node.append_attribute("r").set_value(row);
    rows.emplace(row, node);
    return node;
}

pugi::xml_node XlsxWorkbook::Sheet::FindCell(int row, int column) const
{
    const auto found = rows.find(row);
    if (found == rows.end())
        return {};
    // Linear scan that creates nothing; a cell whose r cannot be read never matches.
    for (const pugi::xml_node& cell : found->second.children()) {
        if (Is(cell, "c") && ColumnOfReference(cell.attribute("r").value()) == column)
            return cell;
    }
    return {};
}

pugi::xml_node XlsxWorkbook::Sheet::Cell(int row, int column)
{
    pugi::xml_node rowNode = Row(row);
    // Cells mostly arrive left to right: the place after the last cell is
    // tried first.
    pugi::xml_node last = rowNode.last_child();
    while (last && !Is(last, "c"))
        last = last.previous_sibling();
    pugi::xml_node before;
    // The row is scanned only when the last cell is at or past the wanted column; the scan returns
    // an existing cell or stops at the first one further right.
    if (last && ColumnOfReference(last.attribute("r").value()) >= column) {
        for (pugi::xml_node cell : rowNode.children()) {
            if (!Is(cell, "c"))
                continue;
            const int at = ColumnOfReference(cell.attribute("r").value());
            if (at == column)
                return cell;
            if (at > column) {
                before = cell;
                break;
            }
        }
    } else if (last) {
        before = last.next_sibling(); // an extLst after the cells stays last
    } else {
        // In a row without cells the new one goes before any other child.
        before = rowNode.first_child();
    }
    pugi::xml_node cell = before ? rowNode.insert_child_before(Name("c").c_str(), before)
                                 : rowNode.append_child(Name("c").c_str());
    cell.append_attribute("r").set_value(CellReference(row, column).toUtf8().constData());
    return cell;
}

int XlsxWorkbook::Sheet::ColumnPixels(int column) const
{
    // upper_bound finds the first span starting after column, so the one before it is the only
    // candidate: with spans 1–3 and 5–5, column 4 steps back to 1–3, lies past its max and gets
    // the default width.
    auto it = std::upper_bound(columns.begin(), columns.end(), column,
                               [](int c, const ColumnSpan& span) { return c < span.min; });
    if (it != columns.begin()) {
        --it;
        if (column <= it->max)
            return it->pixels;
    }
    return defaultColumnPixels;
}

double XlsxWorkbook::Sheet::RowHeightPoints(const pugi::xml_node& row) const
{
    // A hidden row is 0 points high whatever its ht says.
    if (row.attribute("hidden").as_bool())
        return 0;
    if (const pugi::xml_attribute height = row.attribute("ht"))
        return height.as_double();
    return defaultRowHeight;
}

double XlsxWorkbook::Sheet::RowPoints(int row) const
{
    const auto found = rows.find(row);
    return found == rows.end() ? defaultRowHeight : RowHeightPoints(found->second);
}

double XlsxWorkbook::Sheet::ColumnLeftPoints(int column) const
{
    int pixels = 0;
    // Sums every column to the left, so the cost grows with the column number; pixels × 0.75 gives
    // points, e.g. two 64-pixel columns give 96.
    for (int c = 1; c < column; ++c)
        pixels += ColumnPixels(c);
    return pixels * 0.75;
}

double XlsxWorkbook::Sheet::RowTopPoints(int row) const
{
    // Starts as if every row above had the default height, then corrects for each indexed row
    // above: with default 15 and row 2 at 30, row 4 starts at 45 + 15 = 60.
    double points = defaultRowHeight * (row - 1);
    for (auto it = rows.begin(); it != rows.end() && it->first < row; ++it)
        points += RowHeightPoints(it->second) - defaultRowHeight;
    return points;
}

void XlsxWorkbook::Sheet::UpdateDimension()
{
    // maxRow 0 means no cell widened the range, and any existing dimension is left as it is.
    if (maxRow == 0)
        return;
    QString reference = CellReference(minRow, minColumn);
    // A one-cell range is written as a single reference, anything larger as first:last.
    if (maxRow != minRow || maxColumn != minColumn)
        reference += u':' + CellReference(maxRow, maxColumn);
    pugi::xml_node dimension = Child(worksheet, "dimension");
    if (!dimension) {
        pugi::xml_node before;
        // dimension goes before the first of these elements present, keeping the worksheet's
        // element order.
        for (const char* name : kAfterDimension) {
            if ((before = Child(worksheet, name)))
                break;
        }
        dimension = before ? worksheet.insert_child_before(Name("dimension").c_str(), before)
                           : worksheet.append_child(Name("dimension").c_str());
    }
    pugi::xml_attribute ref = dimension.attribute("ref");
    if (!ref)
        ref = dimension.append_attribute("ref");
    ref.set_value(reference.toUtf8().constData());
}

void XlsxWorkbook::Sheet::DropFormulaResults()
{
    for (const auto& [number, row] : rows) {
        for (pugi::xml_node cell : row.children()) {
            // Only cells with a formula child change: their cached v and the t type attribute are
            // removed, leaving the formula.
            if (!Is(cell, "c") || !Child(cell, "f"))
                continue;
            if (const pugi::xml_node value = Child(cell, "v"))
                cell.remove_child(value);
            cell.remove_attribute("t");
        }
    }
}

} // namespace zk
