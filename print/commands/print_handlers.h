#pragma once

// The handlers of the print family, one declaration per command; the binding
// table in print_commands.cpp attaches them.

#include <QString>

namespace zk {

class CXmlNode;
class D_T1;

bool Print(const CXmlNode& command, D_T1& form);
bool PrintPre(const CXmlNode& command, D_T1& form);
bool PrintSetup(const CXmlNode& command, D_T1& form);
bool PrintPosSetup(const CXmlNode& command, D_T1& form);
bool PrintPosGet(const CXmlNode& command, D_T1& form);
bool QueryToPrint(const CXmlNode& command, D_T1& form);

// The direct flag of a print layout's is_direct text: "0" no, "1" yes;
// another number names a control whose text other than "0" means yes (an
// empty text counts as "0").
bool IsDirectPrint(const D_T1& form, const QString& isDirect);

// The element id of the control whose script holds `command` (the button a
// print section is named after); 0 for the form's INIT.
int RunningControlId(const CXmlNode& command);

} // namespace zk
