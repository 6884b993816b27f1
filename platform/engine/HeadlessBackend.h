#pragma once

#include <deque>
#include <string>

#include "platform/engine/Backend.h"

namespace Engine {

struct HeadlessSettings {
    /// Real seconds each frame takes (unit: s).
    float frameTime = 1.0f / 60.0f;
    /// Size of the pretend screen, for input and UI layout (unit: px).
    Vector2 screenSize{540, 960};
    /// Density of the pretend display (unit: screen units per millimetre).
    float unitsPerMillimetre = InputState::NominalPixelsPerInch / InputState::MillimetresPerInch;
    /// What `Input::PrimaryInputIsTouch` answers: a pretend phone or a pretend desktop.
    bool primaryInputIsTouch = false;
};

/// No window and no drawing: every frame lasts `frameTime` real seconds, whatever the wall clock says,
/// and input is what the caller scripts. Bounds, physics and UI layout work as in a window.
class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(HeadlessSettings settings = {});

    /// The primary pointer goes down at `position` (pixels, origin bottom left) in the next frame.
    void PressPointer(Vector2 position);
    /// The primary pointer goes up in the next frame.
    void ReleasePointer();
    /// Down in the next frame and up in the one after: a tap.
    void Tap(Vector2 position);
    void MovePointer(Vector2 position);
    /// A tap key (as Space in a window) goes down in the next frame.
    void PressTapKey() { tapKey_ = true; }
    /// The pause key (as Esc in a window) goes down in the next frame.
    void PressPauseKey() { pauseKey_ = true; }
    /// Reports the application going to the background (`true`) or returning in the next frame.
    void SimulatePause(bool paused);
    /// Reports the window closing in the next frame.
    void SimulateQuit();
    void SetFrameTime(float seconds) { settings_.frameTime = seconds; }
    void SetScreenSize(Vector2 size) { settings_.screenSize = size; }
    void SetUnitsPerMillimetre(float density) { settings_.unitsPerMillimetre = density; }
    void SetPrimaryInputIsTouch(bool touch) { settings_.primaryInputIsTouch = touch; }

    float NextFrameDelta() override;
    void PollInput(InputState& input, BackendEvents& events) override;
    void Present(Runtime&) override {}
    /// Counts the sound and remembers its name; nothing is heard.
    void PlayAudio(const std::shared_ptr<const AudioClip>& clip, float volume, float pitch) override;
    /// Sounds started since creation.
    int PlayedSoundCount() const { return playedSounds_; }
    /// Name and pitch of the latest sound started (empty and 0 before the first).
    const std::string& LastSoundName() const { return lastSoundName_; }
    float LastSoundPitch() const { return lastSoundPitch_; }
    double RealTimeNow() const override { return elapsed_; }

private:
    enum class PointerEvent { Down, Up };
    struct Scripted {
        PointerEvent event;
        Vector2 position;
    };

    HeadlessSettings settings_;
    double elapsed_ = 0.0;
    bool held_ = false;
    Vector2 pointer_;
    std::deque<Scripted> pending_;
    BackendEvents events_;
    bool tapKey_ = false;
    bool pauseKey_ = false;
    int playedSounds_ = 0;
    std::string lastSoundName_;
    float lastSoundPitch_ = 0.0f;
};

}  // namespace Engine
