#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Random.h"
#include "platform/engine/RandomGenerator.h"

namespace {

using Engine::RandomGenerator;

// A stream of its own draws what the shared generator draws from the same seed, and leaves it alone.
TEST(RandomGenerator, IsTheSharedGeneratorsStreamWithoutTouchingIt) {
    Engine::Random::InitState(42);
    const int shared = Engine::Random::Range(0, 1000);
    Engine::Random::InitState(42);
    RandomGenerator own(42);
    for (int i = 0; i < 100; ++i) own.Next();
    EXPECT_EQ(Engine::Random::Range(0, 1000), shared);
    own.Seed(42);
    EXPECT_EQ(static_cast<int>((static_cast<std::uint64_t>(own.Next()) * 1000u) >> 32), shared);
}

TEST(RandomGenerator, UnitStaysBelowOneAndNearbySeedsDiffer) {
    RandomGenerator a(1), b(2);
    int same = 0;
    for (int i = 0; i < 10000; ++i) {
        const double u = a.Unit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        if (u == b.Unit()) ++same;
    }
    EXPECT_EQ(same, 0);
}

// The aim error of the autoplay bot: its spread must be the one asked for, and bounded.
TEST(RandomGenerator, NormalHasTheMeanAndDeviationAskedFor) {
    RandomGenerator g(7);
    constexpr int n = 200000;
    double sum = 0.0, squares = 0.0, widest = 0.0;
    for (int i = 0; i < n; ++i) {
        const double v = g.Normal(2.0, 0.25);
        sum += v;
        squares += (v - 2.0) * (v - 2.0);
        widest = std::max(widest, std::abs(v - 2.0));
    }
    EXPECT_NEAR(sum / n, 2.0, 0.005);
    EXPECT_NEAR(std::sqrt(squares / n), 0.25, 0.005);
    EXPECT_LE(widest, 6 * 0.25);
    EXPECT_GT(widest, 3 * 0.25);  // the tails are there
}

}  // namespace
