#pragma once

#include <QByteArray>
#include <QString>

namespace zk {

// The program files the synchronisation puts in place: the new Zk_ERP in "update/" and
// the upgrade helper zk_up in the program folder.

// Makes the finished file `part` executable and renames it over `target` in one step:
// until then the old file stays whole, afterwards the new one is complete.
bool PlaceProgram(const QString& part, const QString& target);

// Writes the bytes beside the target first and places them with PlaceProgram.
bool WriteProgram(const QString& target, const QByteArray& bytes);

} // namespace zk
