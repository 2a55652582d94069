// Pictures placed over a sheet: the sheet's drawing part (made when the
// sheet has none), the picture as a media part, and an anchor from the cell
// and offset of its top-left corner to those of its bottom-right corner.
#include "runtime/workbook/cell_reference.h"
#include "runtime/workbook/xlsx_sheet.h"
#include "runtime/workbook/xlsx_workbook.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zk {

namespace {

using xlsx::LocalName;
using xlsx::Qualified;

// One point is 12700 English Metric Units, the unit of DrawingML coordinates.
constexpr double kEmuPerPoint = 12700.0;

// Matches on the local name only, so any namespace prefix is accepted. Returns a null node when
// there is no such child.
pugi::xml_node Child(const pugi::xml_node& parent, const char* local)
{
    for (const pugi::xml_node& child : parent.children()) {
        if (child.type() == pugi::node_element && std::strcmp(LocalName(child), local) == 0)
            return child;
    }
    return {};
}

// The elements a worksheet may hold after its drawing, in the format's order.
const char* const kAfterDrawing[] = {"legacyDrawing",   "legacyDrawingHF", "drawingHF",
                                     "picture",         "oleObjects",      "controls",
                                     "webPublishItems", "tableParts",      "extLst"};

// Expects a lower-case extension. Every other format yields "", which AddPicture rejects.
QString MediaType(const QString& format)
{
    if (format == QLatin1String("png"))
        return QStringLiteral("image/png");
    if (format == QLatin1String("jpeg") || format == QLatin1String("jpg"))
        return QStringLiteral("image/jpeg");
    if (format == QLatin1String("gif"))
        return QStringLiteral("image/gif");
    if (format == QLatin1String("bmp"))
        return QStringLiteral("image/bmp");
    return {};
}

// Which column (from 1) holds the point `points` from the sheet's left edge,
// and how far into it; the same for rows.
struct CellOffset {
    int index = 1;
    double offset = 0; // points
};

// Sums cell sizes from index 1 until `points` falls inside one; the offset is the distance into
// that cell. With 48-point columns, 100 points gives index 3 and offset 4. At `limit` the last
// cell takes the rest, and negative points give index 1 with offset 0.
template <typename SizeOf> CellOffset Locate(double points, int limit, SizeOf sizeOf)
{
    CellOffset at;
    double start = 0;
    while (at.index < limit) {
        const double size = sizeOf(at.index);
        if (points < start + size)
            break;
        start += size;
        ++at.index;
    }
    at.offset = std::max(0.0, points - start);
    return at;
}

void AppendMarker(pugi::xml_node anchor, const QString& xdr, const char* name,
                  const CellOffset& column, const CellOffset& row)
{
    pugi::xml_node marker = anchor.append_child(Qualified(xdr, name).c_str());
    // Markers count columns and rows from 0, so the 1-based index drops by one. Offsets are
    // rounded to whole EMU.
    marker.append_child(Qualified(xdr, "col").c_str()).text().set(column.index - 1);
    marker.append_child(Qualified(xdr, "colOff").c_str())
        .text()
        .set(qint64(std::lround(column.offset * kEmuPerPoint)));
    marker.append_child(Qualified(xdr, "row").c_str()).text().set(row.index - 1);
    marker.append_child(Qualified(xdr, "rowOff").c_str())
        .text()
        .set(qint64(std::lround(row.offset * kEmuPerPoint)));
}

// One more than the largest cNvPr id anywhere in the drawing, so it is 1 for an empty drawing. An
// element without an id counts as 0.
int NextShapeId(const pugi::xml_node& root)
{
    int id = 0;
    for (const pugi::xpath_node& node : root.select_nodes(".//*[local-name()='cNvPr']"))
        id = std::max(id, node.node().attribute("id").as_int());
    return id + 1;
}

} // namespace

