#pragma once

#include <array>
#include <memory>

#include "platform/engine/AudioClip.h"

namespace Engine {

/// Mixes playing clips into one mono stream at `AudioClip::SampleRate`. Owned and called by the main
/// thread only: the window backend pulls samples from it each frame and queues them on the device, so
/// no state is shared with the audio thread.
class AudioMixer {
public:
    /// Sounds heard at once; a new sound beyond that replaces the one nearest its end.
    static constexpr int VoiceCount = 16;

    /// Starts `clip` (pitch > 0 changes speed and frequency together; volume 0..1).
    void Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch);
    /// Writes the next `count` samples into `out` (overwriting it), limited to -1..1. Allocation-free.
    void Mix(float* out, int count);
    /// Voices still sounding.
    int ActiveVoices() const;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // in samples of the clip
        double step = 1;
        float volume = 1;
    };
    std::array<Voice, VoiceCount> voices_;
};

}  // namespace Engine
