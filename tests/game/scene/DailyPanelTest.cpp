#include <gtest/gtest.h>

#include <string>

#include "game/scene/DailyPanel.h"

namespace {

DailyBurger::Finished Finished(std::int32_t score) {
    DailyBurger::Finished f;
    f.date = *DailyDate::Parse("2027-01-05");
    f.score = score;
    f.outcome.standing.result = score;
    f.outcome.standing.best = score;
    f.outcome.standing.streak = 1;
    return f;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// The game's code and its end come from two places, in either order: the text carries the link either way,
// and a new game forgets the last one's.
TEST(DailyPanelTest, TheShareTextEndsOnTheGamesLinkWhicheverCameFirst) {
    const std::string link = "https://example.org/#replay=abc";
    for (const bool linkFirst : {true, false}) {
        SCOPED_TRACE(linkFirst ? "link first" : "end first");
        DailyPanel panel({});
        if (linkFirst) panel.SetReplayLink(link);
        EXPECT_TRUE(panel.ShareText().empty());  // nothing to share before the game's end
        panel.OnDailyGameFinished(Finished(4));
        if (!linkFirst) panel.SetReplayLink(link);
        EXPECT_TRUE(EndsWith(panel.ShareText(), "\n" + link)) << panel.ShareText();

        panel.OnGamePrepared();
        EXPECT_TRUE(panel.ShareText().empty());
        panel.OnDailyGameFinished(Finished(2));
        EXPECT_EQ(panel.ShareText().find("#replay="), std::string::npos) << panel.ShareText();
        EXPECT_NE(panel.ShareText().find("Score 2"), std::string::npos) << panel.ShareText();
    }
}
