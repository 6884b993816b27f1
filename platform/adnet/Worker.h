#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <queue>
#include <thread>
#include <vector>

namespace AdNetwork {

/// The library's own thread: runs posted tasks in the order they fall due (ties in posting order).
/// Every event of the library is raised here. Tasks still waiting when the worker goes are dropped.
///
/// In the browser build there are no threads (pages on plain static hosting cannot share memory between
/// threads): the tasks then run as work queued on the browser's event loop, between frames, in the same
/// order and after the same delays, and their reports still reach the game through the same hand-off.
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

    /// Test-only: drops every waiting task and returns once the one running (if any) has finished.
    void DropPendingForTests();
    /// True on the worker thread.
    bool IsWorkerThread() const;

private:
    using Clock = std::chrono::steady_clock;
    struct Task {
        Clock::time_point due;
        unsigned long long sequence;
        std::function<void()> run;
    };
    struct Later {
        bool operator()(const Task& a, const Task& b) const {
            return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
        }
    };

    void Loop();
    /// Browser build: runs every task that has fallen due, then asks the event loop to call again when
    /// the next one falls due.
    void RunDue();
    void ScheduleWake();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::priority_queue<Task, std::vector<Task>, Later> tasks_;
    unsigned long long nextSequence_ = 0;
    bool stopping_ = false;
    std::thread thread_;
    std::optional<long> wakeTimer_;  // browser build: the pending event-loop call
    Clock::time_point wakeAt_;
};

}  // namespace AdNetwork
