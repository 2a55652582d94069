/*
 * Appends the current time, the update prefix and one line to log_lumo.log, GB18030-encoded, and
 * drops the line when the file cannot be opened.
 */
#include "update/sync_log.h"

#include "util/codec.h"

#include <QDateTime>
#include <QFile>

namespace zk {

void AppendSyncLog(const QString& programFolder, const QString& line)
{
    // Plain concatenation, so programFolder must end with "/".
    QFile file(programFolder + QStringLiteral("log_lumo.log"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString text =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
        QStringLiteral(" 自动更新: ") + line + QStringLiteral("\r\n");
    file.write(ToGb18030(text));
}

} // namespace zk
