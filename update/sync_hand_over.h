#pragma once

#include <QString>

#include <functional>
#include <mutex>

namespace zk {

// What the synchronisation learns that the application also reads.
struct SyncFindings {
    QString db_kind;             // the database type text of the company database
    QString app_id;              // c_app.app_0 of row 1 (36 characters) or empty
    QString cpy;                 // c_app.company_0 of row 1
    QString menu_version;        // c_app.ver_1 of row 1: the installed menu version
    QString vendor_host;         // the vendor's web server as discovery answered it
    bool update_cleanup = false; // the "update" folder is to be removed at exit
};

// The hand-over between the synchronisation thread and the user-interface thread. The
// thread writes each value once (update_cleanup only from false to true) under the lock;
// readers take a copy. An application that connects a poster (which hands a task to its
// own thread without blocking) has `changed` run there after every change, and gets the
// tasks of Post. The poster is called under the lock, so once Disconnect has returned
// nothing more is posted.
class SyncHandOver {
public:
    using Task = std::function<void()>;
    using Poster = std::function<void(Task)>;

    SyncFindings Get() const;
    QString AppId() const;
    QString VendorHost() const;
    bool UpdateCleanup() const;

    void SetDatabase(const QString& dbKind, const QString& appId, const QString& company,
                     const QString& menuVersion);
    void SetAppId(const QString& appId);
    void SetVendorHost(const QString& host);
    void SetUpdateCleanup();

    void Connect(Poster post, std::function<void(const SyncFindings&)> changed);
    void Disconnect() { Connect({}, {}); }
    // False when nothing is connected (the task is dropped).
    bool Post(Task task);

private:
    template <class Change> void Write(Change change);

    mutable std::mutex mutex_;
    SyncFindings values_;
    Poster post_;
    std::function<void(const SyncFindings&)> changed_;
};

} // namespace zk
