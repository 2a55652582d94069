/*
 * Keeps the version reports in an SQLite file. Open creates the reports table and the
 * installations view when absent and sets a busy timeout. Record splits the reported version into
 * four columns and inserts one row stamped with the local time. Both take the same mutex, so the
 * one connection is used by one thread at a time.
 */
#include "vendor/report_book.h"

#include <QDateTime>
#include <QFile>

#include <sqlite3.h>

namespace zk::vendor {

namespace {

// In the view, SQLite fills the plain columns beside max(time) from the row holding that maximum,
// so each installation shows its latest report.
const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS reports ("
    " uid INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time TEXT NOT NULL, peer TEXT, program TEXT, program_version TEXT, menu_version TEXT,"
    " materials TEXT, stock TEXT, mac TEXT, host_name TEXT, ip TEXT, db_type TEXT,"
    " company TEXT, app_id TEXT);"
    "CREATE VIEW IF NOT EXISTS installations AS"
    " SELECT app_id, mac, company, host_name, ip, db_type, program_version, menu_version,"
    " materials, stock,"
    " max(time) AS last_report, count(*) AS reports FROM reports GROUP BY app_id, mac;";

// v is "program-menu-materials-stock"; the menu version may itself hold "-".
void SplitVersion(const QString& v, QString parts[4])
{
    QStringList pieces = v.split(QLatin1Char('-'));
    parts[0] = pieces.value(0);
    if (pieces.size() < 4) {
        for (int i = 1; i < 4; ++i)
            parts[i] = pieces.value(i);
        return;
    }
    // Example: "2.1-5-1-300-42" gives program "2.1", menu "5-1", materials "300" and stock "42";
    // with fewer than four pieces, as in "2.1-5", the missing parts are empty.
    parts[3] = pieces.takeLast();
    parts[2] = pieces.takeLast();
    pieces.removeFirst();
    parts[1] = pieces.join(QLatin1Char('-'));
}

} // namespace

ReportBook::~ReportBook()
{
    if (db_)
        sqlite3_close(db_);
}

bool ReportBook::Open(const QString& path, QString& message)
{
    std::lock_guard lock(mutex_);
    if (sqlite3_open(QFile::encodeName(path).constData(), &db_) != SQLITE_OK ||
        sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        message = QStringLiteral("不能打开安装记录文件 %1: %2")
                      .arg(path, QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : "out of memory"));
        return false;
    }
    // Waits up to five seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(db_, 5000);
    return true;
}

bool ReportBook::Record(const VersionReport& report)
{
    std::lock_guard lock(mutex_);
    if (!db_)
        return false;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "INSERT INTO reports(time, peer, program, program_version, "
                           "menu_version, materials, stock, mac, host_name, ip, db_type, company, "
                           "app_id) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)",
                           -1, &statement, nullptr) != SQLITE_OK)
        return false;
    QString version[4];
    SplitVersion(report.version, version);
    const QString values[] = {
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
        report.peer,
        report.program,
        version[0],
        version[1],
        version[2],
        version[3],
        report.mac,
        report.hostName,
        report.ip,
        report.dbType,
        report.company,
        report.appId};
    int column = 1;
    for (const QString& value : values) {
        const QByteArray text = value.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, since `text` is destroyed at the end of
        // each iteration.
        sqlite3_bind_text(statement, column++, text.constData(), int(text.size()),
                          SQLITE_TRANSIENT);
    }
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    return done;
}

} // namespace zk::vendor
