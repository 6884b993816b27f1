#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/CallbackList.h"

/// Placed on a scene object by a scene author: announces the object's destruction, which comes at the
/// latest when its scene unloads. Main thread only.
class BeforeSceneDestroyBroadcaster : public Engine::Behaviour {
public:
    /// Raised once, when this component's object is destroyed (only if it was ever woken).
    Engine::CallbackList<> BeforeSceneDestroyedEvent;

    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

private:
    void OnDestroy() override;
};
