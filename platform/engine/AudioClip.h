#pragma once

#include <string>
#include <vector>

namespace Engine {

/// A short mono sound held in memory: samples in -1..1 at `SampleRate`. Clips are made once (loaded or
/// synthesised) and shared; playing one copies nothing.
struct AudioClip {
    /// Samples per second of every clip (unit: Hz).
    static constexpr int SampleRate = 44100;

    std::string name;
    std::vector<float> samples;

    /// Length at normal pitch (unit: s).
    float Length() const { return static_cast<float>(samples.size()) / SampleRate; }
};

}  // namespace Engine
