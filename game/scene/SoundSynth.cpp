#include "game/scene/SoundSynth.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>

namespace {

constexpr float Rate = static_cast<float>(Engine::AudioClip::SampleRate);
constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;

/// Fades the first and last few milliseconds so no clip starts or stops with a click.
void SoftenEdges(std::vector<float>& s) {
    const std::size_t attack = static_cast<std::size_t>(0.003f * Rate);
    const std::size_t release = static_cast<std::size_t>(0.008f * Rate);
    for (std::size_t i = 0; i < s.size() && i < attack; ++i) s[i] *= static_cast<float>(i) / attack;
    for (std::size_t i = 0; i < s.size() && i < release; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / release;
}

/// A tone whose frequency glides from `from` to `to` (Hz) over `seconds`, with an exponential decay
/// (`decay` per second) and `harmonic` of its octave mixed in.
std::vector<float> Glide(float seconds, float from, float to, float decay, float harmonic, float volume) {
    const auto count = static_cast<std::size_t>(seconds * Rate);
    std::vector<float> s(count);
    // The glide and the decay are geometric, so each sample is the last one's times a constant: no
    // power or exponential per sample (the music loop alone is some 300 000 samples, made at start-up).
    const double glide =
        count > 0 ? std::pow(static_cast<double>(to) / from, 1.0 / static_cast<double>(count)) : 1.0;
    const double fade = std::exp(-static_cast<double>(decay) / Rate);
    double f = from, envelope = volume / (1.0 + harmonic), phase = 0;
    if (from == to) {
        // A steady tone (every note of the music) turns a unit vector by the same angle each sample:
        // a multiply-add instead of two sines, and its octave is the double angle, 2 sin cos.
        const double step = TwoPi * f / Rate;
        const double stepCos = std::cos(step), stepSin = std::sin(step);
        double c = stepCos, sine = stepSin;
        for (std::size_t i = 0; i < count; ++i) {
            s[i] = static_cast<float>(envelope * (sine + harmonic * 2.0 * sine * c));
            const double nextCos = c * stepCos - sine * stepSin;
            sine = sine * stepCos + c * stepSin;
            c = nextCos;
            envelope *= fade;
        }
        return s;
    }
    for (std::size_t i = 0; i < count; ++i) {
        phase += TwoPi * f / Rate;
        const double tone = std::sin(phase) + harmonic * std::sin(2.0 * phase);
        s[i] = static_cast<float>(envelope * tone);
        f *= glide;
        envelope *= fade;
    }
    return s;
}

/// Adds a burst of noise that fades out over its first `seconds`, for the soft impact of a plop or a
/// knock. A fixed generator of its own (`seed`), so every launch makes the same clip.
void AddNoiseBurst(std::vector<float>& s, std::uint32_t seed, float seconds, float level) {
    const auto burst = static_cast<std::size_t>(seconds * Rate);
    for (std::size_t i = 0; i < burst && i < s.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        const float noise = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        s[i] += level * noise * (1.0f - static_cast<float>(i) / burst);
    }
}

/// Bell-like notes (Hz), one every `step` seconds, each ringing on under the next, in a clip of
/// `seconds`.
std::vector<float> Chime(float seconds, std::initializer_list<float> notes, float step, float ring,
                         float decay, float harmonic, float volume) {
    const auto count = static_cast<std::size_t>(seconds * Rate);
    std::vector<float> s(count, 0.0f);
    int n = 0;
    for (const float pitch : notes) {
        const std::vector<float> note = Glide(ring, pitch, pitch, decay, harmonic, volume);
        const auto offset = static_cast<std::size_t>(n++ * step * Rate);
        for (std::size_t i = 0; i < note.size() && offset + i < count; ++i) s[offset + i] += note[i];
    }
    return s;
}

std::shared_ptr<const Engine::AudioClip> Make(const char* name, std::vector<float> samples) {
    SoftenEdges(samples);
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->name = name;
    clip->samples = std::move(samples);
    return clip;
}

}  // namespace

std::shared_ptr<const Engine::AudioClip> SoundSynth::Drop() {
    return Make("drop", Glide(0.12f, 950.0f, 480.0f, 18.0f, 0.2f, 0.35f));
}

std::shared_ptr<const Engine::AudioClip> SoundSynth::Landing() {
    std::vector<float> s = Glide(0.2f, 300.0f, 170.0f, 22.0f, 0.45f, 0.6f);
    // A little noise in the first milliseconds gives the plop its soft impact.
    AddNoiseBurst(s, 0x9E3779B9u, 0.015f, 0.25f);
    return Make("landing", std::move(s));
}

std::shared_ptr<const Engine::AudioClip> SoundSynth::Fall() {
    return Make("fall", Glide(0.8f, 520.0f, 90.0f, 2.2f, 0.6f, 0.45f));
}

std::shared_ptr<const Engine::AudioClip> SoundSynth::NewBest() {
    // C6, E6, G6, C7: each note rings on under the next.
    const float step = 0.09f;
    std::vector<float> s =
        Chime(step * 3 + 0.35f, {1046.5f, 1318.5f, 1568.0f, 2093.0f}, step, 0.35f, 9.0f, 0.3f, 0.22f);
    return Make("new best", std::move(s));
}

std::shared_ptr<const Engine::AudioClip> SoundSynth::Perfect() {
    // G6 then D7, quick and bell-like, over the landing's plop.
    std::vector<float> s = Chime(0.4f, {1568.0f, 2349.3f}, 0.06f, 0.32f, 12.0f, 0.15f, 0.3f);
    return Make("perfect", std::move(s));
}

std::shared_ptr<const Engine::AudioClip> SoundSynth::Impact() {
    std::vector<float> s = Glide(0.16f, 150.0f, 70.0f, 30.0f, 0.3f, 0.7f);
    AddNoiseBurst(s, 0x7F4A7C15u, 0.03f, 0.35f);
    return Make("impact", std::move(s));
}

std::shared_ptr<const Engine::AudioClip> SoundSynth::Music() {
    // Two bars at 120 beats a minute: a pentatonic line in eighths over a bass note on each beat. Every
    // note fades out within its own slot, so the loop's end meets its start in silence. Made an octave
    // up at twice the speed and played at half pitch (MusicPitch): half the samples to make and keep.
    constexpr float eighth = 0.25f * MusicPitch;
    constexpr int slots = 16;
    const float line[slots] = {523.3f, 659.3f, 784.0f, 659.3f, 880.0f, 784.0f, 659.3f, 587.3f,
                               523.3f, 587.3f, 659.3f, 784.0f, 659.3f, 587.3f, 523.3f, 0.0f};
    const float bass[slots / 2] = {130.8f, 130.8f, 174.6f, 174.6f, 196.0f, 196.0f, 130.8f, 130.8f};
    const auto count = static_cast<std::size_t>(slots * eighth * Rate);
    std::vector<float> s(count, 0.0f);
    auto add = [&](int slot, float frequency, float length, float decay, float volume) {
        if (frequency <= 0) return;
        const float f = frequency / MusicPitch;
        std::vector<float> note = Glide(length, f, f, decay / MusicPitch, 0.25f, volume);
        SoftenEdges(note);
        const auto offset = static_cast<std::size_t>(static_cast<float>(slot) * eighth * Rate);
        for (std::size_t i = 0; i < note.size() && offset + i < count; ++i) s[offset + i] += note[i];
    };
    for (int k = 0; k < slots; ++k) add(k, line[k], eighth * 0.95f, 7.0f, 0.28f);
    for (int k = 0; k < slots / 2; ++k) add(2 * k, bass[k], 2 * eighth * 0.95f, 3.0f, 0.3f);
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->name = "music";
    clip->samples = std::move(s);
    return clip;
}
