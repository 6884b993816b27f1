/*
 * Forwards the engine's per-frame hook to the registered queues. It holds them weakly, so
 * registration does not extend their lifetime.
 */
#include "framework/adverts/ThreadSyncPump.h"

#include "framework/adverts/ThreadSyncCallbacks.h"

namespace Keld::Adverts {

void ThreadSyncPump::Add(std::weak_ptr<ThreadSyncCallbacks> callbacks) {
    callbacks_.push_back(std::move(callbacks));
}

void ThreadSyncPump::BeforeUpdate() {
    // Indexing stays valid if a drained callback calls Add and the vector reallocates.
    for (std::size_t i = 0; i < callbacks_.size(); ++i) {
        if (std::shared_ptr<ThreadSyncCallbacks> live = callbacks_[i].lock()) live->Drain();
    }
}

}  // namespace Keld::Adverts
