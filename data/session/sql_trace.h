#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>

#include <functional>
#include <mutex>

// The SQL trace: every statement a session runs, with the action it belongs
// to, its text before and after the dialect translation, how long it took,
// the rows it returned or changed and its error. A session traces only when
// it is given a sink (CDbSession::SetTrace); without one it checks a null
// pointer per operation and nothing else.

namespace zk {

// The action of a form a statement belongs to: the form, the control's
// definition id and the event ("CLICK", "INIT", ...). Empty outside actions.
struct SqlTraceAction {
    QString form;
    QString control;
    QString event;
};

struct SqlTraceRecord {
    QDateTime time; // when the statement started
    bool server = false;
    SqlTraceAction action;
    QString operation; // the session operation: Execute, QueryList, BeginTrans, ...
    QString sql;       // as the caller wrote it
    // After the dialect translation, as the engine ran it; empty when the
    // session could not know it (a server session of an unknown engine).
    QString translated;
    qint64 microseconds = 0;
    qint64 rows = -1; // rows returned or changed; -1 when not known
    QString error;    // empty when the statement succeeded
};

class SqlTraceSink {
public:
    virtual ~SqlTraceSink() = default;
    // Called on the thread of the session that ran the statement.
    virtual void Record(const SqlTraceRecord& record) = 0;
};

// The trace as a file: UTF-8, tab-separated, a header line, then one
// statement a line (tabs and line breaks inside a text escaped), so that it
// opens in a spreadsheet. Sessions of several threads may share one file.
class SqlTraceFile : public SqlTraceSink {
public:
    // Creates (or empties) the file; IsOpen() tells whether that worked.
    explicit SqlTraceFile(const QString& path);

    bool IsOpen() const { return file_.isOpen(); }
    QString ErrorString() const { return file_.errorString(); }
    QString Path() const { return file_.fileName(); }

    // Server sessions do not see the server's translation: with the database
    // type the server reported (GetDbType: 2 SQLite, 3 PostgreSQL, 1 SQL
    // Server, which runs the text as written) the trace translates the text
    // as the server does. `dbType` is asked at each record (the login learns
    // the type after the trace has started); without it, or while it gives 0,
    // the column stays empty.
    void SetServerDbType(std::function<int()> dbType);

    void Record(const SqlTraceRecord& record) override;

    // The header line and the line of one record (without the line end).
    static QString HeaderLine();
    static QString Line(const SqlTraceRecord& record);

private:
    std::mutex mutex_;
    QFile file_;
    std::function<int()> serverDbType_;
};

// The translation a server of database type `dbType` applies to `sql`; empty
// when the type is unknown.
QString ServerTranslation(const QString& sql, int dbType);

} // namespace zk
