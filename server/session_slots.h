#pragma once

#include <condition_variable>
#include <mutex>

namespace zk::server {

// The places for logged-in clients: each one holds a database connection and a worker for
// as long as it stays. Connections that have not logged in take none, so idle or hostile
// connections cannot lock real clients out. A client that asks while every place is taken
// waits a moment for one to free up.
class SessionSlots {
public:
    explicit SessionSlots(int places)
        : places_(places)
    {
    }

    // Takes a place, waiting at most `waitMs` for one; false when none freed up.
    bool Acquire(int waitMs);
    void Release();
    int Places() const { return places_; }
    int Taken() const;

private:
    const int places_;
    mutable std::mutex mutex_;
    std::condition_variable freed_;
    int taken_ = 0;
};

} // namespace zk::server
