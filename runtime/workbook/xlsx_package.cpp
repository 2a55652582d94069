/*
 * Holds an OOXML zip archive in memory as part names mapped to bytes, plus a second map of parsed
 * pugixml documents for parts being edited, and writes everything back as a new archive. Read
 * fills order_ and bytes_. Xml parses a part on first use and caches it in xml_; once its changed
 * flag is set, that document rather than the stored bytes is the part's content, and Write and
 * Bytes serialize it. SetBytes and Remove drop the cached parse so old XML cannot overwrite new
 * bytes. The relationship and content-type helpers edit the .rels parts and [Content_Types].xml
 * through Xml, so they share the same cache.
 */
#include "runtime/workbook/xlsx_package.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <zip.h>

#include <cstring>

namespace zk::xlsx {

namespace {

// Read refuses an archive without this part, and Write puts it first in the new archive.
const QString kContentTypes = QStringLiteral("[Content_Types].xml");
// A workbook template is a few megabytes; an archive that unpacks to more is
// refused before it fills the memory.
constexpr zip_uint64_t kMaxUnpackedBytes = 1024ull * 1024 * 1024;

// pugixml hands the serialized text to write in several chunks; each is appended, so bytes ends up
// holding the whole document.
struct WriterToBytes : pugi::xml_writer {
    QByteArray bytes;
    void write(const void* data, size_t size) override
    {
        bytes.append(static_cast<const char*>(data), qsizetype(size));
    }
};

QString ZipErrorText(zip_error_t* error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

// The archive at `path` opened with libzip's `flags`; null with the reason.
zip_t* OpenArchive(const QString& path, int flags, QString& errorText)
{
    // zip_open reports failure only as an integer code; it is wrapped in a zip_error_t just to get
    // its message text, and the error is finished again right after.
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), flags, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        errorText = ZipErrorText(&error);
        zip_error_fini(&error);
    }
    return archive;
}

// Byte-wise suffix test on C strings: ".../relationships/drawing" ends with "/drawing"; a suffix
// longer than the text never matches.
bool EndsWith(const char* text, const char* suffix)
{
    const size_t length = std::strlen(text);
    const size_t suffixLength = std::strlen(suffix);
    return length >= suffixLength && std::strcmp(text + length - suffixLength, suffix) == 0;
}

} // namespace

bool ParseXml(pugi::xml_document& document, const QByteArray& bytes)
{
    // parse_declaration keeps the <?xml?> declaration and parse_ws_pcdata keeps whitespace-only
    // text nodes, so SaveXml writes both back and a cell text of a single space survives a round
    // trip.
    const unsigned options = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata;
    return bool(document.load_buffer(bytes.constData(), size_t(bytes.size()), options,
                                     pugi::encoding_auto));
}

QByteArray SaveXml(const pugi::xml_document& document)
{
    WriterToBytes writer;
    // Raw format with an empty indent adds no line breaks or indentation, so the whitespace stays
    // as parsed.
    document.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.bytes;
}

QString PrefixFor(pugi::xml_node root, const char* uri, const char* wanted)
{
    // Only the root's own attributes are searched. A default declaration xmlns="uri" gives the
    // empty prefix, xmlns:x="uri" gives "x"; the first matching declaration wins.
    for (const pugi::xml_attribute& attribute : root.attributes()) {
        if (std::strcmp(attribute.value(), uri) != 0)
            continue;
        const char* name = attribute.name();
        if (std::strcmp(name, "xmlns") == 0)
            return QString();
        if (std::strncmp(name, "xmlns:", 6) == 0)
            return QString::fromUtf8(name + 6);
    }
    // This changes the document, but no changed flag is set here; that is left to the caller.
    root.append_attribute((std::string("xmlns:") + wanted).c_str()).set_value(uri);
    return QString::fromUtf8(wanted);
}

