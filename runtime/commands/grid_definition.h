#pragma once

#include "data/xml/xml_node.h"

// What the commands read from a grid's own definition in the form body: the
// `table` element, its options (PARA/table_info/para_info) and its column
// definitions (PARA/col_info, every child in order).

namespace zk {

class D_T1;

// The `table` element of this form with that element id (in a tab page, the
// page's own), or a null node.
CXmlNodePtr GridElement(const D_T1& form, int gridId);
// Its PARA/table_info/para_info element (null node when absent).
CXmlNodePtr GridOptions(const CXmlNode& grid);
// Its column definitions PARA/col_info (null node when absent).
CXmlNodePtr GridColumns(const CXmlNode& grid);

} // namespace zk
