/*
 * Drives a ScoreHandler inside a small gameplay scene and checks its announcements as one ordered
 * list of strings. ScoreScene listens to the handler's events before the first step, so the wake
 * and pre-start output is caught too. Land feeds in pieces, the scene's driver moves the game
 * through start, end and restart, and Take hands over what was logged since the last call. The
 * stored best is checked through PlayerPrefs and, in the last test, in the preference file itself.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/flow/ScoreHandler.h"
#include "game/stack/IngredientPhysical.h"
#include "platform/engine/PlayerPrefs.h"
#include "tests/game/GameplayTestScene.h"

namespace {

struct ScoreScene {
    Engine::Ref<ScoreHandler> score;
    std::vector<std::string> log;
    // Declared after the members its build function writes to, so score and log are constructed
    // before the scene can use them and outlive it on destruction.
    GameplayTest::Scene scene;

    // The listeners capture this, so a ScoreScene has to stay where it was constructed; a copy
    // would leave them logging into the first object.
    ScoreScene()
        : scene([this](Engine::GameObject& gameplay) {
              auto& s =
                  Engine::GameObject::Create("Score", gameplay.GetTransform()).AddComponent<ScoreHandler>();
              s.scoreUpdatedEvent.AddListener([this] { log.push_back("updated"); });
              s.scoreReadableUpdatedEvent.AddListener([this](std::string t) { log.push_back("score " + t); });
              s.highscoreReadableUpdatedEvent.AddListener(
                  [this](std::string t) { log.push_back("best " + t); });
              // The numbers come with the texts, each right after its own.
              s.scoreValueUpdatedEvent.AddListener(
                  [this](std::int32_t n) { log.push_back("score = " + std::to_string(n)); });
              s.highscoreValueUpdatedEvent.AddListener(
                  [this](std::int32_t n) { log.push_back("best = " + std::to_string(n)); });
              score = Engine::Ref<ScoreHandler>(s);
          }) {
        scene.Step();
    }

    /// A freshly announced ingredient that lands at once.
    void Land() {
        // The landing event is raised by hand, so no physics step is needed and a point shows in
        // Score() as soon as Land returns.
        auto& ingredient = Engine::GameObject::Create("Ingredient").AddComponent<IngredientPhysical>();
        score->OnIngredientSpawned(ingredient);
        ingredient.landedOnStackEvent.Invoke(ingredient);
    }
    // The exchange leaves the log empty, so each expectation covers only what happened since the
    // previous Take.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
};

using Log = std::vector<std::string>;

}  // namespace

TEST(ScoreHandlerTest, WakeShowsTheStoredBestAndThePreStartShowsZeroWithoutAnUpdate) {
    ScoreScene s;
    EXPECT_EQ(s.Take(), (Log{"best 0", "best = 0", "score 0", "score = 0"}));
}

TEST(ScoreHandlerTest, OnlyLandingsDuringPlayScore) {
    ScoreScene s;
    s.Take();
    s.Land();  // pre-start
    EXPECT_TRUE(s.Take().empty());
    s.scene.GetDriver().StartGame();
    s.Land();
    EXPECT_EQ(s.score->Score(), 1);
    s.scene.GetDriver().EndGame(false);
    s.Land();  // after the end
    EXPECT_EQ(s.score->Score(), 1);
}

TEST(ScoreHandlerTest, TheBestIsWrittenOnlyWhenPassedAndAnnouncedBeforeTheScore) {
    ScoreScene s;
    s.scene.GetDriver().StartGame();
    s.Land();
    s.Land();
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("HighScoreSaveDataKey"), 2);
    s.scene.GetDriver().EndGame(false);
    s.scene.GetDriver().Restart();
    // The first game left 2 as the stored best. Dropping everything logged so far, the new
    // pre-start included, makes the next list begin with the second game's first point.
    s.Take();

    s.scene.GetDriver().StartGame();
    s.Land();
    s.Land();  // equal to the best: no new best
    EXPECT_EQ(s.Take(), (Log{"score 1", "score = 1", "updated", "score 2", "score = 2", "updated"}));
    s.Land();
    s.Land();  // passing it: every point writes it, before the score text
    EXPECT_EQ(s.Take(), (Log{"best 3", "best = 3", "score 3", "score = 3", "updated", "best 4", "best = 4",
                             "score 4", "score = 4", "updated"}));
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("HighScoreSaveDataKey"), 4);
}

TEST(ScoreHandlerTest, AStoredNegativeBestIsUsedAsItIs) {
    ScoreScene s;
    Engine::PlayerPrefs::SetInt("HighScoreSaveDataKey", -5);
    s.scene.GetDriver().StartGame();
    s.Take();
    s.Land();
    EXPECT_EQ(s.Take(), (Log{"best 1", "best = 1", "score 1", "score = 1", "updated"}));
}

// A new best reaches the preference file the moment the game ends, not seconds later with the delayed
// save: a browser tab closed just after a game keeps it. A game that stays under the best writes nothing.
TEST(ScoreHandlerTest, ANewBestIsWrittenToTheFileWhenTheGameEnds) {
    ScoreScene s;
    const std::filesystem::path file = s.scene.Engine().DataDirectory() / "prefs.json";
    // Opens the file afresh on each call. A file that does not exist yet reads as empty text, so a
    // search in it simply finds nothing. The cast to unsigned char is needed because isspace is
    // undefined for negative char values.
    auto stored = [&] {  // the file's text without its layout
        std::ifstream in(file);
        std::string text;
        for (auto c = std::istreambuf_iterator<char>(in); c != std::istreambuf_iterator<char>(); ++c) {
            if (!std::isspace(static_cast<unsigned char>(*c))) text += *c;
        }
        return text;
    };
    s.scene.GetDriver().StartGame();
    s.Land();
    s.Land();
    EXPECT_EQ(stored().find("HighScoreSaveDataKey"), std::string::npos) << "written before the end";
    s.scene.GetDriver().EndGame(false);
    EXPECT_NE(stored().find(R"("HighScoreSaveDataKey":{"int":2})"), std::string::npos) << stored();

    s.scene.GetDriver().Restart();
    s.scene.GetDriver().StartGame();
    s.Land();
    // The best is 2 and this game reaches only 1. With the file removed first, a save at the
    // game's end would show up as the file existing again.
    std::filesystem::remove(file);
    s.scene.GetDriver().EndGame(false);
    EXPECT_FALSE(std::filesystem::exists(file)) << "a game under the best saved";
}
