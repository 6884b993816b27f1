/*
 * Checks the text that DailyShareText::Compose builds for a daily burger, mostly by comparing the
 * whole string so that wording, order and line breaks are pinned together. Details supplies a
 * filled-in baseline, and the tests then change just the fields they are about. The emoji lookup
 * used for the burger lines is checked on its own at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "game/scene/DailyShareText.h"
#include "game/stack/IngredientKinds.h"

namespace {

// The score is taken from the number of pieces, so four kinds give "Score 4" without being set
// separately.
DailyShareText::Details Details(const std::vector<IngredientType>& kinds) {
    DailyShareText::Details d;
    d.gameName = "Tall Order";
    d.date = *DailyDate::Parse("2027-01-05");
    d.score = static_cast<std::int32_t>(kinds.size());
    d.streak = 3;
    d.kinds = kinds;
    return d;
}

}  // namespace

TEST(DailyShareTextTest, NamesTheGameTheDayTheScoreAndTheStreakAndDrawsTheBurgerFromThePlateUp) {
    using T = IngredientType;
    const std::vector<T> kinds{T::Patty, T::Cheese, T::Lettuce, T::Bun};
    EXPECT_EQ(DailyShareText::Compose(Details(kinds)),
              "Tall Order \u00B7 Daily burger 2027-01-05\n"
              "Score 4 \u00B7 3 days in a row\n"
              "\U0001F969\U0001F9C0\U0001F96C\U0001F35E");
}

TEST(DailyShareTextTest, PracticeShowsTheDaysResultAndALinkIsTheLastLine) {
    const std::vector<IngredientType> egg{IngredientType::Egg};
    DailyShareText::Details d = Details(egg);
    // One egg makes the practice score 1, while the day's result of 17 is a separate field shown
    // in the brackets. A streak of 1 also covers the singular "1 day".
    d.practice = true;
    d.result = 17;
    d.streak = 1;
    d.link = "https://example.org/#replay=abc";
    EXPECT_EQ(DailyShareText::Compose(d),
              "Tall Order \u00B7 Daily burger 2027-01-05\n"
              "Score 1 (practice; the day's result 17) \u00B7 1 day in a row\n"
              "\U0001F373\n"
              "https://example.org/#replay=abc");
}

TEST(DailyShareTextTest, ATallBurgerWrapsAndAnEmptyOneLeavesNoBlankLine) {
    std::vector<IngredientType> kinds;
    // The modulus cycles through the table of kinds, so 23 pieces can be made however many rows it
    // has.
    for (int i = 0; i < 23; ++i) kinds.push_back(IngredientKinds::Rows[i % IngredientKinds::Count].type);
    const std::string text = DailyShareText::Compose(Details(kinds));
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 5u);  // title, score, then 10 + 10 + 3 pieces
    std::string pieces;
    for (IngredientType t : kinds) pieces += DailyShareText::Emoji(t);
    // Joined again, the three rows must equal the unwrapped pieces, so wrapping loses, repeats and
    // reorders nothing.
    EXPECT_EQ(lines[2] + lines[3] + lines[4], pieces);
    EXPECT_EQ(lines[4], std::string(DailyShareText::Emoji(kinds[20])) +
                            std::string(DailyShareText::Emoji(kinds[21])) +
                            std::string(DailyShareText::Emoji(kinds[22])));

    const std::vector<IngredientType> nothing;
    DailyShareText::Details none = Details(nothing);
    // A streak of 0 drops its phrase together with the separating dot, and without pieces the text
    // ends at the score with no trailing line break.
    none.streak = 0;
    EXPECT_EQ(DailyShareText::Compose(none), "Tall Order \u00B7 Daily burger 2027-01-05\nScore 0");
}

TEST(DailyShareTextTest, EveryKindHasItsOwnEmoji) {
    std::vector<std::string_view> seen;
    for (const IngredientKinds::Kind& kind : IngredientKinds::Rows) {
        const std::string_view e = DailyShareText::Emoji(kind.type);
        // Each emoji is compared with those of the earlier rows before it is added, which covers
        // every pair once.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), e), 0) << kind.name;
        seen.push_back(e);
    }
}
