/*
 * Plays scripted input back to the engine one frame at a time. The caller's requests are stored,
 * and PollInput hands them over: pointer edges wait in a queue and leave it one per poll, while
 * keys and application events are flags reported once and then cleared.
 */
#include "platform/engine/HeadlessBackend.h"

#include <utility>

#include "platform/engine/AudioClip.h"

namespace Engine {

HeadlessBackend::HeadlessBackend(HeadlessSettings settings) : settings_(settings) {}

void HeadlessBackend::PressPointer(Vector2 position) {
    pending_.push_back({PointerEvent::Down, position});
}
void HeadlessBackend::ReleasePointer() {
    pending_.push_back({PointerEvent::Up, pointer_});
}
void HeadlessBackend::Tap(Vector2 position) {
    PressPointer(position);
    pending_.push_back({PointerEvent::Up, position});
}
void HeadlessBackend::MovePointer(Vector2 position) {
    pointer_ = position;
}
void HeadlessBackend::SimulatePause(bool paused) {
    events_.pauseChanged = true;
    events_.paused = paused;
}
void HeadlessBackend::PlayAudio(const std::shared_ptr<const AudioClip>& clip, float, float pitch) {
    ++playedSounds_;
    lastSoundName_ = clip->name;
    lastSoundPitch_ = pitch;
}
void HeadlessBackend::SimulateQuit() {
    events_.quitRequested = true;
}

float HeadlessBackend::NextFrameDelta() {
    elapsed_ += settings_.frameTime;
    return settings_.frameTime;
}

void HeadlessBackend::PollInput(InputState& input, BackendEvents& events) {
    input.ClearEdges();
    input.screenSize = settings_.screenSize;
    input.unitsPerMillimetre = settings_.unitsPerMillimetre;
    input.primaryInputIsTouch = settings_.primaryInputIsTouch;
    // One scripted edge per frame, so a tap is a down frame followed by an up frame.
    if (!pending_.empty()) {
        // Two taps queued together take four polls: down, up, down, up.
        const Scripted s = pending_.front();
        pending_.pop_front();
        pointer_ = s.position;
        // A down while already held, or an up while not held, still uses its frame and moves the
        // pointer, but reports no edge.
        if (s.event == PointerEvent::Down && !held_) {
            input.down[0] = true;
            held_ = true;
        } else if (s.event == PointerEvent::Up && held_) {
            input.up[0] = true;
            held_ = false;
        }
    }
    input.tapKeyDown = std::exchange(tapKey_, false);
    input.pauseKeyDown = std::exchange(pauseKey_, false);
    input.held[0] = held_;
    input.pointer = pointer_;
    events = events_;
    // Reset so that a pause or quit shows in one poll only. Two SimulatePause calls before a poll
    // leave just the later state.
    events_ = {};
}

}  // namespace Engine
