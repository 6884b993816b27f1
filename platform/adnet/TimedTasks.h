#pragma once

#include <chrono>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

namespace AdNetwork {

/// Tasks waiting for their time, the one due first in front; tasks due at the same moment keep the order
/// they were added in. Shared by the worker thread's queue and the event-loop form of the browser build.
/// Not thread-safe: the owner guards it.
class TimedTasks {
public:
    using Clock = std::chrono::steady_clock;

    void Push(Clock::time_point due, std::function<void()> run) {
        tasks_.push(Task{due, nextSequence_++, std::move(run)});
    }
    bool Empty() const { return tasks_.empty(); }
    /// When the front task falls due; only while not `Empty()`.
    Clock::time_point NextDue() const { return tasks_.top().due; }
    /// Takes the front task out; only while not `Empty()`.
    std::function<void()> PopNext() {
        // The priority queue only hands out a const front; the task is moved out just before it goes.
        std::function<void()> run = std::move(const_cast<Task&>(tasks_.top()).run);
        tasks_.pop();
        return run;
    }
    void Clear() { tasks_ = {}; }

private:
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

    std::priority_queue<Task, std::vector<Task>, Later> tasks_;
    unsigned long long nextSequence_ = 0;
};

}  // namespace AdNetwork
