/*
 * Draws many ingredient kinds from the choosing rule and checks which ones can come up. The two
 * pieces below the next one are shut out, with the base standing in while fewer than two have
 * spawned, and so is any blacklisted kind. The draws use the engine's shared random generator,
 * which each drawing test seeds first so that its result repeats.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "game/stack/IngredientKindRule.h"
#include "platform/engine/Random.h"

namespace {

using Kinds = std::vector<IngredientType>;

// The rule takes a count and a lookup by index, not a container. The index runs from the oldest
// spawn to the newest, so the last two entries are the pieces on top.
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
    const Case cases[] = {
        {"first spawn: the base only", {}, T::Bun, {T::Bun}},
        {"second spawn: the base and the first", {T::Egg}, T::Bun, {T::Bun, T::Egg}},
        {"later: the last two, not the base",
         {T::Patty, T::Cheese, T::Tomato},
         T::Bun,
         {T::Cheese, T::Tomato}},
    };
    for (const Case& c : cases) {
        // Indexed by the kind's enumeration value, one slot for each of the seven kinds.
        std::array<int, 7> seen{};
        for (int draw = 0; draw < 2000; ++draw) {
            const T k = Choose(c.spawned, c.base);
            // An assert, so the first forbidden draw ends the test and does not report up to 2000
            // times.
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
    // Stops at the first Bun; the 500 is just a bound in case none comes.
    for (int draw = 0; draw < 500 && !bunAfterTwo; ++draw) {
        bunAfterTwo = Choose({T::Egg, T::Patty}, T::Bun) == T::Bun;
    }
    EXPECT_TRUE(bunAfterTwo);
}

TEST(IngredientKindRuleTest, FirstSpawnOverABunIsUniformOverTheOtherSix) {
    Engine::Random::InitState(3);
    // Large enough to tell an even spread from a slightly skewed one: the deviation of one count
    // is the root of 60000 x 1/6 x 5/6, about 91.
    constexpr int draws = 60000;
    std::array<int, 7> seen{};
    for (int i = 0; i < draws; ++i) ++seen[static_cast<std::size_t>(Choose({}, IngredientType::Bun))];
    EXPECT_EQ(seen[0], 0);
    // 10000 expected each; five standard deviations is about +-460.
    for (std::size_t k = 1; k < seen.size(); ++k) EXPECT_NEAR(seen[k], draws / 6, 460) << "kind " << k;
}

TEST(IngredientKindRuleTest, BlacklistedKindsAreNeverChosen) {
    Engine::Random::InitState(5);
    using T = IngredientType;
    const Kinds blacklist{T::Egg, T::Gherkin};
    // Histories of zero to three spawns cover each way of picking the pieces below. With two kinds
    // blacklisted, at least three of the seven stay open in every case.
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

TEST(IngredientKindRuleTest, KindNamesFollowTheEnumeration) {
    EXPECT_EQ(IngredientTypeNames.size(), 7u);
    EXPECT_EQ(IngredientTypeName(IngredientType::Bun), "Bun");
    EXPECT_EQ(IngredientTypeName(IngredientType::Gherkin), "Gherkin");
    // A value outside the enumeration gives its number as text and does not read past the table.
    EXPECT_EQ(IngredientTypeName(static_cast<IngredientType>(9)), "9");
}
