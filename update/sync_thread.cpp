/*
 * Runs SyncThreadEntry on its own std::thread. The run's settings source, hand-over and hooks live
 * in a State held by shared_ptr by both the SyncThread and the thread's lambda, so a detached run
 * keeps them alive after the SyncThread is gone. The thread sets done under the mutex and signals
 * ended; Wait and Finish block on that signal for at most waitMs. Finish also raises the stop
 * flag, which the wrapped stopRequested hook reports to the run.
 */
#include "update/sync_thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace zk {

struct SyncThread::State {
    std::function<SyncSettings()> settings;
    std::shared_ptr<SyncHandOver> handOver;
    SyncHooks hooks;
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread thread;
};

SyncThread::~SyncThread()
{
    // Waits 0 ms: a run still going is told to stop and detached.
    Finish(0);
}

void SyncThread::Start(std::function<SyncSettings()> settings,
                       std::shared_ptr<SyncHandOver> handOver, SyncHooks hooks)
{
    // A run already going is stopped, and detached if it has not ended, before the new one starts.
    Finish(0);
    auto state = std::make_shared<State>();
    state->settings = std::move(settings);
    state->handOver = std::move(handOver);
    state->hooks = std::move(hooks);
    const auto outerStop = state->hooks.stopRequested;
    State* raw = state.get();
    // Captures a raw pointer: this hook is stored inside State, so a shared_ptr here would keep
    // State alive through itself.
    state->hooks.stopRequested = [raw, outerStop] {
        return raw->stop.load() || (outerStop && outerStop());
    };
    state->thread = std::thread([state] {
        SyncThreadEntry(state->settings(), *state->handOver, state->hooks);
        std::lock_guard lock(state->mutex);
        state->done = true;
        state->ended.notify_all();
    });
    state_ = std::move(state);
}

bool SyncThread::Wait(int waitMs) const
{
    if (!state_)
        return true;
    std::unique_lock lock(state_->mutex);
    // The predicate makes the result the done flag itself; with waitMs 0 it returns the current
    // state at once.
    return state_->ended.wait_for(lock, std::chrono::milliseconds(waitMs),
                                  [this] { return state_->done; });
}

bool SyncThread::Finish(int waitMs)
{
    if (!state_)
        return true;
    state_->stop = true;
    bool done = false;
    {
        std::unique_lock lock(state_->mutex);
        done = state_->ended.wait_for(lock, std::chrono::milliseconds(waitMs),
                                      [this] { return state_->done; });
    }
    if (state_->thread.joinable()) {
        // Joining an unfinished thread would block; detaching lets it end with its own copy of
        // State.
        if (done)
            state_->thread.join();
        else
            state_->thread.detach();
    }
    state_.reset();
    return done;
}

} // namespace zk
