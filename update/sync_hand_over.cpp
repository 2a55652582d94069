/*
 * Keeps the synchronisation's findings behind one mutex. Getters return copies, and setters go
 * through Write, which changes the values. When a poster and a callback are connected, Write also
 * posts the callback with a snapshot to the application's thread.
 */
#include "update/sync_hand_over.h"

namespace zk {

SyncFindings SyncHandOver::Get() const
{
    std::lock_guard lock(mutex_);
    return values_;
}

QString SyncHandOver::AppId() const
{
    std::lock_guard lock(mutex_);
    return values_.app_id;
}

QString SyncHandOver::VendorHost() const
{
    std::lock_guard lock(mutex_);
    return values_.vendor_host;
}

bool SyncHandOver::UpdateCleanup() const
{
    std::lock_guard lock(mutex_);
    return values_.update_cleanup;
}

template <class Change> void SyncHandOver::Write(Change change)
{
    std::lock_guard lock(mutex_);
    change(values_);
    // Callback and values are captured by copy, so the posted task sees this change even if later
    // writes or a Disconnect come before it runs.
    if (post_ && changed_)
        post_([changed = changed_, values = values_] { changed(values); });
}

void SyncHandOver::SetDatabase(const QString& dbKind, const QString& appId, const QString& company,
                               const QString& menuVersion)
{
    Write([&](SyncFindings& v) {
        v.db_kind = dbKind;
        v.app_id = appId;
        v.cpy = company;
        v.menu_version = menuVersion;
    });
}

void SyncHandOver::SetAppId(const QString& appId)
{
    Write([&](SyncFindings& v) { v.app_id = appId; });
}

void SyncHandOver::SetVendorHost(const QString& host)
{
    Write([&](SyncFindings& v) { v.vendor_host = host; });
}

void SyncHandOver::SetUpdateCleanup()
{
    Write([](SyncFindings& v) { v.update_cleanup = true; });
}

void SyncHandOver::Connect(Poster post, std::function<void(const SyncFindings&)> changed)
{
    std::lock_guard lock(mutex_);
    post_ = std::move(post);
    // Both are replaced together under the lock, so a Write never posts with a half-changed pair.
    changed_ = std::move(changed);
}

bool SyncHandOver::Post(Task task)
{
    std::lock_guard lock(mutex_);
    if (!post_)
        return false;
    post_(std::move(task));
    return true;
}

} // namespace zk
