/*
 * Builds and edits an OOXML workbook package: it opens a template or assembles a blank workbook
 * from fixed parts, loads one sheet found through the workbook's sheet list and relationships,
 * writes inline-text cells into it, reads cell texts back, and measures cell ranges in points.
 * package_ holds every part, workbookPart_ names the main workbook part, and sheet_ holds the
 * single loaded sheet. OpenTemplate or NewBlank comes first and clears any loaded sheet.
 * SelectSheet must succeed before cell writes or geometry can succeed. Save runs PrepareForSave,
 * which drops the calculation chain and asks for full recalculation on load, then writes the
 * package.
 */
#include "runtime/workbook/xlsx_workbook.h"

#include "runtime/workbook/cell_reference.h"
#include "runtime/workbook/xlsx_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zk {

namespace {

using xlsx::LocalName;

// Content types of the main workbook part: OpenTemplate maps each template type to its workbook
// type, and the two macro types decide whether the workbook counts as macro-enabled.
constexpr const char* kSheetMainType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
constexpr const char* kTemplateMainType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml";
constexpr const char* kMacroSheetType = "application/vnd.ms-excel.sheet.macroEnabled.main+xml";
constexpr const char* kMacroTemplateType =
    "application/vnd.ms-excel.template.macroEnabled.main+xml";
// Text cells hold at most this many characters.
constexpr qsizetype kMaxCellText = 32767;

// The parts of an empty workbook of one sheet.
const char* const kBlankParts[][2] = {
    {"[Content_Types].xml",
     R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
     R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
     R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
     R"(<Default Extension="xml" ContentType="application/xml"/>)"
     R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
     R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
     R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
     R"(</Types>)"},
    {"_rels/.rels",
     R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
     R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
     R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
     R"(</Relationships>)"},
    {"xl/workbook.xml",
     R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
     R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
     R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
     R"(<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
    {"xl/_rels/workbook.xml.rels",
     R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
     R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
     R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
     R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
     R"(</Relationships>)"},
    {"xl/worksheets/sheet1.xml",
     R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
     R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
     R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
     R"(<sheetFormatPr defaultRowHeight="14.25"/><sheetData/>)"
     R"(<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>)"
     R"(</worksheet>)"},
    {"xl/styles.xml",
     R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
     R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
     R"(<fonts count="1"><font><sz val="11"/><name val="宋体"/><family val="3"/><charset val="134"/></font></fonts>)"
     R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
     R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
     R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
     R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>)"
     R"(<cellStyles count="1"><cellStyle name="常规" xfId="0" builtinId="0"/></cellStyles>)"
     R"(</styleSheet>)"},
};

// Matches on the local name only, so a prefixed element such as "x:fonts" is found as "fonts". An
// empty parent or no match yields an empty node, which lets calls chain as in DigitWidth.
pugi::xml_node Child(const pugi::xml_node& parent, const char* local)
{
    for (const pugi::xml_node& child : parent.children()) {
        if (child.type() == pugi::node_element && std::strcmp(LocalName(child), local) == 0)
            return child;
    }
    return {};
}

// The pixel width of a digit in the normal font: 7 for the usual 11-point
// faces, in proportion for other sizes.
int DigitWidth(xlsx::Package& package, const QString& workbookPart)
{
    // The styles part is looked up by relationship type from the workbook part. When there is
    // none, or the package lacks that part, the size stays at 11.
    const QString styles = package.TargetByType(workbookPart, "/styles");
    xlsx::XmlPart* part = styles.isEmpty() || !package.Has(styles) ? nullptr : package.Xml(styles);
    double size = 11;
    if (part) {
        const pugi::xml_node font =
            Child(Child(part->document.document_element(), "fonts"), "font");
        // Only the first font's sz counts; a missing or unparsable val keeps 11.
        if (const pugi::xml_node sz = Child(font, "sz"))
            size = sz.attribute("val").as_double(11);
    }
    // Worked values: size 11 gives 7, size 12 gives 7.64 rounded to 8, and size 9 gives 5.73
    // rounded to 6. The max keeps very small sizes from giving 0, so size 0.5 (0.32, rounded to 0)
    // becomes 1.
    return std::max(1, int(std::lround(7.0 * size / 11.0)));
}

} // namespace

