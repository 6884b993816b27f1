/*
 * Queues callbacks under a mutex and runs them on the main thread from Drain. Each item carries a
 * flag that says whether it goes through a timer of the pool or runs directly. Timed items that
 * arrive before CreateTimers are parked in a second list, which only the main thread touches and
 * which therefore needs no lock.
 */
#include "framework/adverts/ThreadSyncCallbacks.h"

#include <exception>

#include "framework/adverts/ThreadSyncPump.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace Keld::Adverts {

std::shared_ptr<ThreadSyncCallbacks> ThreadSyncCallbacks::Create() {
    auto callbacks = std::make_shared<ThreadSyncCallbacks>();
    // The pump takes a weak pointer, so the caller must hold the returned one for draining to go
    // on.
    Engine::Runtime::Current().GetModule<ThreadSyncPump>().Add(callbacks);
    return callbacks;
}

void ThreadSyncCallbacks::CreateTimers() {
    timers_.clear();
    for (int i = 0; i < TimerCount; ++i) {
        General::SetTimer& timer = General::SetTimer::CreateTimerInScene(
            "Timer_AdMob_Thread_Sync (" + std::to_string(i) + ")", true);
        timer.SetTimerDuration(TimerDuration);
        timers_.emplace_back(timer);
    }
}

void ThreadSyncCallbacks::Post(std::function<void()> callback) {
    std::lock_guard lock(mutex_);
    queue_.push_back(Item{std::move(callback), true});
}

void ThreadSyncCallbacks::PostNextFrame(std::function<void()> callback) {
    std::lock_guard lock(mutex_);
    queue_.push_back(Item{std::move(callback), false});
}

void ThreadSyncCallbacks::RunGuarded(const std::function<void()>& callback) {
    // Like an engine hook: a throwing callback is logged and the rest still run.
    try {
        // Calling an empty std::function would throw, so it is skipped.
        if (callback) callback();
    } catch (const std::exception& e) {
        Engine::Log::Error(e.what());
    }
}

void ThreadSyncCallbacks::Drain() {
    {
        std::lock_guard lock(mutex_);
        // Parked items alone are no reason to go on while there are still no timers.
        if (queue_.empty() && (waitingForTimers_.empty() || timers_.empty())) return;
        // Swapping keeps the lock short and lets callbacks run without it. A callback may
        // therefore post again without a deadlock; its item waits for the next drain.
        draining_.swap(queue_);
    }
    if (!timers_.empty() && !waitingForTimers_.empty()) {
        // Parked items are older, so they go in front: A and B parked with C queued gives A, B, C.
        draining_.insert(draining_.begin(), std::make_move_iterator(waitingForTimers_.begin()),
                         std::make_move_iterator(waitingForTimers_.end()));
        waitingForTimers_.clear();
    }
    for (Item& item : draining_) {
        if (!item.timed) {
            RunGuarded(item.callback);
            continue;
        }
        if (timers_.empty()) {
            waitingForTimers_.push_back(std::move(item));
            continue;
        }
        General::SetTimer* idle = nullptr;
        for (const Engine::Ref<General::SetTimer>& t : timers_) {
            General::SetTimer* timer = t.Get();
            if (timer && !timer->TimerIsActive()) {
                idle = timer;
                break;
            }
        }
        if (!idle) {
            // No timer is free, so the item runs now and may overtake earlier ones. With five idle
            // timers and seven timed items, the sixth and seventh run here, before the first five.
            RunGuarded(item.callback);
            continue;
        }
        // One-shot: the handler removes itself before the callback runs.
        auto id = std::make_shared<Engine::SubscriptionId>(0);
        // The handler keeps a Ref instead of the raw pointer, so it can tell whether the timer
        // still exists.
        Engine::Ref<General::SetTimer> ref(idle);
        *id = idle->TimerCompleteAction.Add([ref, id, callback = std::move(item.callback)] {
            if (General::SetTimer* timer = ref.Get()) timer->TimerCompleteAction.Remove(*id);
            if (callback) callback();
        });
        idle->ActivateTimer(true);
    }
    draining_.clear();
}

}  // namespace Keld::Adverts
