/*
 * Keeps a four-word xorshift state that must never be all zeros, and builds the uniform and normal
 * draws on its single step function.
 */
#include "platform/engine/RandomGenerator.h"

#include <stdexcept>

namespace Engine {

void RandomGenerator::Seed(std::uint32_t seed) {
    // The four words come from a small linear generator so that nearby seeds give unrelated streams.
    x_ = seed;
    // The added 1 keeps seed 0 usable: x is 0 but y becomes 1.
    y_ = x_ * 1812433253u + 1u;
    z_ = y_ * 1812433253u + 1u;
    w_ = z_ * 1812433253u + 1u;
}

void RandomGenerator::SetState(const std::array<std::uint32_t, 4>& state) {
    if ((state[0] | state[1] | state[2] | state[3]) == 0)
        throw std::invalid_argument("a random state of all zeros gives only zeros");
    x_ = state[0];
    y_ = state[1];
    z_ = state[2];
    w_ = state[3];
}

std::uint32_t RandomGenerator::Next() {
    // The oldest word is mixed into the new one; the others move down a place.
    const std::uint32_t t = x_ ^ (x_ << 11);
    x_ = y_;
    y_ = z_;
    z_ = w_;
    w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
    return w_;
}

double RandomGenerator::Unit() {
    return static_cast<double>(Next()) * (1.0 / 4294967296.0);
}

double RandomGenerator::Normal(double mean, double deviation) {
    double sum = 0.0;
    // One normal draw uses up twelve steps of the stream.
    for (int i = 0; i < 12; ++i) sum += Unit();
    return mean + deviation * (sum - 6.0);
}

}  // namespace Engine
