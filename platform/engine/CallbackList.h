#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

/// Identifies one subscription to a CallbackList, for removing it later. 0 is never issued.
using SubscriptionId = std::uint64_t;

/// A multicast callback field (the system's `...Action` lists).
///
/// - Subscribers run synchronously, in subscription order, on the thread that raises the list.
/// - A raise walks the subscribers as they were when it began: a subscriber added or removed during a
///   raise (also one removing itself) changes only later raises. Raising allocates nothing.
/// - Raising an empty list does nothing. An exception thrown by a subscriber leaves the raise at once
///   and reaches the raiser; nothing here catches it.
/// - Copying an object that holds a list does not copy its subscriptions: a copy starts empty, as a
///   freshly created component does.
///
/// Main thread only, like the rest of the engine, unless a caller documents otherwise.
template <class... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;

    CallbackList() = default;
    CallbackList(const CallbackList&) {}
    CallbackList& operator=(const CallbackList&) {
        subscribers_.reset();
        return *this;
    }

    /// Adds `callback` at the end of the list; returns the id that removes it.
    SubscriptionId Add(Callback callback) {
        auto next = std::make_shared<std::vector<Entry>>();
        if (subscribers_) *next = *subscribers_;
        const SubscriptionId id = ++lastId_;
        next->push_back(Entry{id, std::make_shared<const Callback>(std::move(callback))});
        subscribers_ = std::move(next);
        return id;
    }

    /// Removes the subscription; unknown or already removed ids are ignored. Returns whether one went.
    bool Remove(SubscriptionId id) {
        if (!subscribers_) return false;
        auto next = std::make_shared<std::vector<Entry>>();
        next->reserve(subscribers_->size());
        bool removed = false;
        for (const Entry& e : *subscribers_) {
            if (e.id == id) {
                removed = true;
            } else {
                next->push_back(e);
            }
        }
        if (removed) subscribers_ = next->empty() ? nullptr : std::move(next);
        return removed;
    }

    void Clear() { subscribers_.reset(); }

    bool HasSubscribers() const { return subscribers_ != nullptr && !subscribers_->empty(); }
    std::size_t Count() const { return subscribers_ ? subscribers_->size() : 0; }

    /// Raises the list with `args`.
    void Invoke(Args... args) const {
        const std::shared_ptr<const std::vector<Entry>> snapshot = subscribers_;
        if (!snapshot) return;
        for (const Entry& e : *snapshot) (*e.callback)(args...);
    }

    /// Raises the list calling `onError(exception)` for each subscriber that throws and carrying on with
    /// the next one. The engine raises its own notifications this way.
    template <class OnError>
    void InvokeGuarded(OnError&& onError, Args... args) const {
        const std::shared_ptr<const std::vector<Entry>> snapshot = subscribers_;
        if (!snapshot) return;
        for (const Entry& e : *snapshot) {
            try {
                (*e.callback)(args...);
            } catch (const std::exception& ex) {
                onError(ex);
            }
        }
    }

private:
    struct Entry {
        SubscriptionId id;
        std::shared_ptr<const Callback> callback;
    };

    std::shared_ptr<const std::vector<Entry>> subscribers_;
    SubscriptionId lastId_ = 0;
};

}  // namespace Engine
