#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/animation/AnimationState.h"

namespace Engine {

/// Plays keyframed clips on its object (and the objects below it), one state per clip; the first clip
/// is the default one that `Play()` plays.
///
/// Each frame, after every `Update` and the routine step (see AnimationUpdater), every playing state of an
/// active, enabled animation advances by `Time::DeltaTime()` times its speed (so a time scale of 0 holds
/// it) and the object takes the pose of every playing state, in clip order. Only playing animations are
/// visited: a stopped one costs nothing per frame. A
/// `WrapMode::Once` state that runs past either end takes the end pose, stops and rewinds to where its
/// direction begins (time 0 running forwards, its length running backwards). `Sample()` poses the object
/// at once from the playing states' current times.
///
/// `Stop` holds a clip where it stands: its time stays, so a clip posed at its end and stopped, then
/// played backwards, runs back from its end (rewinding there would leave a backwards clip over at once).
///
/// Copies made by `Instantiate` share the clips and keep each state's speed and wrap mode; they start
/// stopped at time 0 (and play by themselves when `playAutomatically` is set).
class Animation final : public Behaviour {
public:
    struct Settings {
        /// Plays the default clip when the object first wakes.
        bool playAutomatically = true;
    };

    Animation() = default;
    /// With `clip` (may be null) as the default clip.
    explicit Animation(std::shared_ptr<const AnimationClip> clip);
    Animation(std::shared_ptr<const AnimationClip> clip, const Settings& settings);
    Animation(const Animation& other);
    ~Animation() override;

    /// The default clip; null when there is none.
    const AnimationClip* Clip() const { return states_.empty() ? nullptr : &states_.front()->Clip(); }
    /// Adds a clip (the first becomes the default). A clip with the name of one already there replaces
    /// it. A null clip throws std::invalid_argument.
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    std::size_t ClipCount() const { return states_.size(); }

    /// The state of the clip called `name`, or null.
    AnimationState* GetState(const std::string& name) const;

    /// Plays the default clip from where its state stands; false without one.
    bool Play();
    /// Plays the clip called `name` and stops and rewinds the others; false when there is no such clip.
    bool Play(const std::string& name);
    /// Stops every clip where it stands (each keeps its time); the object keeps its pose.
    void Stop();
    void Stop(const std::string& name);
    /// True while any clip plays.
    bool IsPlaying() const;
    bool IsPlaying(const std::string& name) const;

    /// Poses the object now from every playing state at its current time.
    void Sample();

    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationState;
    friend class AnimationUpdater;

    static constexpr std::size_t NotListed = std::numeric_limits<std::size_t>::max();

    /// Joins or leaves the updater's list to match whether anything plays on a live component.
    void Relist();
    /// One frame of playback (unit of `deltaTime`: scaled s).
    void Advance(float deltaTime);
    AnimationState& Own(std::unique_ptr<AnimationState>& state);

    std::vector<std::unique_ptr<AnimationState>> states_;
    Settings settings_;
    bool live_ = false;  // OnEnable ran and OnDisable has not followed
    std::size_t updaterSlot_ = NotListed;
};

}  // namespace Engine
