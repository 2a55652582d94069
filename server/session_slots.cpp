/*
 * Counts taken places under one mutex: Acquire waits on the condition variable until Release frees
 * a place or waitMs passes.
 */
#include "server/session_slots.h"

#include <chrono>

namespace zk::server {

bool SessionSlots::Acquire(int waitMs)
{
    std::unique_lock lock(mutex_);
    if (!freed_.wait_for(lock, std::chrono::milliseconds(waitMs),
                         [this] { return taken_ < places_; }))
        return false;
    ++taken_;
    return true;
}

void SessionSlots::Release()
{
    {
        std::lock_guard lock(mutex_);
        // Keeps a Release without a matching Acquire from driving the count below zero.
        if (taken_ > 0)
            --taken_;
    }
    freed_.notify_one();
}

int SessionSlots::Taken() const
{
    std::lock_guard lock(mutex_);
    return taken_;
}

} // namespace zk::server
