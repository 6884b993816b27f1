#pragma once

#include <array>
#include <cstdint>

namespace Engine {

/// The one shared random number generator (xorshift128). Seeded from the clock at start-up unless the
/// program is given a seed; `InitState` reseeds it, making what follows reproducible.
class Random {
public:
    static void InitState(std::uint32_t seed);
    /// The shared generator's whole state, and setting it back (see `RandomGenerator::State`): a replay
    /// continues the stream a recorded game drew from.
    static std::array<std::uint32_t, 4> GetState();
    static void SetState(const std::array<std::uint32_t, 4>& state);
    /// An integer in [minInclusive, maxExclusive); `minInclusive` when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// A float in [0, 1].
    static float Value();
};

}  // namespace Engine
