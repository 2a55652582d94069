/*
 * Wraps pugixml nodes and attributes in shared handles that keep the document state alive and turn
 * null once their node has left the tree. Each handle records the document's removal counter when
 * it is made. Refresh compares that record with the current count and walks the tree only when the
 * count changed. Every public method calls Refresh first and gives an empty or default result for
 * a null handle. Handles made by Wrap take over the caller's checked count, and SetText raises the
 * count before it removes anything, so that all other handles recheck.
 */
#include "data/xml/xml_node.h"

#include "data/xml/xml_doc_state.h"
#include "data/xml/xml_nodes.h"
#include "util/numbers.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace zk {

namespace {

// Visits the nodes below `top` in document order until `stop` returns true.
template <typename Stop> bool AnyBelow(pugi::xml_node top, Stop stop)
{
    // Depth first: go down to the first child when there is one, else climb until an ancestor has
    // a next sibling. `top` itself is never passed to `stop`, and nothing beside or above it is
    // visited.
    pugi::xml_node n = top.first_child();
    while (n) {
        if (stop(n))
            return true;
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        // After the last descendant, `n` climbs back to `top` and the walk ends.
        while (n != top && !n.next_sibling())
            n = n.parent();
        if (n == top)
            break;
        n = n.next_sibling();
    }
    return false;
}

bool InTree(const pugi::xml_document& doc, const pugi::xml_node_struct* target)
{
    // AnyBelow skips the node it starts from, so the document node is compared here.
    if (doc.internal_object() == target)
        return true;
    return AnyBelow(doc, [target](pugi::xml_node n) { return n.internal_object() == target; });
}

bool OwnsAttribute(pugi::xml_node owner, const pugi::xml_attribute_struct* target)
{
    for (pugi::xml_attribute a : owner.attributes()) {
        if (a.internal_object() == target)
            return true;
    }
    return false;
}

const char* LocalName(const char* name)
{
    // Only the part after the first colon counts: "a:b:c" gives "b:c"; a name without a colon is
    // returned whole.
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

// Apostrophes doubled as for a quoted XPath literal; used for matching and creating.
QByteArray EscapedName(const QString& name)
{
    return QString(name).replace(u'\'', QStringLiteral("''")).toUtf8();
}

// Collects pugixml's printed output in memory for GetXml.
struct ByteWriter : pugi::xml_writer {
    QByteArray bytes;
    void write(const void* data, size_t size) override
    {
        bytes.append(static_cast<const char*>(data), qsizetype(size));
    }
};

QString AttributeMarkup(pugi::xml_attribute a)
{
    QString value = QString::fromUtf8(a.value());
    // '&' is replaced first so that the entities added after it are not escaped a second time.
    // Tab, line feed and carriage return become character references because a parser normalizes
    // literal ones in attribute values to spaces.
    value.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"))
        .replace(u'"', QStringLiteral("&quot;"))
        .replace(u'\t', QStringLiteral("&#9;"))
        .replace(u'\n', QStringLiteral("&#10;"))
        .replace(u'\r', QStringLiteral("&#13;"));
    return QString::fromUtf8(a.name()) + QStringLiteral("=\"") + value + u'"';
}

bool HoldsChildren(pugi::xml_node n)
{
    // Text, CDATA, comment and other nodes hold only their own value.
    return n.type() == pugi::node_element || n.type() == pugi::node_document;
}

} // namespace

CXmlNode::CXmlNode(std::shared_ptr<XmlDocState> doc, pugi::xml_node_struct* node,
                   pugi::xml_attribute_struct* attr, quint64 seenRemovals)
    : doc_(std::move(doc))
    , node_(node)
    , attr_(attr)
    , seenRemovals_(seenRemovals)
{
    // A missing document or node collapses to the default null handle. A non-null node_ therefore
    // always comes with a doc_, which Refresh dereferences.
    if (!doc_ || !node_)
        *this = CXmlNode();
}

// Confirms, after nodes were removed anywhere in the document, that this handle's
// node still exists; a handle to a removed node becomes null.
bool CXmlNode::Refresh() const
{
    if (!node_)
        return false;
    // An unchanged count means nothing was removed since the last check, so the tree walk is
    // skipped.
    if (seenRemovals_ != doc_->removals) {
        // Recorded before the check, so each new count costs this handle at most one walk.
        seenRemovals_ = doc_->removals;
        // An attribute handle also needs its attribute still on the owner element.
        if (!InTree(doc_->doc, node_) || (attr_ && !OwnsAttribute(pugi::xml_node(node_), attr_))) {
            node_ = nullptr;
            attr_ = nullptr;
        }
    }
    return node_ != nullptr;
}

CXmlNodePtr CXmlNode::Wrap(pugi::xml_node_struct* node, pugi::xml_attribute_struct* attr) const
{
    // Callers have just refreshed this handle, so its count is also current for the new handle.
    return std::make_shared<CXmlNode>(doc_, node, attr, seenRemovals_);
}

bool CXmlNode::IsNull() const
{
    return !Refresh();
}

QString CXmlNode::GetName() const
{
    if (!Refresh())
        return {};
    // An attribute handle names the attribute, not its owner element.
    if (attr_)
        return QString::fromUtf8(pugi::xml_attribute(attr_).name());
    const pugi::xml_node n(node_);
    switch (n.type()) {
    case pugi::node_document:
        return QStringLiteral("#document");
    case pugi::node_pcdata:
        return QStringLiteral("#text");
    case pugi::node_cdata:
        return QStringLiteral("#cdata-section");
    case pugi::node_comment:
        return QStringLiteral("#comment");
    default:
        return QString::fromUtf8(n.name());
    }
}

bool CXmlNode::GetText(QString& text) const
{
    text.clear();
    if (!Refresh())
        return false;
    if (attr_) {
        text = QString::fromUtf8(pugi::xml_attribute(attr_).value());
        return true;
    }
    const pugi::xml_node n(node_);
    // For a node that cannot hold children, its own value is the text.
    if (!HoldsChildren(n)) {
        text = QString::fromUtf8(n.value());
        return true;
    }
    QByteArray bytes;
    // Only text and CDATA descendants contribute: <a>x<b>y</b><!--c-->z</a> gives "xyz". The
    // visitor returns false so that the whole subtree is walked.
    AnyBelow(n, [&bytes](pugi::xml_node d) {
        if (d.type() == pugi::node_pcdata || d.type() == pugi::node_cdata)
            bytes.append(d.value());
        return false;
    });
    text = QString::fromUtf8(bytes);
    return true;
}

QString CXmlNode::GetText() const
{
    QString text;
    GetText(text);
    return text;
}

bool CXmlNode::SetText(const QString& text)
{
    if (!Refresh())
        return false;
    const QByteArray bytes = text.toUtf8();
    if (attr_)
        return pugi::xml_attribute(attr_).set_value(bytes.constData());
    pugi::xml_node n(node_);
    if (n.type() == pugi::node_document)
        return false;
    // Text, CDATA and comment nodes take the new value directly.
    if (n.type() != pugi::node_element)
        return n.set_value(bytes.constData());
    if (n.first_child()) {
        // The count is raised before the removal so that every other handle rechecks, including
        // handles to the children being removed. This handle takes the new count because its own
        // node stays.
        seenRemovals_ = ++doc_->removals;
        n.remove_children();
    }
    // An empty text leaves the element with no children and counts as success.
    return bytes.isEmpty() || n.append_child(pugi::node_pcdata).set_value(bytes.constData());
}

int CXmlNode::GetTextInt(int def)
{
    QString text;
    if (!GetText(text))
        return def;
    // ToInt reads the leading digits of the text.
    if (!text.isEmpty())
        return ToInt(text);
    // An empty text, including an element with no text at all, gets `def` written into the
    // document, so this read can change the document. `def` is returned even when SetText fails.
    SetText(QString::number(def));
    return def;
}

QString CXmlNode::GetXml() const
{
    if (!Refresh())
        return {};
    // Attribute markup is built by hand as name="value".
    if (attr_)
        return AttributeMarkup(pugi::xml_attribute(attr_));
    ByteWriter writer;
    pugi::xml_node(node_).print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return QString::fromUtf8(writer.bytes);
}

bool CXmlNode::GetAttribute(const QString& name, QString& value) const
{
    value.clear();
    // An attribute handle has no attributes of its own.
    if (!Refresh() || attr_)
        return false;
    const pugi::xml_node n(node_);
    if (n.type() != pugi::node_element)
        return false;
    // An absent attribute yields an empty value and still reports true.
    value = QString::fromUtf8(n.attribute(name.toUtf8().constData()).value());
    return true;
}

bool CXmlNode::HasAttribute(const QString& name) const
{
    if (!Refresh() || attr_)
        return false;
    const pugi::xml_node n(node_);
    return n.type() == pugi::node_element && n.attribute(name.toUtf8().constData());
}

QString CXmlNode::GetAttribute(const QString& name, const QString& def) const
{
    QString value;
    GetAttribute(name, value);
    return value.isEmpty() ? def : value;
}

int CXmlNode::GetAttribute(const QString& name, int def) const
{
    QString value;
    GetAttribute(name, value);
    return value.isEmpty() ? def : ToInt(value);
}

bool CXmlNode::AttributeFlag(const QString& name, bool def) const
{
    QString value;
    GetAttribute(name, value);
    // Any other value, such as "true" or " 1", falls back to `def`.
    if (value == u"1")
        return true;
    if (value == u"0")
        return false;
    return def;
}

CXmlNodePtr CXmlNode::GetChild(const QString& name) const
{
    if (!Refresh() || attr_)
        return Null();
    // The escaped name is compared with each child element's local name, so "x" matches both <x>
    // and <p:x>.
    const QByteArray wanted = EscapedName(name);
    for (pugi::xml_node c : pugi::xml_node(node_).children()) {
        if (c.type() == pugi::node_element &&
            std::strcmp(LocalName(c.name()), wanted.constData()) == 0)
            return Wrap(c.internal_object(), nullptr);
    }
    return Null();
}

CXmlNodePtr CXmlNode::GetChild(const QString& name, bool create)
{
    CXmlNodePtr found = std::as_const(*this).GetChild(name);
    // Nothing is created when the child exists, creation was not asked for, the name is empty, the
    // handle is null, or it is an attribute.
    if (!found->IsNull() || !create || name.isEmpty() || !Refresh() || attr_)
        return found;
    pugi::xml_node n(node_);
    // Only elements get a new child; a document node is not given a root element here.
    if (n.type() != pugi::node_element)
        return found;
    pugi::xml_node child = n.append_child(EscapedName(name).constData());
    return child ? Wrap(child.internal_object(), nullptr) : Null();
}

CXmlNodesPtr CXmlNode::GetChildren() const
{
    if (!Refresh())
        return std::make_shared<CXmlNodes>();
    std::vector<pugi::xml_node_struct*> elements;
    // An attribute handle gives an empty list that still shares the document.
    if (!attr_) {
        for (pugi::xml_node c : pugi::xml_node(node_).children()) {
            if (c.type() == pugi::node_element)
                elements.push_back(c.internal_object());
        }
    }
    // The list shares the document and receives this handle's removal count.
    return std::make_shared<CXmlNodes>(doc_, std::move(elements), seenRemovals_);
}

CXmlNodePtr CXmlNode::SelectSingleNode(const QString& xpath) const
{
    if (!Refresh())
        return Null();
    // An attribute context is passed with its owner element, as pugixml's xpath_node needs.
    const pugi::xpath_node context =
        attr_ ? pugi::xpath_node(pugi::xml_attribute(attr_), pugi::xml_node(node_))
              : pugi::xpath_node(pugi::xml_node(node_));
    pugi::xpath_node found;
    // pugixml reports a malformed expression, or one that gives no node set, by
    // throwing; neither may leave this layer.
    try {
        const pugi::xpath_query query(xpath.toUtf8().constData());
        found = query.evaluate_node(context);
    } catch (const std::exception&) {
        return Null();
    }
    // An attribute result keeps its owner as node_ so that Refresh can check ownership later.
    if (found.attribute())
        return Wrap(found.parent().internal_object(), found.attribute().internal_object());
    if (found.node())
        return Wrap(found.node().internal_object(), nullptr);
    return Null();
}

CXmlNodePtr CXmlNode::GetParent() const
{
    // An attribute handle gives null rather than its owner element.
    if (!Refresh() || attr_)
        return Null();
    const pugi::xml_node parent = pugi::xml_node(node_).parent();
    // The root element's parent is the document node; the document node has none.
    return parent ? Wrap(parent.internal_object(), nullptr) : Null();
}

} // namespace zk
