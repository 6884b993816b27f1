#pragma once

#include <memory>

#include "platform/engine/AudioClip.h"

namespace Engine {

/// Plays short sounds through the backend. The window backend mixes them into its audio device; with
/// no device, muted, or headless they are dropped (counted headless), so callers never check.
class Audio {
public:
    /// Starts `clip` now, overlapping whatever plays. `pitch` scales speed and frequency (1: as made,
    /// must be > 0); `volume` 0..1. A null clip does nothing. Main thread.
    static void Play(const std::shared_ptr<const AudioClip>& clip, float volume = 1.0f, float pitch = 1.0f);
};

}  // namespace Engine
