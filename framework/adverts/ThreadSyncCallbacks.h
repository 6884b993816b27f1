#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/general/SetTimer.h"
#include "platform/engine/Ref.h"

namespace Keld::Adverts {

/// Hands work from the ad network's thread to the main thread.
///
/// The network thread only appends to a locked queue; everything else happens on the main thread.
/// Each frame, before any `Update`, `Drain` takes the queue in order: a callback posted with `Post` goes
/// to the first idle thread-sync timer and runs when its 0.02 s of real time have passed; when all five
/// are busy it runs at once, there on the main thread, instead of on the network thread. A callback
/// posted with `PostNextFrame` runs at once in the drain. Timed callbacks posted before the timers
/// exist wait, in order, until they do. So nothing posted is lost, and nothing runs later than one
/// frame after its timer would have run out.
class ThreadSyncCallbacks {
public:
    /// Number of timers in the pool.
    static constexpr int TimerCount = 5;
    /// Countdown of each timer (unit: real s).
    static constexpr float TimerDuration = 0.02f;

    /// Main thread: registers with the running engine so that `Drain` runs every frame.
    static std::shared_ptr<ThreadSyncCallbacks> Create();

    /// Main thread: creates the five timers "Timer_AdMob_Thread_Sync (0)" to "(4)", kept across scene loads.
    void CreateTimers();
    /// Main thread: whether the timers have been created.
    bool HasTimers() const { return !timers_.empty(); }
    /// Main thread: the pool, in order.
    const std::vector<Engine::Ref<General::SetTimer>>& Timers() const { return timers_; }

    /// Any thread: runs `callback` on the main thread after a timer's countdown.
    void Post(std::function<void()> callback);
    /// Any thread: runs `callback` on the main thread at the next frame, without a timer.
    void PostNextFrame(std::function<void()> callback);

    /// Main thread: hands the waiting callbacks on (the engine calls this each frame).
    void Drain();

private:
    struct Item {
        std::function<void()> callback;
        bool timed;
    };
    static void RunGuarded(const std::function<void()>& callback);

    std::mutex mutex_;
    std::vector<Item> queue_;  // guarded by mutex_
    // Main thread only.
    std::vector<Item> draining_;
    std::vector<Item> waitingForTimers_;
    std::vector<Engine::Ref<General::SetTimer>> timers_;
};

}  // namespace Keld::Adverts
