/*
 * Plays clips through a list of owned states, whose first entry is the default. Play and stop
 * calls only switch states on or off; `Advance` moves the enabled ones on and poses the object.
 * `Relist` keeps the component in the updater's list only while it is live and something plays.
 */
#include "platform/engine/animation/Animation.h"

#include <stdexcept>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/animation/AnimationUpdater.h"

namespace Engine {

Animation::Animation(std::shared_ptr<const AnimationClip> clip) : Animation(std::move(clip), Settings{}) {}

Animation::Animation(std::shared_ptr<const AnimationClip> clip, const Settings& settings)
    : settings_(settings) {
    if (clip) AddClip(std::move(clip));
}

// The live flag and updater slot keep their defaults, so the copy starts unlisted. Each state's
// owner is cleared before it is rewound and disabled, and set to this component once it is in the
// list.
Animation::Animation(const Animation& other) : Behaviour(other), settings_(other.settings_) {
    for (const auto& s : other.states_) {
        auto copy = std::make_unique<AnimationState>(*s);
        copy->owner_ = nullptr;
        copy->SetTime(0);
        copy->SetEnabled(false);
        states_.push_back(std::move(copy));
        Own(states_.back());
    }
}

// The updater may already be gone, in which case there is no list to leave.
Animation::~Animation() {
    if (updaterSlot_ == NotListed) return;
    if (AnimationUpdater* updater = AnimationUpdater::Find()) updater->Leave(*this);
}

AnimationState& Animation::Own(std::unique_ptr<AnimationState>& state) {
    state->owner_ = this;
    return *state;
}

void Animation::Relist() {
    const bool wanted = live_ && IsPlaying();
    if (wanted == (updaterSlot_ != NotListed)) return;
    AnimationUpdater* updater = AnimationUpdater::Find();
    if (!updater) return;
    if (wanted) {
        updater->Join(*this);
    } else {
        updater->Leave(*this);
    }
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) throw std::invalid_argument("an animation clip must not be null");
    auto state = std::make_unique<AnimationState>(std::move(clip));
    for (auto& s : states_) {
        if (s->Name() == state->Name()) {
            // The new state takes the old one's place, so replacing the first clip keeps it the
            // default. The old state is destroyed, and pointers to it from `GetState` become
            // invalid.
            s = std::move(state);
            Own(s);
            Relist();
            return;
        }
    }
    states_.push_back(std::move(state));
    Own(states_.back());
}

AnimationState* Animation::GetState(const std::string& name) const {
    for (const auto& s : states_) {
        if (s->Name() == name) return s.get();
    }
    return nullptr;
}

bool Animation::Play() {
    return !states_.empty() && Play(states_.front()->Name());
}

bool Animation::Play(const std::string& name) {
    AnimationState* target = GetState(name);
    // An unknown name returns before the loop, so whatever is playing goes on.
    if (!target) return false;
    for (const auto& s : states_) {
        // Only states that were playing are rewound; one stopped earlier keeps its time, and so
        // does the target.
        if (s.get() != target && s->Enabled()) {
            s->SetEnabled(false);
            s->SetTime(0);
        }
    }
    target->SetEnabled(true);
    return true;
}

void Animation::Stop() {
    for (const auto& s : states_) s->SetEnabled(false);
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = GetState(name)) s->SetEnabled(false);
}

bool Animation::IsPlaying() const {
    for (const auto& s : states_) {
        if (s->Enabled()) return true;
    }
    return false;
}

bool Animation::IsPlaying(const std::string& name) const {
    const AnimationState* s = GetState(name);
    return s && s->Enabled();
}

// Where two playing clips drive the same property, the later one in the list wins.
void Animation::Sample() {
    for (const auto& s : states_) {
        if (s->Enabled()) s->Clip().Apply(GetGameObject(), s->SampleTime());
    }
}

void Animation::Awake() {
    if (settings_.playAutomatically) Play();
}

void Animation::OnEnable() {
    // Set before `Relist`, which reads it; a state enabled while the component was not live is
    // picked up here.
    live_ = true;
    Relist();
}

void Animation::OnDisable() {
    live_ = false;
    Relist();
}

void Animation::Advance(float dt) {
    for (const auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.Enabled()) continue;
        s.SetTime(s.Time() + dt * s.Speed());
        const float length = s.Length();
        // Speed 0 counts as forwards. With length 2 and speed 1, time 1.9 plus a step of 0.2 gives
        // 2.1, which is past the end: the pose is taken at exactly 2 and the time returns to 0.
        const bool pastEnd = s.Speed() >= 0 ? s.Time() >= length : s.Time() <= 0;
        if (s.GetWrapMode() == WrapMode::Once && pastEnd) {
            s.Clip().Apply(GetGameObject(), s.Speed() >= 0 ? length : 0.0f);
            s.SetEnabled(false);
            // Back to where its direction begins, so playing it again replays it.
            s.SetTime(s.Speed() >= 0 ? 0.0f : length);
            continue;
        }
        s.Clip().Apply(GetGameObject(), s.SampleTime());
    }
}

}  // namespace Engine
