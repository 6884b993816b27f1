#pragma once

/// How much the scene moves on its own: with `Reduced` (the command line's `--reduce-motion`, or the
/// player's reduced-motion setting in a browser) it neither shakes the camera nor drifts the sky's colours.
enum class MotionPreference {
    Full,
    Reduced,
};
