/*
 * Plays clips through a fixed set of voices, where a null clip marks a voice as free. Play fills a
 * voice; successive Mix calls advance its position and free it once the clip runs out.
 */
#include "platform/sdl/AudioMixer.h"

#include <algorithm>

namespace Engine {

void AudioMixer::Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch) {
    // Written as a negated comparison so that a NaN pitch is refused too.
    if (!clip || clip->samples.empty() || !(pitch > 0.0f)) return;
    Voice* target = nullptr;
    double leastLeft = 0;
    for (Voice& v : voices_) {
        if (!v.clip) {
            target = &v;
            break;
        }
        // Time left in output samples, not clip samples: 1000 left at step 2 (500) ends before 600
        // left at step 1.
        const double left = (static_cast<double>(v.clip->samples.size()) - v.position) / v.step;
        if (!target || left < leastLeft) {
            target = &v;
            leastLeft = left;
        }
    }
    target->clip = std::move(clip);
    target->position = 0;
    target->step = pitch;
    target->volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::Mix(float* out, int count) {
    std::fill(out, out + count, 0.0f);
    for (Voice& v : voices_) {
        if (!v.clip) continue;
        const std::vector<float>& s = v.clip->samples;
        // Play refuses empty clips, so this subtraction cannot wrap below zero.
        const double last = static_cast<double>(s.size() - 1);
        for (int i = 0; i < count; ++i) {
            if (v.position > last) break;
            // Linear interpolation between neighbouring samples keeps pitched sounds free of clicks.
            const auto at = static_cast<std::size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(at));
            const float next = at + 1 < s.size() ? s[at + 1] : 0.0f;
            out[i] += (s[at] + (next - s[at]) * frac) * v.volume;
            // The fractional position carries over to the next call, so buffers join without a
            // jump.
            v.position += v.step;
        }
        if (v.position > last) v.clip.reset();
    }
    // Clamped only after summing, since several voices together can exceed the range.
    for (int i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

int AudioMixer::ActiveVoices() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.clip != nullptr; }));
}

}  // namespace Engine
