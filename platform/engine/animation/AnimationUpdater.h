#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/RuntimeModule.h"

namespace Engine {

class Animation;

/// The engine module that advances animations: it keeps only the ones that play on an active, enabled
/// component, so stopped animations cost nothing per frame. Animations join and leave by themselves;
/// those that play advance once a frame, after every `Update` and the routine step, in the order they
/// started playing.
class AnimationUpdater final : public RuntimeModule {
public:
    /// The running engine's updater, created on first use; null when no engine runs.
    static AnimationUpdater* Find();

    void AfterUpdate() override;

    /// Animations advanced each frame now.
    std::size_t PlayingCount() const { return count_; }

private:
    friend class Animation;

    void Join(Animation& animation);
    void Leave(Animation& animation);

    // Left slots are cleared rather than erased while a pass runs (an advance can stop other animations),
    // and squeezed out after it.
    std::vector<Animation*> playing_;
    std::size_t count_ = 0;
    bool advancing_ = false;
    bool hasGaps_ = false;
};

}  // namespace Engine
