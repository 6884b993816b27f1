/*
 * Forwards playable clips to the backend with the volume clamped to 0..1.
 */
#include "platform/engine/Audio.h"

#include <algorithm>

#include "platform/engine/Runtime.h"

namespace Engine {

void Audio::Play(const std::shared_ptr<const AudioClip>& clip, float volume, float pitch) {
    // The negated comparison also rejects a NaN pitch.
    if (!clip || clip->samples.empty() || !(pitch > 0.0f)) return;
    Runtime::Current().GetBackend().PlayAudio(clip, std::clamp(volume, 0.0f, 1.0f), pitch);
}

}  // namespace Engine
