#pragma once

#include <array>
#include <cstdint>

namespace Engine {

/// A stream of random numbers of its own: the xorshift128 generator behind the shared `Random`, for
/// code that must not disturb the shared stream (a bot, a test). Its numbers, and those of its
/// transforms, come from integer and plain floating-point arithmetic only, so a seed gives the same
/// draws with every compiler, standard library and processor (the standard library's distributions
/// differ between libraries).
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint32_t seed = 0) { Seed(seed); }

    /// Restarts the stream; the same seed gives the same numbers.
    void Seed(std::uint32_t seed);
    /// The generator's whole state; `SetState` with it continues the same stream.
    std::array<std::uint32_t, 4> State() const { return {x_, y_, z_, w_}; }
    /// Continues the stream of another generator from its `State`; all zero words (which would give only
    /// zeros) are refused with std::invalid_argument.
    void SetState(const std::array<std::uint32_t, 4>& state);
    /// The next 32 random bits.
    std::uint32_t Next();
    /// A double in [0, 1), in steps of 2^-32.
    double Unit();
    /// Approximately normally distributed with `mean` and standard deviation `deviation`: the sum of
    /// twelve `Unit` draws less 6 (variance 1, within 6 deviations of the mean; no logarithm or cosine,
    /// whose results differ between C libraries).
    double Normal(double mean, double deviation);

private:
    std::uint32_t x_ = 0, y_ = 0, z_ = 0, w_ = 0;
};

}  // namespace Engine
