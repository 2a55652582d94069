#pragma once

#include "update/start_up_sync.h"

#include <functional>
#include <memory>

namespace zk {

// The synchronisation's own thread. It shares the hand-over with the application and
// owns its settings and hooks, so that a run still going when the application ends never
// reaches anything the application has destroyed.
class SyncThread {
public:
    SyncThread() = default;
    ~SyncThread();
    SyncThread(const SyncThread&) = delete;
    SyncThread& operator=(const SyncThread&) = delete;

    // The settings are read on the new thread (resolving the server's address may ask the
    // vendor's service for an account code).
    void Start(std::function<SyncSettings()> settings, std::shared_ptr<SyncHandOver> handOver,
               SyncHooks hooks);
    bool Started() const { return state_ != nullptr; }
    // Asks the run to stop at its next step and waits for it up to waitMs. True when it
    // has ended; a run that is still waiting for the network is left to end with the
    // process (its time-outs bound it).
    bool Finish(int waitMs);
    // Waits up to waitMs for the run to end by itself; true when it has ended (or never
    // started).
    bool Wait(int waitMs) const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace zk