std::string Qualified(const QString& prefix, const char* name)
{
    // ("x", "row") gives "x:row"; ("", "row") gives "row".
    return prefix.isEmpty() ? std::string(name) : prefix.toStdString() + ':' + name;
}

const char* LocalName(const pugi::xml_node& node)
{
    const char* name = node.name();
    // "x:c" gives "c"; a name without a colon comes back unchanged.
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

bool Package::Read(const QString& path, QString& errorText)
{
    // Read adds to what the Package already holds rather than clearing it first.
    zip_t* archive = OpenArchive(path, ZIP_RDONLY, errorText);
    if (!archive)
        return false;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    zip_uint64_t total = 0;
    bool ok = true;
    // Entries whose stat fails or that have no name are skipped; a read failure or the size limit
    // stops the loop with ok false.
    for (zip_int64_t i = 0; i < count && ok; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0 || !stat.name)
            continue;
        const QString name = QString::fromUtf8(stat.name);
        if (name.endsWith(u'/'))
            continue; // a folder entry
        // The limit checks the running sum of the uncompressed sizes the archive records, before
        // the entry's buffer is allocated.
        total += stat.size;
        if (total > kMaxUnpackedBytes) {
            errorText = QStringLiteral("文件解压后过大");
            ok = false;
            break;
        }
        QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        const zip_int64_t read = file ? zip_fread(file, data.data(), stat.size) : -1;
        if (file)
            zip_fclose(file);
        // A short read counts as a failure, as does a file that cannot be opened (read is then
        // -1).
        if (read != zip_int64_t(stat.size)) {
            errorText = QStringLiteral("读取压缩包内容失败: ") + name;
            ok = false;
            break;
        }
        order_.push_back(name);
        bytes_[name] = std::move(data);
    }
    // Nothing was changed on the read-only archive, so discarding just closes it.
    zip_discard(archive);
    // A zip without [Content_Types].xml is refused even when every entry read cleanly.
    if (ok && !Has(kContentTypes)) {
        errorText = QStringLiteral("不是Excel工作簿(缺少[Content_Types].xml)");
        ok = false;
    }
    return ok;
}

