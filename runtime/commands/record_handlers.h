#pragma once

// The handlers of the record save family, one declaration per command; the
// binding table in record_save_commands.cpp attaches them.

namespace zk {

class CXmlNode;
class D_T1;

bool InsertHead(const CXmlNode& command, D_T1& form);
bool UpdateHead(const CXmlNode& command, D_T1& form);
bool InsertDetail(const CXmlNode& command, D_T1& form);
bool ResetDetail(const CXmlNode& command, D_T1& form);

} // namespace zk
