#pragma once

#include <exception>
#include <utility>

#include "platform/engine/Coroutine.h"

namespace Engine {

/// A resumable routine: a coroutine that a Behaviour starts with `StartRoutine`. It runs at once up to
/// its first `co_await`, then continues in the routine step of later frames (after `Update`, before
/// `LateUpdate`). It stops for good when its object is destroyed or it returns; it does not run while
/// its behaviour is inactive or disabled. An exception that escapes it is logged and ends it.
///
///     Engine::Routine Blink() { co_await Engine::WaitForSeconds{0.5f}; Flash(); }
class Routine {
public:
    struct promise_type {
        float resumeAt = 0.0f;  // scaled time at which to continue
        bool waitsForTime = false;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(Coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        Coro::suspend_always initial_suspend() noexcept { return {}; }
        Coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    /// Hands the coroutine over to the scheduler.
    Coro::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Coro::coroutine_handle<promise_type> h) : handle_(h) {}
    Coro::coroutine_handle<promise_type> handle_;
};

/// Suspends a routine for `seconds` of scaled time (so it waits forever while the time scale is 0).
struct WaitForSeconds {
    float seconds = 0.0f;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Coro::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

/// Suspends a routine until the next frame's routine step.
struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coro::coroutine_handle<Routine::promise_type> h) const noexcept {
        h.promise().waitsForTime = false;
    }
    void await_resume() const noexcept {}
};

}  // namespace Engine
