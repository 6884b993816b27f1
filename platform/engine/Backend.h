#pragma once

#include <memory>
#include <string>

#include "platform/engine/InputState.h"

namespace Engine {
struct AudioClip;
}

namespace Engine {

class Runtime;

/// What a backend reports at the start of a frame besides input.
struct BackendEvents {
    bool quitRequested = false;  // window closed
    bool pauseChanged = false;   // the application went to or came back from the background
    bool paused = false;
};

/// The platform under the engine: where time, input and pixels come from. One file per backend
/// (`HeadlessBackend`, and the window backend); game code cannot tell which one runs.
class Backend {
public:
    virtual ~Backend() = default;

    /// Real seconds since the previous frame (the first frame: since `Start`).
    virtual float NextFrameDelta() = 0;
    /// Fills input for this frame and reports window events.
    virtual void PollInput(InputState& input, BackendEvents& events) = 0;
    /// Draws the frame (nothing when headless).
    virtual void Present(Runtime& runtime) = 0;
    /// Real seconds since the backend was created, now.
    virtual double RealTimeNow() const = 0;

    virtual void SetClipboardText(const std::string& text) { clipboard_ = text; }
    virtual std::string GetClipboardText() const { return clipboard_; }
    /// Starts a sound (see `Audio::Play`); backends without sound ignore it.
    virtual void PlayAudio(const std::shared_ptr<const AudioClip>& /*clip*/, float /*volume*/,
                           float /*pitch*/) {}

private:
    std::string clipboard_;
};

}  // namespace Engine
