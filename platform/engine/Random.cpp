/*
 * Feeds the integer and float draws from one generator shared by the whole process, created on
 * first use and seeded from the steady clock. A draw takes one step of that stream, so an added or
 * dropped call shifts every later result; an empty integer range takes no step.
 */
#include "platform/engine/Random.h"

#include <chrono>

#include "platform/engine/RandomGenerator.h"

namespace Engine {

namespace {

RandomGenerator& Generator() {
    static RandomGenerator generator(
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return generator;
}

std::uint32_t Next() {
    return Generator().Next();
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
    Generator().Seed(seed);
}

std::array<std::uint32_t, 4> Random::GetState() {
    return Generator().State();
}

void Random::SetState(const std::array<std::uint32_t, 4>& state) {
    Generator().SetState(state);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, since the full int range overflows int. For Range(5, 8) the span is 3, and a
    // draw of 0x80000000 gives 1, so 6.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps the draw uniform enough for spans far below 2^32 without a division.
    const std::uint64_t r = (static_cast<std::uint64_t>(Next()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r));
}

float Random::Value() {
    // A float holds 23 bits exactly, so both 0 and 1 can come up.
    return static_cast<float>(Next() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace Engine
