#pragma once

namespace Engine {

/// The frame clock. All values are seconds in single precision, fixed for the duration of a frame.
class Time {
public:
    /// Scaled seconds of the current frame: `UnscaledDeltaTime` clamped to `MaximumDeltaTime`, times
    /// `TimeScale`; 0 while the game is paused (`Application::SetPaused`).
    static float DeltaTime();
    /// Real seconds since the previous frame.
    static float UnscaledDeltaTime();
    /// Scaled seconds since launch (the game clock).
    static float CurrentTime();
    /// Real seconds since launch, as of the start of this frame.
    static float UnscaledTime();
    /// Real seconds since launch, now (also between frames).
    static float RealtimeSinceStartup();
    /// Frames begun since launch (the first frame is 1).
    static int FrameCount();
    /// Multiplies scaled time; 0 stops physics and every scaled motion. Must be 0 or more. A pause of the
    /// game stops the clock on top of it without changing it.
    static float TimeScale();
    static void SetTimeScale(float scale);
    /// The physics step (unit: scaled seconds).
    static float FixedDeltaTime();
    /// The longest scaled step a single frame may take (unit: seconds).
    static float MaximumDeltaTime();
};

}  // namespace Engine
