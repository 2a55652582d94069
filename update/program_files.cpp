/*
 * Installs a new program file by writing it next to the target as "<target>.part", making it
 * readable and executable for everyone, and renaming it over the target. WriteProgram removes the
 * part file when writing fails, and PlaceProgram removes it when the rename fails.
 */
#include "update/program_files.h"

#include <QFile>

#include <cstdio>

namespace zk {

bool PlaceProgram(const QString& part, const QString& target)
{
    QFile::setPermissions(part, QFile::permissions(part) | QFileDevice::ExeOwner |
                                    QFileDevice::ExeGroup | QFileDevice::ExeOther |
                                    QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ReadOther);
    // rename(2) replaces the target atomically, also while the old program runs.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) ==
        0)
        return true;
    QFile::remove(part);
    return false;
}

bool WriteProgram(const QString& target, const QByteArray& bytes)
{
    const QString part = target + QStringLiteral(".part");
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write or a failed flush counts as failure, so the rename only ever sees a complete
    // file.
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written) {
        QFile::remove(part);
        return false;
    }
    return PlaceProgram(part, target);
}

} // namespace zk
