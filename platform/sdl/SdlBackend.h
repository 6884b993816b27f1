#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine/Backend.h"
#include "platform/sdl/FrameImage.h"
#include "platform/sdl/SdlSettings.h"

namespace Engine {

/// The window backend: an SDL2 window with an OpenGL ES 3.0 context (or SDL's offscreen driver when
/// SDL_VIDEODRIVER=offscreen, for screenshots without a display), the real clock, mouse and touch
/// input, the system clipboard and sound.
///
/// Window events: closing the window requests quit; losing focus or minimising reports the pause notice
/// (true), regaining focus or restoring reports false; F11 toggles desktop fullscreen.
/// Input: the left mouse button or the first finger down is button 0; right is 1, middle 2. Space,
/// Return and Up are tap keys, Esc is the pause key; a game controller (opened when it is plugged in,
/// at any time; one present at start is opened after the first frame) gives its A button as a tap key
/// and Start as the pause key. The screen
/// size and pointer positions are in screen units, origin bottom left: drawable pixels (high-DPI aware)
/// scaled so the screen is `SdlSettings::referenceHeight` units tall.
/// One instance at a time; main thread only.
class SdlBackend final : public Backend {
public:
    /// The window asked for is larger, in drawable pixels, than the GL driver can draw into.
    class WindowTooLarge : public std::length_error {
    public:
        using std::length_error::length_error;
    };

    /// Opens the window; throws std::runtime_error("cannot open the window: <reason>") when SDL or GL
    /// cannot start, and `WindowTooLarge` when the window is larger than the driver's largest drawing
    /// surface. No audio device (or `mute`) is not an error: sounds are dropped.
    explicit SdlBackend(SdlSettings settings = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    /// Empty when a window can be shown; otherwise why not (no display server to connect to). An
    /// explicit SDL_VIDEODRIVER is trusted.
    static std::string NoDisplayReason();

    float NextFrameDelta() override;
    void PollInput(InputState& input, BackendEvents& events) override;
    /// Draws the scenes and the UI, captures the frame when asked, swaps, and feeds the audio device.
    void Present(Runtime& runtime) override;
    double RealTimeNow() const override;
    void SetClipboardText(const std::string& text) override;
    std::string GetClipboardText() const override;
    void PlayAudio(const std::shared_ptr<const AudioClip>& clip, float volume, float pitch) override;

    /// Writes the `frame`-th drawn frame (1 is the first) to `file` as PNG; see `ScreenshotWritten`.
    void ScheduleScreenshot(std::filesystem::path file, long frame);
    /// True once the scheduled screenshot has been written.
    bool ScreenshotWritten() const;
    /// Keeps a copy of every drawn frame in `CapturedFrame` (costs a read-back per frame).
    void SetCaptureFrames(bool capture);
    /// The latest captured frame; empty before the first. Valid until the next `Present`.
    const FrameImage& CapturedFrame() const;

    /// Size of the drawable surface (unit: px).
    Vector2 DrawableSize() const;
    bool IsFullscreen() const;
    void SetFullscreen(bool fullscreen);
    /// Whether an audio device is open. It opens at the first press, and on the desktop at the first
    /// sound if that comes first; never with the window, nor when muted.
    bool HasAudio() const;
    /// Whether frames are paced by the clock because the swap does not wait for the display.
    bool IsPacingFrames() const;
    /// Samples per pixel of the window's surface (0: no multisampling).
    int Multisamples() const;
    /// Game controllers connected and open.
    int ControllerCount() const;
    /// Frames drawn so far.
    long FramesDrawn() const;
    /// Other code drew into the window since the last frame: the next one is drawn whole.
    void ForgetDrawnFrame();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
