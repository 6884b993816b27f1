#pragma once

/// Whether the player asked for reduced motion (the command line's `--reduce-motion`, or the browser's
/// reduced-motion preference): then the scene neither shakes the camera nor drifts the sky's colours.
/// Process-wide, set before the game scene loads; main thread.
class MotionPreference {
public:
    static bool Reduced();
    static void SetReduced(bool reduced);
};
