#pragma once

#include "platform/engine/CallbackList.h"
#include "platform/engine/Scene.h"

namespace Engine {

namespace Detail {
struct PendingLoad;
}

/// The handle of an asynchronous scene load. A load completes at the start of a frame a few frames after
/// the request; `Completed` is raised right after the new scene has woken.
class AsyncOperation {
public:
    bool IsDone() const { return done_; }
    /// 0 when requested, rising while it waits, 1 when done.
    float Progress() const { return progress_; }
    /// The scene this operation loads.
    Scene GetScene() const { return scene_; }

    CallbackList<AsyncOperation&> Completed;

private:
    friend struct Detail::PendingLoad;
    explicit AsyncOperation(Scene scene) : scene_(scene) {}

    Scene scene_;
    float progress_ = 0.0f;
    bool done_ = false;
};

}  // namespace Engine
