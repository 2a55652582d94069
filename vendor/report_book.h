#pragma once

#include <QString>

#include <mutex>

struct sqlite3;

namespace zk::vendor {

// One version report of an installation (the query of v.aspx).
struct VersionReport {
    QString peer;     // the address the request came from
    QString program;  // e
    QString version;  // v: program version, menu version, materials and stock counts
    QString mac;      // id
    QString hostName; // name
    QString ip;
    QString dbType;  // type
    QString company; // c
    QString appId;   // app
};

// The SQLite file in which the service records every version report: table `reports`,
// one row a report, and the view `installations`, the latest report of every
// installation (application id and adapter address).
class ReportBook {
public:
    ReportBook() = default;
    ~ReportBook();
    ReportBook(const ReportBook&) = delete;
    ReportBook& operator=(const ReportBook&) = delete;

    // Opens (creating when missing) the file; false with a message when it cannot.
    bool Open(const QString& path, QString& message);
    // Safe from the service's worker threads.
    bool Record(const VersionReport& report);

private:
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

} // namespace zk::vendor
