#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/adverts/ThreadSyncCallbacks.h"
#include "platform/adnet/EventLoopQueue.h"

// The ad network's worker as it runs in a page without threads: its tasks wait on the event loop, and
// their reports reach the game through the same main-thread hand-off as from the network's thread.
// Here the event loop is a stand-in driven turn by turn on a clock of its own.

using namespace AdNetwork;
using Clock = EventLoopQueue::Clock;

namespace {

/// A browser's timer calls on a clock that only moves when told to.
class SteppedLoop {
public:
    EventLoopQueue::EventLoop Loop() {
        return {[this](double ms, EventLoopQueue* queue) {
                    // One pending call per queue: the loop is not flooded with a call per task.
                    for (const auto& [id, call] : calls_)
                        EXPECT_NE(call.queue, queue) << "a second pending call";
                    calls_[nextId_] = Call{now_ + std::chrono::duration_cast<Clock::duration>(
                                                      std::chrono::duration<double, std::milli>(ms)),
                                           queue};
                    return nextId_++;
                },
                [this](long id) { calls_.erase(id); }, [this] { return now_; }};
    }

    /// Moves the clock on by `seconds` and makes every call that has come due, earliest first, each in
    /// a turn of its own.
    void Turn(double seconds) {
        now_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        for (;;) {
            auto next = calls_.end();
            for (auto it = calls_.begin(); it != calls_.end(); ++it)
                if (it->second.at <= now_ && (next == calls_.end() || it->second.at < next->second.at))
                    next = it;
            if (next == calls_.end()) return;
            EventLoopQueue* queue = next->second.queue;
            calls_.erase(next);
            queue->Wake();
        }
    }

    std::size_t Pending() const { return calls_.size(); }

private:
    struct Call {
        Clock::time_point at;
        EventLoopQueue* queue;
    };
    Clock::time_point now_{};
    std::map<long, Call> calls_;
    long nextId_ = 1;
};

/// What a task did, and whether it ran inside another one.
struct Record {
    std::vector<std::string> worker;  // as the tasks ran
    std::vector<std::string> main;    // as the hand-off delivered their reports
    int depth = 0;
    int deepest = 0;
};

/// A task as the network's are: it does its work, then hands a report to the main thread.
std::function<void()> Task(Record& r, Keld::Adverts::ThreadSyncCallbacks& handOff, std::string name,
                           std::function<void()> inside = {}) {
    return [&r, &handOff, name = std::move(name), inside = std::move(inside)] {
        r.deepest = std::max(r.deepest, ++r.depth);
        r.worker.push_back(name);
        if (inside) inside();
        handOff.PostNextFrame([&r, name] { r.main.push_back(name); });
        --r.depth;
    };
}

using Names = std::vector<std::string>;

}  // namespace

TEST(EventLoopQueueTest, TasksRunOnLaterTurnsAsTheyFallDueAndReportInThatOrderAtTheNextFrame) {
    SteppedLoop loop;
    EventLoopQueue queue(loop.Loop());
    auto handOff = std::make_shared<Keld::Adverts::ThreadSyncCallbacks>();
    Record r;
    // Posted latest-due first: each earlier one must bring the loop's call forward.
    queue.Post(Task(r, *handOff, "ready"), 0.3);
    queue.Post(Task(r, *handOff, "loaded banner"), 0.1);
    queue.Post(Task(r, *handOff, "loaded interstitial"), 0.1);
    queue.Post(Task(r, *handOff, "started"), 0.0);
    EXPECT_TRUE(r.worker.empty()) << "a task ran inside Post";

    struct Step {
        double seconds;
        Names worker;  // run by this turn of the loop
    };
    const Step steps[] = {
        {0.0, {"started"}},
        {0.05, {}},
        {0.05, {"loaded banner", "loaded interstitial"}},
        {0.3, {"ready"}},
    };
    Names ran, delivered;
    for (const Step& s : steps) {
        loop.Turn(s.seconds);
        ran.insert(ran.end(), s.worker.begin(), s.worker.end());
        EXPECT_EQ(r.worker, ran) << "after a turn of " << s.seconds << " s";
        EXPECT_EQ(r.main, delivered) << "a report reached the main thread before its frame";
        handOff->Drain();  // the next frame
        delivered = ran;
        EXPECT_EQ(r.main, delivered);
    }
    EXPECT_EQ(loop.Pending(), 0u);
    EXPECT_EQ(r.deepest, 1);
}

TEST(EventLoopQueueTest, NothingRunsInsideATaskOrInsideTheMainThreadsHandOff) {
    SteppedLoop loop;
    EventLoopQueue queue(loop.Loop());
    auto handOff = std::make_shared<Keld::Adverts::ThreadSyncCallbacks>();
    Record r;
    // A task that posts a follow-up due at once and asks the queue to run what is due (as a call that
    // waits on the worker does from elsewhere): the follow-up still waits for the task to return.
    queue.Post(Task(r, *handOff, "load",
                    [&] {
                        queue.Post(Task(r, *handOff, "loaded"), 0.0);
                        queue.RunDue();
                        EXPECT_EQ(r.worker, (Names{"load"})) << "the follow-up ran inside the task";
                        EXPECT_TRUE(queue.Running());
                    }),
               0.0);
    loop.Turn(0.0);
    EXPECT_EQ(r.worker, (Names{"load", "loaded"}));
    EXPECT_FALSE(queue.Running());

    // The game's answer to a report, on the main thread, posts to the network: that waits for the loop.
    handOff->PostNextFrame([&] { queue.Post(Task(r, *handOff, "shown"), 0.0); });
    handOff->Drain();
    EXPECT_EQ(r.worker, (Names{"load", "loaded"})) << "a task ran inside the hand-off";
    loop.Turn(0.0);
    EXPECT_EQ(r.worker, (Names{"load", "loaded", "shown"}));
    handOff->Drain();
    EXPECT_EQ(r.main, (Names{"load", "loaded", "shown"}));
    EXPECT_EQ(r.deepest, 1);
}

TEST(EventLoopQueueTest, AQueueThatGoesTakesBackItsPendingCallAndDropsItsTasks) {
    SteppedLoop loop;
    auto handOff = std::make_shared<Keld::Adverts::ThreadSyncCallbacks>();
    Record r;
    {
        EventLoopQueue queue(loop.Loop());
        queue.Post(Task(r, *handOff, "late"), 1.0);
        EXPECT_EQ(loop.Pending(), 1u);
    }
    EXPECT_EQ(loop.Pending(), 0u) << "the loop would call a queue that is gone";
    loop.Turn(2.0);

    EventLoopQueue queue(loop.Loop());
    queue.Post(Task(r, *handOff, "dropped"), 0.5);
    queue.Clear();
    loop.Turn(1.0);
    queue.Post(Task(r, *handOff, "kept"), 0.0);
    loop.Turn(0.0);
    EXPECT_EQ(r.worker, (Names{"kept"}));
}
