#include "platform/adnet/Worker.h"

#include <future>
#include <memory>

namespace AdNetwork {

namespace {
thread_local const Worker* runningWorker = nullptr;
}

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
    const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(delaySeconds > 0.0 ? delaySeconds : 0.0));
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
    auto done = std::make_shared<std::promise<void>>();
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

bool Worker::IsWorkerThread() const { return runningWorker == this; }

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

}  // namespace AdNetwork
