/*
 * Pins down how a callback list raises its subscribers: in the order they were added, and over the
 * set that stood when the raise began, so a handler may add or remove subscribers from inside its
 * call. Invoke lets an exception out and ends the raise there, while InvokeGuarded passes it to a
 * reporter and goes on. The last test checks order and argument passing for InspectorEvent as
 * well.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/CallbackList.h"
#include "platform/engine/InspectorEvent.h"

namespace {

using Engine::CallbackList;

TEST(CallbackListTest, RaisesSubscribersInOrderAndEmptyRaiseDoesNothing) {
    CallbackList<int> list;
    list.Invoke(1);  // nobody there
    std::vector<std::string> seen;
    list.Add([&](int v) { seen.push_back(std::string("a").append(std::to_string(v))); });
    list.Add([&](int v) { seen.push_back(std::string("b").append(std::to_string(v))); });
    list.Invoke(7);
    EXPECT_EQ(seen, (std::vector<std::string>{"a7", "b7"}));
}

TEST(CallbackListTest, ChangesDuringARaiseAffectOnlyLaterRaises) {
    CallbackList<> list;
    std::vector<std::string> seen;
    // Declared ahead of its subscriber so that the first handler can refer to it. It receives its
    // real id before the first Invoke, which is when the handler reads it.
    Engine::SubscriptionId second = 0;
    list.Add([&] {
        seen.push_back("first");
        list.Add([&] { seen.push_back("added"); });
        // The removed subscriber still runs once more in the current raise, so whatever it
        // captured must stay alive until that raise ends.
        list.Remove(second);
    });
    second = list.Add([&] { seen.push_back("second"); });
    list.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
    seen.clear();
    list.Invoke();
    // "second" is gone, "added" joined (and the first subscriber added another one again).
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "added"}));
}

TEST(CallbackListTest, SubscriberCanRemoveItselfFromInsideItsCall) {
    CallbackList<> list;
    int calls = 0;
    Engine::SubscriptionId self = 0;
    // The handler captures the id by reference because Add returns it only after the handler has
    // been made. The second Invoke then finds the list empty and the count stays at 1.
    self = list.Add([&] {
        ++calls;
        list.Remove(self);
    });
    list.Invoke();
    list.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(list.HasSubscribers());
}

TEST(CallbackListTest, ExceptionFromASubscriberReachesTheRaiserAndStopsTheRaise) {
    CallbackList<> list;
    bool laterRan = false;
    list.Add([] { throw std::runtime_error("boom"); });
    list.Add([&] { laterRan = true; });
    // The exception passes through Invoke unchanged, and subscribers after the one that threw are
    // skipped in this raise.
    EXPECT_THROW(list.Invoke(), std::runtime_error);
    EXPECT_FALSE(laterRan);
}

TEST(CallbackListTest, GuardedRaiseReportsEachFailureAndCarriesOn) {
    CallbackList<> list;
    bool laterRan = false;
    list.Add([] { throw std::runtime_error("boom"); });
    list.Add([&] { laterRan = true; });
    std::vector<std::string> errors;
    // The reporter gets the exception itself; Invoke's caller would have had to catch it and lose
    // the later subscribers.
    list.InvokeGuarded([&](const std::exception& e) { errors.push_back(e.what()); });
    EXPECT_TRUE(laterRan);
    EXPECT_EQ(errors, std::vector<std::string>{"boom"});
}

TEST(CallbackListTest, CopiesStartWithoutSubscribersAndRemovingUnknownIdsIsHarmless) {
    CallbackList<> list;
    int calls = 0;
    const auto id = list.Add([&] { ++calls; });
    // Subscriptions stay with the original, so copying an object that holds a list does not make
    // its listeners hear two sources.
    CallbackList<> copy = list;
    copy.Invoke();
    EXPECT_EQ(calls, 0);
    // Remove tells whether the id was subscribed, so an unknown id and a second removal both give
    // false and change nothing.
    EXPECT_FALSE(list.Remove(id + 100));
    EXPECT_TRUE(list.Remove(id));
    EXPECT_FALSE(list.Remove(id));
    list.Invoke();
    EXPECT_EQ(calls, 0);
}

TEST(InspectorEventTest, FreeListenersRunInOrderWithTheArgument) {
    Engine::InspectorEvent<float> event;
    std::vector<float> seen;
    event.AddListener([&](float v) { seen.push_back(v); });
    // Each listener gets the value passed to Invoke, not the result of the one before: 1.5 and
    // then 1.5 * 2.
    event.AddListener([&](float v) { seen.push_back(v * 2); });
    event.Invoke(1.5f);
    EXPECT_EQ(seen, (std::vector<float>{1.5f, 3.0f}));
}

}  // namespace
