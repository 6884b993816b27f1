#pragma once

#include <memory>
#include <vector>

#include "platform/engine/RuntimeModule.h"

namespace Keld::Adverts {

class ThreadSyncCallbacks;

/// The engine module that drains every live `ThreadSyncCallbacks` once a frame, after physics and
/// before `Start` and `Update`, so that timers activated there count down in the same frame's update.
class ThreadSyncPump : public Engine::RuntimeModule {
public:
    /// Main thread.
    void Add(std::weak_ptr<ThreadSyncCallbacks> callbacks);
    void BeforeUpdate() override;

private:
    std::vector<std::weak_ptr<ThreadSyncCallbacks>> callbacks_;
};

}  // namespace Keld::Adverts
