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
    tasks_.Push(loop_.now() + delay, std::move(task));
    // From inside a task, the loop that runs it asks for the next call once it is done.
    if (!running_) ScheduleWake();
}

void EventLoopQueue::RunDue() {
    if (running_) return;
    running_ = true;
    while (!tasks_.Empty() && tasks_.NextDue() <= loop_.now()) {
        std::function<void()> run = tasks_.PopNext();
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
    tasks_.Clear();
}

void EventLoopQueue::ScheduleWake() {
    if (tasks_.Empty()) return;
    const Clock::time_point due = tasks_.NextDue();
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
