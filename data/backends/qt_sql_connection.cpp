/*
 * Runs statements and transaction calls on a Qt SQL connection registered under a name of its own,
 * and reads result sets into a RowSet. Run binds the parameters, keeping a null QVariant apart
 * from a null QString, then executes, adds what non-select statements changed to the running
 * change count, and fetches every row of a select along with its column types. Errors come back as
 * text through QtSqlErrorText, which prefers the engine's own message. The destructor closes the
 * database and drops its handle before the name leaves Qt's registry.
 */
#include "data/backends/qt_sql_connection.h"

#include "data/backends/value_text.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zk {

QString QtSqlErrorText(const QSqlError& error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

// A fresh UUID per connection keeps two backends on the same driver from sharing one registry
// entry.
QtSqlConnection::QtSqlConnection(const QString& driver, bool forwardOnly)
    : name_(u"zk_session_"_s + QUuid::createUuid().toString(QUuid::WithoutBraces))
    , db_(QSqlDatabase::addDatabase(driver, name_))
    , forwardOnly_(forwardOnly)
{
}

QtSqlConnection::~QtSqlConnection()
{
    db_.close();
    // Resetting db_ first leaves no copy of this connection alive when removeDatabase drops its
    // name.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

bool QtSqlConnection::Run(const QString& sql, const QVariantList& params, RowSet* rows,
                          QString& error, QList<QMetaType>* types, qint64* affected)
{
    QSqlQuery query(db_);
    query.setForwardOnly(forwardOnly_);
    // HighPrecision has Qt SQL return numeric values as strings, not doubles, so no digits are
    // lost.
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    bool ok;
    if (params.isEmpty()) {
        ok = query.exec(sql);
    } else {
        ok = query.prepare(sql);
        for (const QVariant& value : params) {
            // Only a null QVariant means NULL: Qt SQL would also send a null QString as NULL.
            if (value.isNull())
                query.addBindValue(QVariant(QMetaType::fromType<QString>()));
            else if (value.typeId() == QMetaType::QString && value.toString().isNull())
                query.addBindValue(QStringLiteral(""));
            else
                query.addBindValue(value);
        }
        ok = ok && query.exec();
    }
    if (!ok) {
        error = QtSqlErrorText(query.lastError());
        return false;
    }
    // numRowsAffected gives -1 when unknown; it is clamped to 0 so the count never goes down.
    if (!query.isSelect())
        changes_ += std::max(query.numRowsAffected(), 0);
    if (affected)
        *affected = std::max(0, query.numRowsAffected());
    // A RowSet that already has columns keeps them, so only the first result set is read into it.
    if (!rows || rows->hasColumns || !query.isSelect())
        return true;
    const QSqlRecord record = query.record();
    const int columns = record.count();
    QList<QMetaType> columnTypes;
    rows->hasColumns = true;
    for (int c = 0; c < columns; ++c) {
        rows->names.append(record.fieldName(c));
        columnTypes.append(record.field(c).metaType());
    }
    while (query.next()) {
        for (int c = 0; c < columns; ++c)
            AppendQtSqlCell(*rows, query.value(c), columnTypes[c]);
        ++rows->rowCount;
    }
    if (query.lastError().isValid()) {
        error = QtSqlErrorText(query.lastError());
        return false;
    }
    if (types)
        *types = columnTypes;
    // For a select, affected becomes the number of rows fetched, replacing numRowsAffected.
    if (affected)
        *affected = rows->rowCount;
    return true;
}

bool QtSqlConnection::Transact(bool (QSqlDatabase::*call)(), QString& error)
{
    if ((db_.*call)())
        return true;
    error = QtSqlErrorText(db_.lastError());
    return false;
}

} // namespace zk
