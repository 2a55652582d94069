/*
 * Reads a form's head element into a FormHead: title, style, window placement, timer and
 * parent-button settings, scroll and drawing options, and the background drawings under its bg
 * child. FindFormElement finds the form's element in the document by its id, and ReadFormHead and
 * HotKeyTarget then read below that element. Format errors in rectangles and colours are reported
 * through the context's messages.
 */
#include "runtime/definition/form_head.h"

#include "data/xml/xml_nodes.h"
#include "forms/definition/attributes.h"
#include "forms/definition/definition_paths.h"

namespace zk {

namespace {

// Turns each child of the head's bg element into one BackgroundDrawing, in document order, which
// is also the order they are drawn in. The width defaults to 1 and the style to 0, and the element
// itself is kept with each drawing.
QList<BackgroundDrawing> ReadBackground(const CXmlNode& head, const DefinitionContext& context)
{
    QList<BackgroundDrawing> drawings;
    const CXmlNodesPtr items = head.GetChild(QStringLiteral("bg"))->GetChildren();
    for (int i = 0; i < items->GetCount(); ++i) {
        const CXmlNodePtr item = items->GetItem(i);
        BackgroundDrawing d;
        d.type = AttrText(*item, QStringLiteral("type"));
        d.pos = ReadRect(AttrText(*item, QStringLiteral("pos")), context.messages);
        d.style = item->GetAttribute(QStringLiteral("style"), 0);
        d.width = AttrInt(*item, QStringLiteral("width"), 1);
        d.color = ReadOptionalColor(AttrText(*item, QStringLiteral("color")), context.messages);
        d.text = AttrText(*item, QStringLiteral("text"));
        d.font = ReadFont(AttrText(*item, QStringLiteral("font")), context.defaultFace);
        d.element = item;
        drawings.append(std::move(d));
    }
    return drawings;
}

} // namespace

CXmlNodePtr FindFormElement(const CXmlDocument& document, const QString& formId)
{
    return document.SelectSingleNode(FormPath(formId));
}

FormHead ReadFormHead(const CXmlNode& html, const DefinitionContext& context)
{
    FormHead head;
    head.element = html.GetChild(QStringLiteral("head"));
    const CXmlNode& h = *head.element;
    head.title = AttrText(h, QStringLiteral("title"));
    head.style = h.GetAttribute(QStringLiteral("style"), 0);
    const QString pos = AttrText(h, QStringLiteral("pos"));
    // An empty pos closes the form as soon as it is initialised, "0" keeps the template's
    // geometry, and any other text is read as a rectangle.
    if (pos.isEmpty()) {
        head.placement = WindowPlacement::CloseAtOnce;
    } else if (pos == u"0") {
        head.placement = WindowPlacement::KeepTemplate;
    } else {
        head.placement = WindowPlacement::Rectangle;
        head.rect = ReadRect(pos, context.messages);
    }
    // inId is set only when the attribute has text, so an in_id of "0" still sets it to 0 while a
    // missing one leaves it empty.
    if (!AttrText(h, QStringLiteral("in_id")).isEmpty())
        head.inId = h.GetAttribute(QStringLiteral("in_id"), 0);
    head.threadId = h.GetAttribute(QStringLiteral("thread_id"), 0);
    head.timeSplit = h.GetAttribute(QStringLiteral("time_split"), 0);
    head.parentBtn = h.GetAttribute(QStringLiteral("parent_btn"), 0);
    head.scroll = AttrText(h, QStringLiteral("scroll"));
    head.bg = h.GetAttribute(QStringLiteral("bg"), 0);
    head.drawMethod = AttrText(h, QStringLiteral("draw_method"));
    head.background = ReadBackground(h, context);
    return head;
}

// Returns the value of the first para_info entry under head/HOTKEY whose id equals functionKey, or
// nothing when no entry matches.
std::optional<int> HotKeyTarget(const CXmlNode& html, int functionKey)
{
    const CXmlNodesPtr keys = html.GetChild(QStringLiteral("head"))
                                  ->GetChild(QStringLiteral("HOTKEY"))
                                  ->GetChild(QStringLiteral("para_info"))
                                  ->GetChildren();
    for (int i = 0; i < keys->GetCount(); ++i) {
        const CXmlNodePtr key = keys->GetItem(i);
        if (key->GetAttribute(QStringLiteral("id"), 0) == functionKey)
            return key->GetAttribute(QStringLiteral("value"), 0);
    }
    return std::nullopt;
}

} // namespace zk
