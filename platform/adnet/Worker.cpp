#include "platform/adnet/Worker.h"

#include <future>
#include <memory>

// The one place where the browser build differs: who runs the queue (see the header).
#if defined(__EMSCRIPTEN__)
#include <emscripten/eventloop.h>
#define TALL_ORDER_WORKER_ON_EVENT_LOOP 1
#else
#define TALL_ORDER_WORKER_ON_EVENT_LOOP 0
#endif

namespace AdNetwork {

namespace {
thread_local const Worker* runningWorker = nullptr;
}

#if TALL_ORDER_WORKER_ON_EVENT_LOOP

Worker::Worker() = default;

Worker::~Worker() {
    stopping_ = true;
    if (wakeTimer_) emscripten_clear_timeout(*wakeTimer_);
}

void Worker::Post(std::function<void()> task, double delaySeconds) {
    const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                                        delaySeconds > 0.0 ? delaySeconds : 0.0));
    tasks_.push(Task{due, nextSequence_++, std::move(task)});
    ScheduleWake();
}

bool Worker::RunAndWait(std::function<void()> task, double /*timeoutSeconds*/) {
    // The page's only thread cannot wait for the event loop: what has fallen due runs first, as it
    // would have on a thread of its own, then the task, both here and now.
    if (!IsWorkerThread()) RunDue();
    const Worker* outer = runningWorker;
    runningWorker = this;
    task();
    runningWorker = outer;
    return true;
}

void Worker::ScheduleWake() {
    if (stopping_ || tasks_.empty()) return;
    const Clock::time_point due = tasks_.top().due;
    if (wakeTimer_) {
        if (wakeAt_ <= due) return;
        emscripten_clear_timeout(*wakeTimer_);
    }
    wakeAt_ = due;
    const double ms = std::chrono::duration<double, std::milli>(due - Clock::now()).count();
    wakeTimer_ = emscripten_set_timeout(
        [](void* self) {
            auto* worker = static_cast<Worker*>(self);
            worker->wakeTimer_.reset();
            worker->RunDue();
        },
        ms > 0.0 ? ms : 0.0, this);
}

void Worker::RunDue() {
    const Worker* outer = runningWorker;
    runningWorker = this;
    while (!stopping_ && !tasks_.empty() && tasks_.top().due <= Clock::now()) {
        std::function<void()> run = std::move(const_cast<Task&>(tasks_.top()).run);
        tasks_.pop();
        run();
    }
    runningWorker = outer;
    ScheduleWake();
}

void Worker::DropPendingForTests() {
    tasks_ = {};
}

void Worker::Loop() {}

#else

Worker::Worker() : thread_([this] { Loop(); }) {}

Worker::~Worker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void Worker::Post(std::function<void()> task, double delaySeconds) {
    const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                                        delaySeconds > 0.0 ? delaySeconds : 0.0));
    {
        std::lock_guard lock(mutex_);
        tasks_.push(Task{due, nextSequence_++, std::move(task)});
    }
    wake_.notify_all();
}

bool Worker::RunAndWait(std::function<void()> task, double timeoutSeconds) {
    if (IsWorkerThread()) {
        task();
        return true;
    }
    auto done = std::make_shared<std::promise<void> >();
    std::future<void> finished = done->get_future();
    Post([task = std::move(task), done] {
        task();
        done->set_value();
    });
    return finished.wait_for(std::chrono::duration<double>(timeoutSeconds)) == std::future_status::ready;
}

void Worker::DropPendingForTests() {
    {
        std::lock_guard lock(mutex_);
        tasks_ = {};
    }
    RunAndWait([] {});
}

void Worker::Loop() {
    runningWorker = this;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (tasks_.empty()) {
            wake_.wait(lock);
            continue;
        }
        const Clock::time_point due = tasks_.top().due;
        if (Clock::now() < due) {
            wake_.wait_until(lock, due);
            continue;
        }
        std::function<void()> run = std::move(const_cast<Task&>(tasks_.top()).run);
        tasks_.pop();
        lock.unlock();
        run();
        lock.lock();
    }
}

void Worker::RunDue() {}
void Worker::ScheduleWake() {}

#endif

bool Worker::IsWorkerThread() const {
    return runningWorker == this;
}

}  // namespace AdNetwork
