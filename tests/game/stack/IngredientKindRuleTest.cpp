/*
 * Draws from the kind rule many times over hand-made stacks and checks which kinds turn up. The
 * Choose helper turns a plain list into the count and index lookup that the rule takes, so a test
 * only states a stack, a base and perhaps a blacklist. Each test seeds the engine's random
 * generator first, which makes its draws repeatable whatever ran before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "game/stack/IngredientKindRule.h"
#include "game/stack/IngredientKinds.h"
#include "platform/engine/Random.h"

namespace {

using Kinds = std::vector<IngredientType>;
/// How often each kind came up, by kind number.
using Seen = std::array<int, IngredientKinds::Count>;

IngredientType Choose(const Kinds& spawned, IngredientType base, const Kinds& blacklist = {}) {
    return IngredientKindRule::Choose(
        static_cast<int>(spawned.size()), [&](int i) { return spawned[static_cast<std::size_t>(i)]; }, base,
        blacklist);
}

}  // namespace

TEST(IngredientKindRuleTest, NeverMatchesEitherOfTheTwoBelow) {
    Engine::Random::InitState(11);
    struct Case {
        const char* name;
        Kinds spawned;
        IngredientType base;
        Kinds forbidden;
    };
    using T = IngredientType;
    // A forbidden list must be complete as well as correct: the check after the draws demands that
    // each kind left off it turns up. So the third case requires Patty and the base Bun to be
    // drawn.
    const Case cases[] = {
        {"first spawn: the base only", {}, T::Bun, {T::Bun}},
        {"second spawn: the base and the first", {T::Egg}, T::Bun, {T::Bun, T::Egg}},
        {"later: the last two, not the base",
         {T::Patty, T::Cheese, T::Tomato},
         T::Bun,
         {T::Cheese, T::Tomato}},
    };
    for (const Case& c : cases) {
        Seen seen{};
        for (int draw = 0; draw < 2000; ++draw) {
            const T k = Choose(c.spawned, c.base);
            for (T f : c.forbidden) ASSERT_NE(k, f) << c.name;
            ++seen[static_cast<std::size_t>(k)];
        }
        // Every other kind does come up.
        for (std::size_t k = 0; k < seen.size(); ++k) {
            const bool forbidden =
                std::find(c.forbidden.begin(), c.forbidden.end(), static_cast<T>(k)) != c.forbidden.end();
            if (!forbidden) {
                EXPECT_GT(seen[k], 0) << c.name << " kind " << k;
            }
        }
    }
    // With three or more spawned the base no longer matters: a Bun may follow two others.
    bool bunAfterTwo = false;
    for (int draw = 0; draw < 500 && !bunAfterTwo; ++draw) {
        bunAfterTwo = Choose({T::Egg, T::Patty}, T::Bun) == T::Bun;
    }
    EXPECT_TRUE(bunAfterTwo);
}

TEST(IngredientKindRuleTest, FirstSpawnOverABunIsUniformOverTheOtherKinds) {
    Engine::Random::InitState(3);
    constexpr int others = static_cast<int>(IngredientKinds::Count) - 1;
    // Scaling by the number of allowed kinds makes draws / others exactly 10000.
    constexpr int draws = 10000 * others;
    Seen seen{};
    for (int i = 0; i < draws; ++i) ++seen[static_cast<std::size_t>(Choose({}, IngredientType::Bun))];
    // Bun must be kind number 0, for this line and for the loop below that starts at 1.
    EXPECT_EQ(seen[0], 0);
    // 10000 expected each, within five standard deviations.
    const double p = 1.0 / others, tolerance = 5.0 * std::sqrt(draws * p * (1.0 - p));
    // The tolerance works out as 5 * sqrt(10000 * (1 - p)), so it stays under 500 however many
    // kinds there are.
    for (std::size_t k = 1; k < seen.size(); ++k)
        EXPECT_NEAR(seen[k], draws / others, tolerance) << "kind " << k;
}

TEST(IngredientKindRuleTest, BlacklistedKindsAreNeverChosen) {
    Engine::Random::InitState(5);
    using T = IngredientType;
    // Neither kind is the base or in a history, so only the blacklist can keep them out.
    const Kinds blacklist{T::Egg, T::Gherkin};
    const std::vector<Kinds> histories{
        {}, {T::Patty}, {T::Patty, T::Lettuce}, {T::Cheese, T::Tomato, T::Bun}};
    for (const Kinds& spawned : histories) {
        for (int draw = 0; draw < 1000; ++draw) {
            const T k = Choose(spawned, T::Bun, blacklist);
            ASSERT_NE(k, T::Egg);
            ASSERT_NE(k, T::Gherkin);
        }
    }
}
