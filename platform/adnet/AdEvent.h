#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/adnet/AdObject.h"

namespace AdNetwork {

/// Identifies one handler of an AdEvent. 0 is never issued.
using HandlerId = std::uint64_t;

/// An event of the library's advert objects. Handlers may be added and removed from any thread; the
/// library raises the event on its worker thread. A raise runs the handlers as they were when it began
/// (one removed during the raise still runs in it), outside the event's lock, so a handler may add or
/// remove handlers of any event.
template <class Args>
class AdEvent {
public:
    using Handler = std::function<void(const AdObject* sender, const Args& args)>;

    HandlerId Add(Handler handler) {
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<std::vector<Entry>>(handlers_ ? *handlers_ : std::vector<Entry>{});
        const HandlerId id = ++lastId_;
        next->push_back(Entry{id, std::make_shared<const Handler>(std::move(handler))});
        handlers_ = std::move(next);
        return id;
    }

    /// Unknown ids are ignored. Returns whether a handler went.
    bool Remove(HandlerId id) {
        std::lock_guard lock(mutex_);
        if (!handlers_) return false;
        auto next = std::make_shared<std::vector<Entry>>();
        bool removed = false;
        for (const Entry& e : *handlers_) {
            if (e.id == id) {
                removed = true;
            } else {
                next->push_back(e);
            }
        }
        if (removed) handlers_ = std::move(next);
        return removed;
    }

    /// Drops every handler.
    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_.reset();
    }
    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return handlers_ ? handlers_->size() : 0;
    }

    /// Library use: runs every handler with the sender and the arguments.
    void Raise(const AdObject* sender, const Args& args) const {
        std::shared_ptr<const std::vector<Entry>> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = handlers_;
        }
        if (!snapshot) return;
        for (const Entry& e : *snapshot) (*e.handler)(sender, args);
    }

private:
    struct Entry {
        HandlerId id;
        std::shared_ptr<const Handler> handler;
    };
    mutable std::mutex mutex_;
    std::shared_ptr<const std::vector<Entry>> handlers_;
    HandlerId lastId_ = 0;
};

}  // namespace AdNetwork
