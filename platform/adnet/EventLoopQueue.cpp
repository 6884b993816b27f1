#include "platform/adnet/EventLoopQueue.h"

#include <utility>

namespace AdNetwork {

EventLoopQueue::EventLoopQueue(EventLoop loop) : loop_(std::move(loop)) {}

EventLoopQueue::~EventLoopQueue() {
    // A call left pending would reach a queue that is gone.
    if (wakePending_) loop_.clearTimeout(wakeId_);
}

void EventLoopQueue::Post(std::function<void()> task, double delaySeconds) {
    const auto delay = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(delaySeconds > 0.0 ? delaySeconds : 0.0));
    tasks_.push(Task{loop_.now() + delay, nextSequence_++, std::move(task)});
    // From inside a task, the loop that runs it asks for the next call once it is done.
    if (!running_) ScheduleWake();
}

void EventLoopQueue::RunDue() {
    if (running_) return;
    running_ = true;
    while (!tasks_.empty() && tasks_.top().due <= loop_.now()) {
        std::function<void()> run = std::move(const_cast<Task&>(tasks_.top()).run);
        tasks_.pop();
        try {
            run();
        } catch (...) {
            running_ = false;
            ScheduleWake();
            throw;
        }
    }
    running_ = false;
    ScheduleWake();
}

void EventLoopQueue::Wake() {
    wakePending_ = false;
    RunDue();
}

void EventLoopQueue::Clear() {
    tasks_ = {};
}

void EventLoopQueue::ScheduleWake() {
    if (tasks_.empty()) return;
    const Clock::time_point due = tasks_.top().due;
    if (wakePending_) {
        if (wakeAt_ <= due) return;
        loop_.clearTimeout(wakeId_);
        wakePending_ = false;
    }
    const double ms = std::chrono::duration<double, std::milli>(due - loop_.now()).count();
    wakeAt_ = due;
    wakeId_ = loop_.setTimeout(ms > 0.0 ? ms : 0.0, this);
    wakePending_ = true;
}

}  // namespace AdNetwork