XlsxWorkbook::XlsxWorkbook() = default;
XlsxWorkbook::~XlsxWorkbook() = default;

bool XlsxWorkbook::OpenTemplate(const QString& path, QString& errorText)
{
    // Package and sheet are reset before reading, so a failed open leaves no sheet from an earlier
    // workbook.
    package_ = xlsx::Package();
    sheet_.reset();
    if (!package_.Read(path, errorText) || !FindWorkbookPart(errorText))
        return false;
    // A workbook made from a template is a workbook, not a template.
    const QString type = package_.ContentType(workbookPart_);
    // Only the two template types are rewritten; workbook types keep their own type.
    if (type == QLatin1String(kTemplateMainType))
        package_.SetOverride(workbookPart_, QString::fromLatin1(kSheetMainType));
    else if (type == QLatin1String(kMacroTemplateType))
        package_.SetOverride(workbookPart_, QString::fromLatin1(kMacroSheetType));
    // Tested against the type read before the override, so both a macro template and a macro
    // workbook set macros_, which decides Extension.
    macros_ = type == QLatin1String(kMacroTemplateType) || type == QLatin1String(kMacroSheetType);
    return true;
}

void XlsxWorkbook::NewBlank()
{
    // The fixed workbook.xml lists "Sheet1" with relationship rId1, which its relationships part
    // points at worksheets/sheet1.xml; SelectSheet("Sheet1") therefore finds it.
    package_ = xlsx::Package();
    sheet_.reset();
    for (const auto& part : kBlankParts)
        package_.SetBytes(QString::fromUtf8(part[0]), QByteArray(part[1]));
    workbookPart_ = QStringLiteral("xl/workbook.xml");
    macros_ = false;
}

bool XlsxWorkbook::FindWorkbookPart(QString& errorText)
{
    // An empty source asks for the package-level relationship of the officeDocument type. The part
    // must exist and its root's local name must be "workbook".
    workbookPart_ = package_.TargetByType(QString(), "/officeDocument");
    if (workbookPart_.isEmpty() || !package_.Has(workbookPart_)) {
        errorText = QStringLiteral("不是Excel工作簿(找不到工作簿部件)");
        return false;
    }
    xlsx::XmlPart* workbook = package_.Xml(workbookPart_);
    if (!workbook || std::strcmp(LocalName(workbook->document.document_element()), "workbook")) {
        errorText = QStringLiteral("不是Excel工作簿(工作簿部件无法读取)");
        return false;
    }
    return true;
}

bool XlsxWorkbook::SelectSheet(const QString& name, QString& errorText)
{
    // The old sheet goes first, so after any failure HasSheet is false.
    sheet_.reset();
    xlsx::XmlPart* workbook = package_.Xml(workbookPart_);
    const pugi::xml_node sheets =
        workbook ? Child(workbook->document.document_element(), "sheets") : pugi::xml_node();
    for (const pugi::xml_node& sheet : sheets.children()) {
        // compare is nonzero when the names differ ignoring case; the first matching sheet entry
        // is used.
        if (QString::fromUtf8(sheet.attribute("name").value()).compare(name, Qt::CaseInsensitive))
            continue;
        QString id;
        // The relationship id is taken from any attribute whose name ends in ":id", whatever its
        // prefix. If several match, the last one wins.
        for (const pugi::xml_attribute& attribute : sheet.attributes()) {
            const char* attributeName = attribute.name();
            const char* colon = std::strchr(attributeName, ':');
            if (colon && std::strcmp(colon + 1, "id") == 0)
                id = QString::fromUtf8(attribute.value());
        }
        const QString part = package_.TargetById(workbookPart_, id);
        xlsx::XmlPart* xml = part.isEmpty() || !package_.Has(part) ? nullptr : package_.Xml(part);
        if (!xml) {
            errorText = QStringLiteral("工作表 %1 无法读取").arg(name);
            return false;
        }
        auto loaded = std::make_unique<Sheet>();
        loaded->part = part;
        // A failed Load leaves sheet_ empty and errorText as Load set it.
        if (!loaded->Load(*xml, DigitWidth(package_, workbookPart_), errorText))
            return false;
        sheet_ = std::move(loaded);
        return true;
    }
    // Also reached when the workbook has no sheets element: Child gives an empty node and the loop
    // runs zero times.
    errorText = QStringLiteral("工作簿中没有名为 %1 的工作表").arg(name);
    return false;
}

