/*
 * Locates event scripts in a form definition and reads an event element's attributes. The name
 * lists are function-local statics, built on the first call and shared by the membership tests.
 * Both FindEventElement overloads turn away element names that cannot carry events before they
 * query a path built from the element name, id and event name, plus the form id when the search
 * covers the whole document.
 */
#include "runtime/definition/form_events.h"

#include "data/xml/xml_nodes.h"
#include "forms/definition/attributes.h"
#include "forms/definition/definition_paths.h"

namespace zk {

const QStringList& ControlEventNames()
{
    static const QStringList names = {
        QStringLiteral("CLICK"),     QStringLiteral("DCLICK"),       QStringLiteral("RCLICK"),
        QStringLiteral("EN_CHANGE"), QStringLiteral("EN_KILLFOCUS"), QStringLiteral("ENTER"),
    };
    return names;
}

bool IsControlEventName(QStringView name)
{
    return ControlEventNames().contains(name);
}

const QStringList& EventCarrierNames()
{
    static const QStringList names = {
        QStringLiteral("editbutton"), QStringLiteral("textbox"),  QStringLiteral("droplist"),
        QStringLiteral("datectrl"),   QStringLiteral("button"),   QStringLiteral("table"),
        QStringLiteral("tree"),       QStringLiteral("treelist"),
    };
    return names;
}

bool CanCarryEvents(QStringView elementName)
{
    return EventCarrierNames().contains(elementName);
}

CXmlNodePtr FindEventElement(const CXmlDocument& document, const QString& formId,
                             const QString& elementName, int elementId, const QString& eventName)
{
    if (!CanCarryEvents(elementName))
        return CXmlNode::Null();
    return document.SelectSingleNode(ControlEventPath(formId, elementName, elementId, eventName));
}

CXmlNodePtr FindEventElement(const CXmlNode& html, const QString& elementName, int elementId,
                             const QString& eventName)
{
    if (!CanCarryEvents(elementName))
        return CXmlNode::Null();
    return html.SelectSingleNode(ControlEventPathInForm(elementName, elementId, eventName));
}

CXmlNodePtr FindInitScript(const CXmlNode& html)
{
    // The chain is followed without checking each step; a missing head or ACTION ends on a node
    // with no children, which the count check below turns into null.
    const CXmlNodePtr init = html.GetChild(QStringLiteral("head"))
                                 ->GetChild(QStringLiteral("ACTION"))
                                 ->GetChild(QString::fromUtf16(kInitEvent));
    if (init->GetChildren()->GetCount() == 0)
        return CXmlNode::Null();
    return init;
}

QString EventSettings::ConnectionString(const QString& idControlText) const
{
    // Without a positive id the string is returned as stored, so any {{conn}} in it stays literal.
    if (id <= 0)
        return connstr;
    // Copied first because the method is const; for example connstr "db={{conn}}" with control
    // text "x" gives "db=x".
    return QString(connstr).replace(QStringLiteral("{{conn}}"), idControlText);
}

EventSettings ReadEventSettings(const CXmlNode& event)
{
    EventSettings s;
    s.connstr = AttrText(event, QStringLiteral("connstr"));
    s.id = AttrInt(event, QStringLiteral("id"));
    s.log = event.GetAttribute(QStringLiteral("log"), false);
    return s;
}

} // namespace zk
