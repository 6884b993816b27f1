#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/adnet/TimedTasks.h"

namespace AdNetwork {

class EventLoopQueue;

/// The library's own thread: runs posted tasks in the order they fall due (ties in posting order).
/// Every event of the library is raised here. Tasks still waiting when the worker goes are dropped.
///
/// In the browser build there are no threads (pages on plain static hosting cannot share memory between
/// threads): the tasks then run as work queued on the browser's event loop, between frames, in the same
/// order and after the same delays (an `EventLoopQueue`), and their reports still reach the game through
/// the same hand-off.
class Worker {
public:
    Worker();
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    /// Runs `task` on the worker after `delaySeconds` of wall-clock time (0: as soon as it is free).
    /// Any thread.
    void Post(std::function<void()> task, double delaySeconds = 0.0);

    /// Runs `task` on the worker and waits until it has run, at most `timeoutSeconds`. Returns whether
    /// it ran in time. Not from the worker itself (that would wait on itself): there it runs at once.
    bool RunAndWait(std::function<void()> task, double timeoutSeconds = 10.0);

    /// True on the worker thread.
    bool IsWorkerThread() const;

private:
    friend class AdService;
    using Clock = TimedTasks::Clock;

    // For the network's reset between tests: drops every waiting task and returns once the one running
    // (if any) has finished.
    void DropPendingForTests();

    void Loop();

    // The thread's queue (the browser build leaves these unused).
    std::mutex mutex_;
    std::condition_variable wake_;
    TimedTasks tasks_;
    [[maybe_unused]] bool stopping_ = false;
    std::thread thread_;
    std::unique_ptr<EventLoopQueue> queue_;  // browser build: the tasks, on the page's event loop
};

}  // namespace AdNetwork
