#pragma once

#include <QString>
#include <QStringList>

namespace zk {

// One row of CDbSession::InsertRecordBatch: the arguments InsertRecord takes.
struct RecordInsert {
    QString sql;
    QStringList names;
    QStringList values;
};

} // namespace zk
