#pragma once

#include <chrono>
#include <functional>

#include "platform/adnet/TimedTasks.h"

namespace AdNetwork {

/// The ad network's tasks as work queued on an event loop, for a program without threads (the browser
/// build's page): tasks run in the order they fall due (ties in posting order), each from a turn of the
/// loop and never inside another task or inside `Post`. Only one call of the loop is pending at a time,
/// for the task that falls due first. Tasks still waiting when the queue goes are dropped, and its
/// pending call is taken back.
///
/// Not thread-safe: everything happens on the one thread the loop runs on.
class EventLoopQueue {
public:
    using Clock = TimedTasks::Clock;

    /// How the queue reaches its event loop.
    struct EventLoop {
        /// Asks the loop to call `queue->Wake()` once, from a later turn, after about `ms`; returns an id
        /// for `clearTimeout`.
        std::function<long(double ms, EventLoopQueue* queue)> setTimeout;
        /// Takes back a call that has not happened yet.
        std::function<void(long id)> clearTimeout;
        std::function<Clock::time_point()> now = [] { return Clock::now(); };
    };

    explicit EventLoopQueue(EventLoop loop);
    ~EventLoopQueue();
    EventLoopQueue(const EventLoopQueue&) = delete;
    EventLoopQueue& operator=(const EventLoopQueue&) = delete;

    /// Queues `task` to run once `delaySeconds` have passed (0 or less: at the loop's next turn).
    void Post(std::function<void()> task, double delaySeconds);
    /// Runs every task that has fallen due, in order, then asks the loop to call again when the next one
    /// falls due. Does nothing when called from one of its own tasks.
    void RunDue();
    /// The loop's call asked for by `setTimeout`.
    void Wake();
    /// Drops every waiting task.
    void Clear();
    /// True while one of the queue's tasks runs.
    bool Running() const { return running_; }

private:
    void ScheduleWake();

    EventLoop loop_;
    TimedTasks tasks_;
    bool running_ = false;
    bool wakePending_ = false;
    long wakeId_ = 0;
    Clock::time_point wakeAt_;
};

}  // namespace AdNetwork
