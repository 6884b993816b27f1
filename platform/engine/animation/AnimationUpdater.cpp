/*
 * Advances the listed animations once per frame and keeps the list compact. Each animation stores
 * its own index in playing_, so Leave finds it without a search; whatever moves an entry must
 * update that index.
 */
#include "platform/engine/animation/AnimationUpdater.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "platform/engine/animation/Animation.h"

namespace Engine {

AnimationUpdater* AnimationUpdater::Find() {
    return Runtime::Exists() ? &Runtime::Current().GetModule<AnimationUpdater>() : nullptr;
}

void AnimationUpdater::Join(Animation& animation) {
    animation.updaterSlot_ = playing_.size();
    playing_.push_back(&animation);
    ++count_;
}

void AnimationUpdater::Leave(Animation& animation) {
    // The animation must be listed, since its slot is used as an index unchecked.
    const std::size_t slot = animation.updaterSlot_;
    animation.updaterSlot_ = Animation::NotListed;
    --count_;
    // During a pass even the last slot is only cleared, so that the indices the loop still has to
    // visit stay in range.
    if (advancing_ || slot + 1 != playing_.size()) {
        playing_[slot] = nullptr;
        hasGaps_ = true;
    } else {
        playing_.pop_back();
    }
}

void AnimationUpdater::AfterUpdate() {
    const float dt = Time::DeltaTime();
    advancing_ = true;
    // Animations that start playing during the pass are appended and wait for the next frame.
    const std::size_t end = playing_.size();
    // Walked by index because a Join during the pass may reallocate playing_.
    for (std::size_t i = 0; i < end; ++i) {
        Animation* a = playing_[i];
        if (!a) continue;
        // A failing property setter spoils its own animation's frame, not the others'.
        try {
            a->Advance(dt);
        } catch (const std::exception& e) {
            Log::Error(e.what());
        } catch (...) {
            Log::Error("unknown exception");
        }
    }
    advancing_ = false;
    if (!hasGaps_) return;
    std::erase(playing_, nullptr);
    // Erasing shifts later entries: in [A, null, C], C moves from slot 2 to 1, and its next Leave
    // must clear that one.
    for (std::size_t i = 0; i < playing_.size(); ++i) playing_[i]->updaterSlot_ = i;
    hasGaps_ = false;
}

}  // namespace Engine