bool Package::Write(const QString& path, QString& errorText)
{
    // Parsed parts that changed go back as XML.
    for (auto& [name, part] : xml_) {
        // Clearing changed after storing the XML means later Bytes calls return this stored copy
        // without serializing again.
        if (part->changed) {
            bytes_[name] = SaveXml(part->document);
            part->changed = false;
        }
    }
    // ZIP_TRUNCATE starts from an empty archive; libzip writes the file only in zip_close, so
    // until then the old file at path is untouched.
    zip_t* archive = OpenArchive(path, ZIP_CREATE | ZIP_TRUNCATE, errorText);
    if (!archive)
        return false;
    // [Content_Types].xml comes first, then the other parts in read or creation order; names
    // dropped from bytes_ by Remove stay in order_ but are skipped.
    std::vector<QString> names{kContentTypes};
    for (const QString& name : order_) {
        if (name != kContentTypes && bytes_.count(name))
            names.push_back(name);
    }
    for (const QString& name : names) {
        // zip_source_buffer does not copy the data, so the buffers in bytes_ must stay unchanged
        // until zip_close has written them.
        const QByteArray& data = bytes_[name];
        zip_source_t* source =
            zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        const zip_int64_t index = source ? zip_file_add(archive, name.toUtf8().constData(), source,
                                                        ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                                         : -1;
        if (index < 0) {
            // A source that zip_file_add did not take is freed here; once added, the archive owns
            // it.
            if (source)
                zip_source_free(source);
            errorText = QString::fromLocal8Bit(zip_strerror(archive));
            zip_discard(archive);
            return false;
        }
        // Pictures are compressed already; text compresses fast at level 1
        // to some 10 % of its size.
        const bool media = name.startsWith(QLatin1String("xl/media/"));
        zip_set_file_compression(archive, zip_uint64_t(index),
                                 media ? ZIP_CM_STORE : ZIP_CM_DEFLATE, media ? 0 : 1);
    }
    // zip_close does the compressing and writing; when it fails the handle is still open and is
    // discarded.
    if (zip_close(archive) != 0) {
        errorText = QString::fromLocal8Bit(zip_strerror(archive));
        zip_discard(archive);
        return false;
    }
    return true;
}

bool Package::Has(const QString& name) const
{
    // A part counts as present when it has bytes or only a parsed document.
    return bytes_.count(name) != 0 || xml_.count(name) != 0;
}

QByteArray Package::Bytes(const QString& name) const
{
    // A changed parsed part is serialized fresh; an unchanged one returns the stored bytes, which
    // still match its document.
    const auto parsed = xml_.find(name);
    if (parsed != xml_.end() && parsed->second->changed)
        return SaveXml(parsed->second->document);
    const auto it = bytes_.find(name);
    return it == bytes_.end() ? QByteArray() : it->second;
}

void Package::SetBytes(const QString& name, QByteArray bytes)
{
    // Only new names go into order_, so replacing a part keeps its place in the archive.
    if (!bytes_.count(name))
        order_.push_back(name);
    bytes_[name] = std::move(bytes);
    // Dropping the parsed form makes the new bytes the content; an XmlPart pointer returned
    // earlier by Xml for this name is destroyed with it.
    xml_.erase(name);
}

void Package::Remove(const QString& name)
{
    // order_ keeps the name; Write leaves it out only because it has no bytes.
    bytes_.erase(name);
    xml_.erase(name);
}

XmlPart* Package::Xml(const QString& name)
{
    // A cached parse is returned as it is; the pointer stays valid until SetBytes or Remove for
    // the same name.
    const auto it = xml_.find(name);
    if (it != xml_.end())
        return it->second.get();
    auto part = std::make_unique<XmlPart>();
    const auto raw = bytes_.find(name);
    if (raw != bytes_.end()) {
        // A part that is not well-formed XML gives null and is not cached, so each later call
        // parses it again.
        if (!ParseXml(part->document, raw->second))
            return nullptr;
    } else {
        // A new part: it is written once something fills it.
        order_.push_back(name);
        // The empty bytes make Has true at once, and changed is set, so Write and Bytes serialize
        // the document even if nothing is added to it.
        bytes_[name] = QByteArray();
        pugi::xml_node declaration = part->document.append_child(pugi::node_declaration);
        declaration.append_attribute("version").set_value("1.0");
        declaration.append_attribute("encoding").set_value("UTF-8");
        declaration.append_attribute("standalone").set_value("yes");
        part->changed = true;
    }
    XmlPart* result = part.get();
    xml_[name] = std::move(part);
    return result;
}

void Package::MarkChanged(const QString& name)
{
    // Goes through Xml, so an unparsed part is parsed first and an unknown name creates a new,
    // empty part.
    if (XmlPart* part = Xml(name))
        part->changed = true;
}

namespace {

// The folder of a part with a trailing "/", empty for the package's root
// (the "part" of the package's own relationships is the empty name).
QString FolderOf(const QString& part)
{
    // "xl/worksheets/sheet1.xml" gives "xl/worksheets/"; a name without a slash gives "".
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

} // namespace

QString Package::RelsName(const QString& part)
{
    const QString folder = FolderOf(part);
    // "xl/workbook.xml" gives "xl/" + "_rels/" + "workbook.xml" + ".rels"; the empty name gives
    // "_rels/.rels".
    return folder + QStringLiteral("_rels/") + part.mid(folder.size()) + QStringLiteral(".rels");
}

QString Package::ResolveTarget(const QString& fromPart, const QString& target)
{
    // An absolute target counts from the package root: "/xl/styles.xml" becomes "xl/styles.xml".
    if (target.startsWith(u'/'))
        return QDir::cleanPath(target.mid(1));
    // From "xl/drawings/drawing1.xml", "../media/image1.png" becomes
    // "xl/drawings/../media/image1.png", which cleanPath reduces to "xl/media/image1.png".
    return QDir::cleanPath(FolderOf(fromPart) + target);
}

QString Package::TargetByType(const QString& part, const char* typeSuffix)
{
    // Has is checked first because Xml would otherwise create an empty rels part for a part that
    // has none.
    XmlPart* rels = Has(RelsName(part)) ? Xml(RelsName(part)) : nullptr;
    if (!rels)
        return {};
    for (const pugi::xml_node& rel : rels->document.document_element().children()) {
        // External targets are URLs, not parts of the package, so they are passed over; the first
        // internal match wins.
        if (EndsWith(rel.attribute("Type").value(), typeSuffix) &&
            std::strcmp(rel.attribute("TargetMode").value(), "External") != 0)
            return ResolveTarget(part, QString::fromUtf8(rel.attribute("Target").value()));
    }
    return {};
}

QString Package::TargetById(const QString& part, const QString& id)
{
    XmlPart* rels = Has(RelsName(part)) ? Xml(RelsName(part)) : nullptr;
    if (!rels)
        return {};
    const std::string wanted = id.toStdString();
    for (const pugi::xml_node& rel : rels->document.document_element().children()) {
        // Ids compare exactly, case included; the first match wins.
        if (wanted == rel.attribute("Id").value())
            return ResolveTarget(part, QString::fromUtf8(rel.attribute("Target").value()));
    }
    return {};
}

QString Package::AddRelationship(const QString& part, const char* type, const QString& targetPart)
{
    // Unlike the lookups, this creates the rels part when it is missing, and its root element when
    // the document is empty.
    XmlPart* rels = Xml(RelsName(part));
    if (!rels)
        return {};
    pugi::xml_node root = rels->document.document_element();
    if (!root) {
        root = rels->document.append_child("Relationships");
        root.append_attribute("xmlns").set_value(kPackageRelNamespace);
    }
    QSet<QString> used;
    for (const pugi::xml_node& rel : root.children())
        used.insert(QString::fromUtf8(rel.attribute("Id").value()));
    // Takes the smallest unused number: with rId1 and rId3 present the new id is rId2.
    int n = 1;
    while (used.contains(QStringLiteral("rId%1").arg(n)))
        ++n;
    const QString id = QStringLiteral("rId%1").arg(n);
    // The target relative to the source part's folder.
    const QString relative = QDir(QStringLiteral("/") + FolderOf(part))
                                 .relativeFilePath(QStringLiteral("/") + targetPart);
    // Target holds the path relative to the source part's folder; both paths were given a leading
    // "/" so QDir compares them as absolute paths rather than against the current directory: from
    // "xl/worksheets/sheet1.xml" to "xl/drawings/drawing1.xml" gives "../drawings/drawing1.xml".
    pugi::xml_node rel = root.append_child("Relationship");
    rel.append_attribute("Id").set_value(id.toUtf8().constData());
    rel.append_attribute("Type").set_value(type);
    rel.append_attribute("Target").set_value(relative.toUtf8().constData());
    rels->changed = true;
    return id;
}

void Package::RemoveRelationships(const QString& part, const char* typeSuffix)
{
    if (!Has(RelsName(part)))
        return;
    XmlPart* rels = Xml(RelsName(part));
    if (!rels)
        return;
    pugi::xml_node root = rels->document.document_element();
    for (pugi::xml_node rel = root.first_child(); rel;) {
        // The next sibling is taken before remove_child, which destroys the current node.
        const pugi::xml_node next = rel.next_sibling();
        if (EndsWith(rel.attribute("Type").value(), typeSuffix)) {
            root.remove_child(rel);
            rels->changed = true;
        }
        rel = next;
    }
}

pugi::xml_node Package::Types()
{
    // A null node comes back when the content-types part does not parse or has no root element.
    XmlPart* types = Xml(kContentTypes);
    return types ? types->document.document_element() : pugi::xml_node();
}

QString Package::ContentType(const QString& part)
{
    // PartName values are absolute, so "xl/workbook.xml" is looked up as "/xl/workbook.xml".
    const std::string name = '/' + part.toStdString();
    const pugi::xml_node types = Types();
    for (const pugi::xml_node& entry : types.children()) {
        // LocalName lets prefixed elements match as well. An Override for the exact part name
        // takes precedence over any Default.
        if (std::strcmp(LocalName(entry), "Override") == 0 &&
            name == entry.attribute("PartName").value())
            return QString::fromUtf8(entry.attribute("ContentType").value());
    }
    // Fallback: the Default whose Extension equals the part's last suffix, both lower-cased, so
    // "xl/media/image1.PNG" matches an entry for "png".
    const std::string extension = QFileInfo(part).suffix().toLower().toStdString();
    for (const pugi::xml_node& entry : types.children()) {
        if (std::strcmp(LocalName(entry), "Default") == 0 &&
            QString::fromUtf8(entry.attribute("Extension").value()).toLower().toStdString() ==
                extension)
            return QString::fromUtf8(entry.attribute("ContentType").value());
    }
    return {};
}

void Package::SetOverride(const QString& part, const QString& contentType)
{
    const std::string name = '/' + part.toStdString();
    pugi::xml_node types = Types();
    pugi::xml_node entry;
    // The loop does not stop at a match, so with duplicate Overrides the last one is updated.
    for (pugi::xml_node candidate : types.children()) {
        if (std::strcmp(LocalName(candidate), "Override") == 0 &&
            name == candidate.attribute("PartName").value())
            entry = candidate;
    }
    if (!entry) {
        // A new Override is appended with an empty ContentType attribute, which is then set by the
        // same line as for an existing entry.
        entry = types.append_child("Override");
        entry.append_attribute("PartName").set_value(name.c_str());
        entry.append_attribute("ContentType");
    }
    entry.attribute("ContentType").set_value(contentType.toUtf8().constData());
    MarkChanged(kContentTypes);
}

void Package::RemoveOverride(const QString& part)
{
    const std::string name = '/' + part.toStdString();
    pugi::xml_node types = Types();
    for (pugi::xml_node entry = types.first_child(); entry;) {
        const pugi::xml_node next = entry.next_sibling();
        // Every Override for the part is removed, duplicates included; next is fetched first
        // because remove_child destroys entry.
        if (std::strcmp(LocalName(entry), "Override") == 0 &&
            name == entry.attribute("PartName").value()) {
            types.remove_child(entry);
            MarkChanged(kContentTypes);
        }
        entry = next;
    }
}

void Package::EnsureDefault(const QString& extension, const QString& contentType)
{
    pugi::xml_node types = Types();
    for (const pugi::xml_node& entry : types.children()) {
        // Extensions compare case-insensitively, so an existing "PNG" entry satisfies a request
        // for "png" and nothing is added.
        if (std::strcmp(LocalName(entry), "Default") == 0 &&
            QString::fromUtf8(entry.attribute("Extension").value())
                    .compare(extension, Qt::CaseInsensitive) == 0)
            return;
    }
    // A new Default entry goes at the front of the list.
    pugi::xml_node entry = types.prepend_child("Default");
    entry.append_attribute("Extension").set_value(extension.toUtf8().constData());
    entry.append_attribute("ContentType").set_value(contentType.toUtf8().constData());
    MarkChanged(kContentTypes);
}

QString Package::FreeName(const QString& prefix, const QString& suffix) const
{
    // Counts up from 1 with no upper bound: with drawing1.xml and drawing2.xml in use, prefix
    // "xl/drawings/drawing" and suffix ".xml" give "xl/drawings/drawing3.xml". A removed name is
    // free again.
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n) + suffix;
        if (!Has(name))
            return name;
    }
}

} // namespace zk::xlsx