bool XlsxWorkbook::SetCellText(int row, int column, const QString& text)
{
    if (!sheet_ || row < 1 || row > kMaxSheetRows || column < 1 || column > kMaxSheetColumns)
        return false;
    pugi::xml_node cell = sheet_->Cell(row, column);
    // Every child (value, formula, inline text) and the t, cm and vm attributes are removed. Other
    // attributes, such as the style, stay on the cell.
    while (pugi::xml_node child = cell.first_child())
        cell.remove_child(child);
    for (const char* name : {"t", "cm", "vm"})
        cell.remove_attribute(name);
    cell.append_attribute("t").set_value("inlineStr");
    pugi::xml_node textNode =
        cell.append_child(sheet_->Name("is").c_str()).append_child(sheet_->Name("t").c_str());
    // left counts UTF-16 units, so the cut can fall between the two halves of a surrogate pair.
    const QString shown = text.left(kMaxCellText);
    // Leading or trailing whitespace, as in " total", would otherwise be open to trimming by XML
    // readers; xml:space="preserve" keeps it.
    if (!shown.isEmpty() && (shown.front().isSpace() || shown.back().isSpace()))
        textNode.append_attribute("xml:space").set_value("preserve");
    textNode.text().set(EscapedCellText(shown).c_str());
    sheet_->Row(row).remove_attribute("spans");
    sheet_->Extend(row, column);
    // written makes PrepareForSave update the dimension and drop formula results; changed marks
    // the part as modified.
    sheet_->written = true;
    sheet_->xml->changed = true;
    return true;
}

QString XlsxWorkbook::CellText(int row, int column) const
{
    const pugi::xml_node cell = sheet_ ? sheet_->FindCell(row, column) : pugi::xml_node();
    if (!cell)
        return {};
    const std::string type = cell.attribute("t").value();
    QString text;
    // An inline string may be split into runs; every t descendant is joined in document order, so
    // runs "ab" and "c" give "abc".
    if (type == "inlineStr") {
        for (const pugi::xpath_node& t : cell.select_nodes(".//*[local-name()='t']"))
            text += QString::fromUtf8(t.node().text().get());
        return UnescapedCellText(text);
    }
    const QString value = QString::fromUtf8(Child(cell, "v").text().get());
    // Numbers, booleans, errors and formula results come back as the raw text of v.
    if (type != "s")
        return value;
    // A shared text: its index in the workbook's shared strings.
    auto& package = const_cast<xlsx::Package&>(package_);
    const QString sharedPart = package.TargetByType(workbookPart_, "/sharedStrings");
    xlsx::XmlPart* shared =
        sharedPart.isEmpty() || !package.Has(sharedPart) ? nullptr : package.Xml(sharedPart);
    if (!shared)
        return {};
    // index counts down over si items only: 2 skips two and reads the third. An index of 0 or
    // less, including text that toInt cannot parse, reads the first item, and an index past the
    // end gives an empty text.
    int index = value.toInt();
    for (const pugi::xml_node& item : shared->document.document_element().children()) {
        if (std::strcmp(LocalName(item), "si") != 0 || index-- > 0)
            continue;
        for (const pugi::xpath_node& t : item.select_nodes(".//*[local-name()='t']"))
            text += QString::fromUtf8(t.node().text().get());
        return UnescapedCellText(text);
    }
    return {};
}

