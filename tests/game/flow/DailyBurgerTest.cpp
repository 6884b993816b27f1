/*
 * Plays whole games in a small gameplay scene and checks what the daily burger draws, reports and
 * saves. A test picks the day with `DailyBurger::Choose`, or leaves it out for a free game, and
 * then builds a `DailyScene`. Its driver starts and ends games, made-up landings raise the score,
 * and the score reaches the daily burger through an event. The outcome is read from the `finished`
 * lines and from the saved preferences.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/DailyBurger.h"
#include "game/flow/ScoreHandler.h"
#include "game/stack/IngredientPhysical.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Random.h"
#include "tests/game/GameplayTestScene.h"

namespace {

/// A scene with the daily burger and the score, which the test feeds landings to.
struct DailyScene {
    Engine::Ref<DailyBurger> daily;
    Engine::Ref<ScoreHandler> score;
    std::vector<std::string> finished;
    // Declared last so that it is destroyed first: its build function writes to the members above
    // through `this`. For the same reason a `DailyScene` must stay where it was made.
    GameplayTest::Scene scene;

    DailyScene()
        : scene([this](Engine::GameObject& gameplay) {
              auto& d = Engine::GameObject::Create("DailyBurger", gameplay.GetTransform())
                            .AddComponent<DailyBurger>();
              auto& s =
                  Engine::GameObject::Create("Score", gameplay.GetTransform()).AddComponent<ScoreHandler>();
              s.scoreValueUpdatedEvent.AddListener(d, &DailyBurger::OnScore);
              d.dailyGameFinishedEvent.AddListener([this](const DailyBurger::Finished& f) {
                  finished.push_back(f.date.ToString() + " " + std::to_string(f.score) +
                                     (f.outcome.practice ? " practice" : " result"));
              });
              daily = Engine::Ref<DailyBurger>(d);
              score = Engine::Ref<ScoreHandler>(s);
          }) {
        // The build function runs in this first step, so `daily` and `score` are empty until here.
        scene.Step();
    }

    void Land(int pieces) {
        for (int i = 0; i < pieces; ++i) {
            auto& ingredient = Engine::GameObject::Create("Ingredient").AddComponent<IngredientPhysical>();
            // The score handler has to meet the ingredient before the landing fires, as the event
            // is the only word of it given here. No physics is involved; each landing is worth one
            // point, so `Land(4)` scores 4.
            score->OnIngredientSpawned(ingredient);
            ingredient.landedOnStackEvent.Invoke(ingredient);
        }
    }
    /// What the spawner would draw next.
    static std::vector<int> Draws() {
        // Drawing moves the shared random stream on by eight numbers, so two calls in a row give
        // different lists.
        std::vector<int> draws;
        for (int i = 0; i < 8; ++i) draws.push_back(Engine::Random::Range(0, 1000));
        return draws;
    }
    /// Plays one game of `pieces` points from the pre-start, and goes back to the pre-start.
    std::vector<int> Play(int pieces) {
        scene.GetDriver().StartGame();
        // Taken right after the start, before the landings, so that the list shows the stream as
        // the start left it.
        const std::vector<int> draws = Draws();
        Land(pieces);
        scene.GetDriver().EndGame(false);
        scene.GetDriver().Restart();
        return draws;
    }
};

}  // namespace

TEST(DailyBurgerTest, EveryAttemptOfADayDrawsTheSameAndOnlyTheFirstIsTheResult) {
    DailyBurger::Choose(DailyDate::Today());
    DailyScene s;
    const std::vector<int> first = s.Play(4);
    const std::vector<int> second = s.Play(9);
    EXPECT_EQ(first, second);
    // Seeding by hand gives the expected list: the daily start must use the day's own seed, not
    // merely repeat itself.
    Engine::Random::InitState(DailyDate::Today().Seed());
    EXPECT_EQ(first, DailyScene::Draws());
    const std::string today = DailyDate::Today().ToString();
    EXPECT_EQ(s.finished, (std::vector<std::string>{today + " 4 result", today + " 9 practice"}));
    EXPECT_EQ(DailyProgress::Read(DailyDate::Today()).result, 4);
}

TEST(DailyBurgerTest, ADailyGameLeavesTheFreeGamesBestAlone) {
    DailyBurger::Choose(DailyDate::Today());
    DailyScene s;
    // The daily 5 would beat this 2 if both kinds of game shared one best.
    Engine::PlayerPrefs::SetInt(ScoreHandler::HighScoreSaveDataKey, 2);
    s.Play(5);
    EXPECT_EQ(ScoreHandler::HighScore(), 2);
    EXPECT_EQ(DailyProgress::Read(DailyDate::Today()).best, 5);
}

TEST(DailyBurgerTest, AFreeGameRecordsNothingDaily) {
    DailyScene s;
    s.Play(3);
    EXPECT_TRUE(s.finished.empty());
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(DailyProgress::DailyResultDateSaveDataKey));
    EXPECT_EQ(ScoreHandler::HighScore(), 3);
}

// This is the first game of that day, yet it is practice: only today's burger can make a result,
// so no result date is saved.
TEST(DailyBurgerTest, AnEarlierDaysBurgerIsPractice) {
    DailyBurger::Choose(DailyDate::Today().Previous());
    DailyScene s;
    s.Play(6);
    EXPECT_EQ(s.finished,
              (std::vector<std::string>{DailyDate::Today().Previous().ToString() + " 6 practice"}));
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(DailyProgress::DailyResultDateSaveDataKey));
}

TEST(DailyBurgerTest, TheOfferStartsTodaysBurgerOnlyWhileTheGameWaitsForItsStart) {
    DailyScene s;
    ASSERT_TRUE(s.scene.Controller().IsInPreStart());
    // One call both chooses today and starts the game; the driver is not used.
    s.daily->StartDaily();
    EXPECT_TRUE(s.scene.Controller().IsPlayingGame());
    EXPECT_EQ(DailyBurger::Chosen(), DailyDate::Today());
    EXPECT_EQ(s.daily->GameDate(), DailyDate::Today());

    // During play and at the end the offer is gone; using it changes nothing.
    int starts = 0;
    // Added after the first start, so it counts only what the two later calls cause.
    s.scene.Controller().StartedGameplayAction.Add([&starts] { ++starts; });
    s.daily->StartDaily();
    s.scene.GetDriver().EndGame(false);
    s.daily->StartDaily();
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(s.scene.Controller().IsInEndGame());
}
