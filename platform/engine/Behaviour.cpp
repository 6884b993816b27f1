#include "platform/engine/Behaviour.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "platform/engine/detail/Lifecycle.h"
#include "platform/engine/detail/RuntimeState.h"

namespace Engine {

using Detail::Lifecycle;

void WaitForSeconds::await_suspend(Coro::coroutine_handle<Routine::promise_type> h) const noexcept {
    h.promise().waitsForTime = true;
    // An absolute time: a wait of 2 s begun at time 5 is over in the first pass that reads 7 or
    // more.
    h.promise().resumeAt = Time::CurrentTime() + seconds;
}

namespace {

// Resumes one routine; returns whether it is still running afterwards.
bool Resume(Coro::coroutine_handle<Routine::promise_type> h) {
    h.resume();
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            Log::Error(e.what());
        } catch (...) {
            Log::Error("unknown exception in a routine");
        }
        // False makes the caller destroy the coroutine, just as for one that ran to its end.
        return false;
    }
    return !h.done();
}

}  // namespace

void Behaviour::StartRoutine(Routine routine) {
    auto h = routine.Release();
    if (!h) return;
    if (!Resume(h)) {
        h.destroy();
        return;
    }
    Detail::CurrentState().routines.push_back(Detail::RoutineEntry{Ref<Behaviour>(this), h});
}

void Behaviour::StopAllRoutines() {
    auto& routines = Detail::CurrentState().routines;
    // Only marked here: the routine calling this may be one of them, and it is still running.
    for (auto& r : routines) {
        if (r.owner.Get() == this) r.stopped = true;
    }
}

void Behaviour::RunRoutines() {
    auto& s = Detail::CurrentState();
    const float now = Time::CurrentTime();
    // Index loop: routines started while resuming others are appended and looked at in this pass.
    for (std::size_t i = 0; i < s.routines.size(); ++i) {
        auto h = s.routines[i].handle;
        Behaviour* owner = s.routines[i].owner.Get();
        if (!owner || s.routines[i].stopped) {
            h.destroy();
            s.routines[i].handle = {};
            continue;
        }
        if (!Lifecycle::IsEnableDelivered(*owner)) continue;
        if (h.promise().waitsForTime && now < h.promise().resumeAt) continue;
        if (!Resume(h) || s.routines[i].stopped) {
            h.destroy();
            s.routines[i].handle = {};
        }
    }
    std::erase_if(s.routines, [](const Detail::RoutineEntry& r) { return !r.handle; });
}

}  // namespace Engine
