#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <vector>

// The parts of an OOXML package (a zip archive of XML and media files) held
// in memory: read once, edited as XML where the workbook changes them, and
// written back whole. Parts nobody edits are written back byte for byte.

namespace zk::xlsx {

// Relationship types and content types the workbook writes.
inline constexpr const char* kRelNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr const char* kPackageRelNamespace =
    "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr const char* kSheetNamespace =
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr const char* kDrawingNamespace =
    "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
inline constexpr const char* kDrawingMainNamespace =
    "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr const char* kDrawingRelType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
inline constexpr const char* kImageRelType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
inline constexpr const char* kDrawingContentType =
    "application/vnd.openxmlformats-officedocument.drawing+xml";

// One part's XML, parsed on first use and written back when it changed.
struct XmlPart {
    pugi::xml_document document;
    bool changed = false;
};

class Package {
public:
    // Reads every entry of the archive. False, with the reason, for a file
    // that is missing, is no zip archive, or unpacks to more than a limit.
    bool Read(const QString& path, QString& errorText);
    // Writes every part, [Content_Types].xml first, to a new archive at
    // `path` (replacing it only once the archive is complete).
    bool Write(const QString& path, QString& errorText);

    bool Has(const QString& name) const;
    // The raw bytes of a part (empty when missing).
    QByteArray Bytes(const QString& name) const;
    void SetBytes(const QString& name, QByteArray bytes);
    void Remove(const QString& name);
    // The parsed XML of a part; a missing part gives an empty document (a
    // caller that fills it creates the part). Null when the part is no XML.
    XmlPart* Xml(const QString& name);
    void MarkChanged(const QString& name);

    // --- Relationships -------------------------------------------------------
    // The relationships part of `part` ("xl/workbook.xml" →
    // "xl/_rels/workbook.xml.rels").
    static QString RelsName(const QString& part);
    // The part a relationship target names, resolved against the part that
    // holds the relationship.
    static QString ResolveTarget(const QString& fromPart, const QString& target);
    // The target of the first relationship of `part` whose type ends with
    // `typeSuffix` ("/officeDocument"), or of the id `id`; empty when none.
    QString TargetByType(const QString& part, const char* typeSuffix);
    QString TargetById(const QString& part, const QString& id);
    // Adds a relationship from `part` to `targetPart`; gives its new id.
    QString AddRelationship(const QString& part, const char* type, const QString& targetPart);
    // Removes every relationship of `part` whose type ends with the suffix.
    void RemoveRelationships(const QString& part, const char* typeSuffix);

    // --- Content types -------------------------------------------------------
    QString ContentType(const QString& part);
    void SetOverride(const QString& part, const QString& contentType);
    void RemoveOverride(const QString& part);
    void EnsureDefault(const QString& extension, const QString& contentType);

    // A part name not in use: prefix + n + suffix for the smallest n from 1.
    QString FreeName(const QString& prefix, const QString& suffix) const;

private:
    pugi::xml_node Types();

    std::vector<QString> order_; // entry names as read, new ones appended
    std::map<QString, QByteArray> bytes_;
    std::map<QString, std::unique_ptr<XmlPart>> xml_;
};

// Parses XML the way the workbook reads its parts (declaration and white
// space text kept).
bool ParseXml(pugi::xml_document& document, const QByteArray& bytes);
QByteArray SaveXml(const pugi::xml_document& document);

// The prefix a document declares for `uri` on its root ("" for the default
// namespace); when it declares none, declares `wanted` for it there.
QString PrefixFor(pugi::xml_node root, const char* uri, const char* wanted);
// "prefix:name", or "name" for the empty prefix.
std::string Qualified(const QString& prefix, const char* name);
// The local part of an element's name.
const char* LocalName(const pugi::xml_node& node);

} // namespace zk::xlsx