// Keeps the range's left and top edges 2 points in, and its width and height 2 points smaller. The
// picture keeps its aspect ratio and is centred along the axis it leaves spare. Example: a range
// of 102 by 102 at 0,0 and a picture of 200 by 100 (ratio 2) give a width of 100 and a height of
// 50, at left 2 and top 2 + 25 = 27. A picture with zero height is treated as square. Every value
// is truncated toward zero.
PointRect FitPicture(const PointRect& range, const QSize& picture)
{
    const double left = range.left + 2;
    const double top = range.top + 2;
    const double width = range.width - 2;
    const double height = range.height - 2;
    const double ratio = picture.height() > 0 ? double(picture.width()) / picture.height() : 1.0;
    PointRect place;
    if (width / height < ratio) {
        place.width = width;
        place.height = width / ratio;
        place.left = left;
        place.top = top + (height - place.height) * 0.5;
    } else {
        place.height = height;
        place.width = height * ratio;
        place.top = top;
        place.left = left + (width - place.width) * 0.5;
    }
    place.left = std::trunc(place.left);
    place.top = std::trunc(place.top);
    place.width = std::trunc(place.width);
    place.height = std::trunc(place.height);
    return place;
}

bool XlsxWorkbook::AddPicture(const QByteArray& bytes, const QString& format,
                              const PointRect& place, QString& errorText)
{
    // "jpg" becomes "jpeg", so the media part and its default content type share one extension.
    const QString extension =
        format.toLower() == QLatin1String("jpg") ? QStringLiteral("jpeg") : format.toLower();
    const QString mediaType = MediaType(extension);
    if (!sheet_ || mediaType.isEmpty() || bytes.isEmpty()) {
        // One message covers both an unsupported format and empty bytes.
        errorText = !sheet_ ? QStringLiteral("没有打开的工作表") : QStringLiteral("图片格式不支持");
        return false;
    }
    // The sheet's drawing, or a new one.
    QString drawing;
    const pugi::xml_node drawingElement = Child(sheet_->worksheet, "drawing");
    if (drawingElement) {
        // The relationship id is any attribute named "<prefix>:id". It is resolved against the
        // sheet part's relationships.
        for (const pugi::xml_attribute& attribute : drawingElement.attributes()) {
            const char* colon = std::strchr(attribute.name(), ':');
            if (colon && std::strcmp(colon + 1, "id") == 0)
                drawing = package_.TargetById(sheet_->part, QString::fromUtf8(attribute.value()));
        }
    }
    xlsx::XmlPart* drawingXml = nullptr;
    // A drawing is built anew when the sheet has none, or when its target is not in the package.
    // That means a wsDr root with both namespaces, a content-type override, a relationship from
    // the sheet, and a drawing element in the worksheet.
    if (drawing.isEmpty() || !package_.Has(drawing)) {
        drawing = package_.FreeName(QStringLiteral("xl/drawings/drawing"), QStringLiteral(".xml"));
        drawingXml = package_.Xml(drawing);
        pugi::xml_node root = drawingXml->document.append_child("xdr:wsDr");
        root.append_attribute("xmlns:xdr").set_value(xlsx::kDrawingNamespace);
        root.append_attribute("xmlns:a").set_value(xlsx::kDrawingMainNamespace);
        package_.SetOverride(drawing, QString::fromLatin1(xlsx::kDrawingContentType));
        const QString id = package_.AddRelationship(sheet_->part, xlsx::kDrawingRelType, drawing);
        pugi::xml_node worksheet = sheet_->worksheet;
        const QString relPrefix = xlsx::PrefixFor(worksheet, xlsx::kRelNamespace, "r");
        pugi::xml_node before;
        // The drawing element goes before the first of these that the sheet holds, or at the end,
        // so the worksheet keeps the order its schema requires.
        for (const char* name : kAfterDrawing) {
            if ((before = Child(worksheet, name)))
                break;
        }
        const std::string elementName = sheet_->Name("drawing");
        pugi::xml_node element = before ? worksheet.insert_child_before(elementName.c_str(), before)
                                        : worksheet.append_child(elementName.c_str());
        element.append_attribute(Qualified(relPrefix, "id").c_str())
            .set_value(id.toUtf8().constData());
        // Marks the sheet's XML as changed, since it now refers to the new drawing.
        sheet_->xml->changed = true;
    } else {
        drawingXml = package_.Xml(drawing);
    }
    // An existing drawing part that cannot be read, or has no root, stops here, before any media
    // is added.
    if (!drawingXml || !drawingXml->document.document_element()) {
        errorText = QStringLiteral("工作表的绘图部件无法读取");
        return false;
    }
    // The picture's bytes become a media part. Its extension is registered with a default content
    // type, and the drawing relates to it under imageId, which the blip embeds below.
    const QString media = package_.FreeName(QStringLiteral("xl/media/image"), u'.' + extension);
    package_.SetBytes(media, bytes);
    package_.EnsureDefault(extension, mediaType);
    const QString imageId = package_.AddRelationship(drawing, xlsx::kImageRelType, media);

    pugi::xml_node root = drawingXml->document.document_element();
    // Elements are named with the prefixes PrefixFor gives for the drawing root's namespaces, with
    // "xdr" and "a" as the fallbacks passed in.
    const QString xdr = xlsx::PrefixFor(root, xlsx::kDrawingNamespace, "xdr");
    const QString a = xlsx::PrefixFor(root, xlsx::kDrawingMainNamespace, "a");
    const int shapeId = NextShapeId(root);
    // Column widths come in pixels, and 0.75 turns them into points (72 points to 96 pixels). Row
    // heights are already in points.
    const auto columnPoints = [this](int column) { return sheet_->ColumnPixels(column) * 0.75; };
    const auto rowPoints = [this](int row) { return sheet_->RowPoints(row); };

    pugi::xml_node anchor = root.append_child(Qualified(xdr, "twoCellAnchor").c_str());
    // With "oneCell", the picture moves with the cells but does not resize with them.
    anchor.append_attribute("editAs").set_value("oneCell");
    // "from" is the cell holding the top-left corner, and "to" the cell holding the bottom-right
    // corner, each found by Locate.
    AppendMarker(anchor, xdr, "from", Locate(place.left, kMaxSheetColumns, columnPoints),
                 Locate(place.top, kMaxSheetRows, rowPoints));
    AppendMarker(anchor, xdr, "to",
                 Locate(place.left + place.width, kMaxSheetColumns, columnPoints),
                 Locate(place.top + place.height, kMaxSheetRows, rowPoints));
    pugi::xml_node pic = anchor.append_child(Qualified(xdr, "pic").c_str());
    pugi::xml_node nv = pic.append_child(Qualified(xdr, "nvPicPr").c_str());
    pugi::xml_node cNvPr = nv.append_child(Qualified(xdr, "cNvPr").c_str());
    // The id is unique within this drawing, and the picture's name is built from it.
    cNvPr.append_attribute("id").set_value(shapeId);
    cNvPr.append_attribute("name").set_value(
        QStringLiteral("图片 %1").arg(shapeId).toUtf8().constData());
    // noChangeAspect locks the aspect ratio when the picture is resized.
    nv.append_child(Qualified(xdr, "cNvPicPr").c_str())
        .append_child(Qualified(a, "picLocks").c_str())
        .append_attribute("noChangeAspect")
        .set_value("1");
    pugi::xml_node fill = pic.append_child(Qualified(xdr, "blipFill").c_str());
    pugi::xml_node blip = fill.append_child(Qualified(a, "blip").c_str());
    // The r namespace is declared on the blip itself, so r:embed resolves whether or not the root
    // declares it.
    blip.append_attribute("xmlns:r").set_value(xlsx::kRelNamespace);
    blip.append_attribute("r:embed").set_value(imageId.toUtf8().constData());
    fill.append_child(Qualified(a, "stretch").c_str())
        .append_child(Qualified(a, "fillRect").c_str());
    pugi::xml_node shape = pic.append_child(Qualified(xdr, "spPr").c_str());
    pugi::xml_node transform = shape.append_child(Qualified(a, "xfrm").c_str());
    pugi::xml_node offset = transform.append_child(Qualified(a, "off").c_str());
    // The transform repeats the absolute place in EMU: a left of 27 points gives x = 342900.
    offset.append_attribute("x").set_value(qint64(std::lround(place.left * kEmuPerPoint)));
    offset.append_attribute("y").set_value(qint64(std::lround(place.top * kEmuPerPoint)));
    pugi::xml_node extent = transform.append_child(Qualified(a, "ext").c_str());
    extent.append_attribute("cx").set_value(qint64(std::lround(place.width * kEmuPerPoint)));
    extent.append_attribute("cy").set_value(qint64(std::lround(place.height * kEmuPerPoint)));
    pugi::xml_node geometry = shape.append_child(Qualified(a, "prstGeom").c_str());
    geometry.append_attribute("prst").set_value("rect");
    geometry.append_child(Qualified(a, "avLst").c_str());
    anchor.append_child(Qualified(xdr, "clientData").c_str());
    // The drawing part is marked changed so that it is written back with the picture.
    drawingXml->changed = true;
    return true;
}

} // namespace zk
