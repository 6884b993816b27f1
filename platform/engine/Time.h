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
    /// Ticks begun since launch (the first is 1); see `Runtime` for ticks and drawn frames.
    static int FrameCount();
    /// Real seconds of one tick.
    static float TickLength();
    /// Ticks so far in which the game clock advanced (not paused, time scale above 0), this one included:
    /// the clock a replay's taps are stamped with.
    static long long GameTickCount();
    /// Sets the game clock, the physics step's phase and `GameTickCount` to what `gameTicks` ticks of play
    /// at time scale 1 since launch give, bit for bit: a game recorded in one run continues exactly in
    /// another. Call between physics and `Update` (a module's `BeforeUpdate`).
    static void RestoreGameClock(long long gameTicks);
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
