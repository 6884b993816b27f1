/*
 * Runs posted tasks one at a time in the order they fall due, on a thread of its own or, under
 * Emscripten, from timeouts on the page's event loop. In the threaded form `Post` queues a task
 * under `mutex_` and wakes `Loop`, which sleeps until the front task is due and runs it.
 * `runningWorker` records whose task the current thread is in, so that `RunAndWait` can run a
 * nested task at once instead of waiting on itself.
 */
#include "platform/adnet/Worker.h"

#include <future>
#include <memory>

#include "platform/adnet/EventLoopQueue.h"

// The one place where the browser build differs: who runs the queue (see the header).
#if defined(__EMSCRIPTEN__)
#include <emscripten/eventloop.h>
#define KELD_WORKER_ON_EVENT_LOOP 1
#else
#define KELD_WORKER_ON_EVENT_LOOP 0
#endif

namespace AdNetwork {

namespace {
thread_local const Worker* runningWorker = nullptr;
}

#if KELD_WORKER_ON_EVENT_LOOP

Worker::Worker()
    : queue_(std::make_unique<EventLoopQueue>(EventLoopQueue::EventLoop{
          [](double ms, EventLoopQueue* queue) -> long {
              return emscripten_set_timeout([](void* q) { static_cast<EventLoopQueue*>(q)->Wake(); }, ms,
                                            queue);
          },
          [](long id) { emscripten_clear_timeout(static_cast<int>(id)); }})) {}

Worker::~Worker() = default;

void Worker::Post(std::function<void()> task, double delaySeconds) {
    queue_->Post(std::move(task), delaySeconds);
}

bool Worker::RunAndWait(std::function<void()> task, double /*timeoutSeconds*/) {
    // The page's only thread cannot wait for the event loop: what has fallen due runs first, as it
    // would have on a thread of its own, then the task, both here and now.
    if (!IsWorkerThread()) queue_->RunDue();
    // Calls can nest, so the earlier value is put back afterwards: the outer task still counts as
    // on the worker once the inner one returns.
    const Worker* outer = runningWorker;
    runningWorker = this;
    task();
    runningWorker = outer;
    return true;
}

void Worker::DropPendingForTests() {
    queue_->Clear();
}

void Worker::Loop() {}

bool Worker::IsWorkerThread() const {
    return runningWorker == this || queue_->Running();
}

#else

// `Loop` may begin before this constructor returns, so the fields it uses must stay declared ahead
// of `thread_`.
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
        tasks_.Push(due, std::move(task));
    }
    wake_.notify_all();
}

bool Worker::RunAndWait(std::function<void()> task, double timeoutSeconds) {
    if (IsWorkerThread()) {
        task();
        return true;
    }
    // Shared with the posted task, which may still run and set the promise after this call has
    // timed out and returned.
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
        tasks_.Clear();
    }
    RunAndWait([] {});
}

void Worker::Loop() {
    runningWorker = this;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (tasks_.Empty()) {
            wake_.wait(lock);
            continue;
        }
        const Clock::time_point due = tasks_.NextDue();
        if (Clock::now() < due) {
            // A task due sooner may arrive during the sleep, so the front is looked at again after
            // waking.
            wake_.wait_until(lock, due);
            continue;
        }
        std::function<void()> run = tasks_.PopNext();
        // The task runs unlocked because it may itself call `Post`, which takes the same mutex.
        lock.unlock();
        run();
        lock.lock();
    }
}

bool Worker::IsWorkerThread() const {
    return runningWorker == this;
}

#endif

}  // namespace AdNetwork
