#pragma once

#include "data/xml/xml_node.h"
#include "util/numbers.h"

#include <QString>

// Short attribute reads for the definition readers: the definition format's
// rule is that a missing text attribute reads as "" and a missing number as its
// default; a number that is there is read by the leading-integer rule, so an
// empty one is 0.

namespace zk {

inline QString AttrText(const CXmlNode& node, const QString& name)
{
    QString value;
    node.GetAttribute(name, value);
    return value;
}

// By the leading-number rule ("12px" is 12, "" is 0); `def` only when absent.
inline int AttrInt(const CXmlNode& node, const QString& name, int def = 0)
{
    return node.HasAttribute(name) ? ToInt(AttrText(node, name)) : def;
}

} // namespace zk
