#pragma once

#include <QString>

namespace zk {

// Appends one line, with the time before it, to the program's log file (log_lumo.log in
// the program folder, GB18030 with "\r\n" line ends, as the form windows write it).
void AppendSyncLog(const QString& programFolder, const QString& line);

} // namespace zk