bool XlsxWorkbook::RangeGeometry(const QString& first, const QString& last, PointRect& range,
                                 QString& errorText) const
{
    int row1 = 0;
    int column1 = 0;
    int row2 = 0;
    int column2 = 0;
    // Both references are parsed before the sheet is checked, so a bad address is reported even
    // when no sheet is loaded.
    if (!ParseCellReference(first, row1, column1) || !ParseCellReference(last, row2, column2)) {
        errorText = QStringLiteral("单元格地址不正确: %1 %2").arg(first, last);
        return false;
    }
    if (!sheet_) {
        errorText = QStringLiteral("没有打开的工作表");
        return false;
    }
    // The corners may come in either order: "B3" and "A1" give rows 1 to 3 and columns 1 to 2.
    const int top = std::min(row1, row2);
    const int bottom = std::max(row1, row2);
    const int left = std::min(column1, column2);
    const int right = std::max(column1, column2);
    range.left = sheet_->ColumnLeftPoints(left);
    range.top = sheet_->RowTopPoints(top);
    // Width runs from the left edge of the first column to the left edge of the column after the
    // last, so it covers the last column whole; height is measured the same way with rows.
    range.width = sheet_->ColumnLeftPoints(right + 1) - range.left;
    range.height = sheet_->RowTopPoints(bottom + 1) - range.top;
    return true;
}

QString XlsxWorkbook::Extension() const
{
    return macros_ ? QStringLiteral("xlsm") : QStringLiteral("xlsx");
}

void XlsxWorkbook::PrepareForSave()
{
    // Dimension and formula results are touched only when a cell was written, so an unwritten
    // sheet is saved as loaded.
    if (sheet_ && sheet_->written) {
        sheet_->UpdateDimension();
        sheet_->DropFormulaResults();
    }
    // The calculation chain lists formula cells; a cell written over would
    // make it wrong, and the programs rebuild it. Formulas are computed again
    // on opening, since the cells they read changed: the workbook asks for a
    // full calculation, and the written sheet's formulas lose the results
    // they had, which every program computes when it finds none.
    const QString chain = package_.TargetByType(workbookPart_, "/calcChain");
    // The relationship, the content-type override and the part itself are all removed, so no
    // reference to the chain remains.
    if (!chain.isEmpty()) {
        package_.RemoveRelationships(workbookPart_, "/calcChain");
        package_.RemoveOverride(chain);
        package_.Remove(chain);
    }
    xlsx::XmlPart* workbook = package_.Xml(workbookPart_);
    if (!workbook)
        return;
    pugi::xml_node root = workbook->document.document_element();
    // The new element takes the prefix PrefixFor gives for the spreadsheet namespace on the root,
    // so it lands in the same namespace as its siblings.
    const QString prefix = xlsx::PrefixFor(root, xlsx::kSheetNamespace, "x");
    pugi::xml_node calc = Child(root, "calcPr");
    if (!calc) {
        pugi::xml_node before;
        // calcPr must come before these elements in the workbook's schema order. The list is in
        // that order, so the first one found is the earliest, and calcPr goes right before it;
        // with none present it is appended.
        for (const char* name :
             {"oleSize", "customWorkbookViews", "pivotCaches", "smartTagPr", "smartTagTypes",
              "webPublishing", "fileRecoveryPr", "webPublishObjects", "extLst"}) {
            if ((before = Child(root, name)))
                break;
        }
        const std::string name = xlsx::Qualified(prefix, "calcPr");
        calc = before ? root.insert_child_before(name.c_str(), before)
                      : root.append_child(name.c_str());
    }
    pugi::xml_attribute full = calc.attribute("fullCalcOnLoad");
    if (!full)
        full = calc.append_attribute("fullCalcOnLoad");
    // An existing fullCalcOnLoad is overwritten, whatever it held.
    full.set_value("1");
    workbook->changed = true;
}

bool XlsxWorkbook::Save(const QString& path, QString& errorText)
{
    // Runs on every Save; a second run finds calcPr already present and the chain already gone.
    PrepareForSave();
    return package_.Write(path, errorText);
}

} // namespace zk
