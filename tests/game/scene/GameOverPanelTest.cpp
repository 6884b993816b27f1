/*
 * Checks when the game-over panel appears and whether its new-best banner comes with it, by
 * calling GameOverPanel's handlers directly in the order of a game: best, prepared, scores, ended.
 * The engine is stepped only to let the delay between the end and the panel run out.
 */
#include <gtest/gtest.h>

#include "game/flow/DailyBurger.h"
#include "game/scene/GameOverPanel.h"
#include "platform/engine/GameObject.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using Engine::GameObject;

TEST(GameOverPanelTest, ThePanelShowsAfterTheGameAndTheBannerOnlyForABeatenBest) {
    TestSupport::HeadlessEngine engine;
    engine.Step();
    // Covers passing, equalling and missing a stored best, then the same from a best of 0, where 3
    // points earn the banner and 0 points do not.
    struct Case {
        int storedBest;
        int score;
        bool newBest;
    } cases[] = {{5, 6, true}, {5, 5, false}, {5, 2, false}, {0, 3, true}, {0, 0, false}};
    for (const Case& c : cases) {
        // Built anew for each case, so no best or banner state carries over from the one before.
        GameObject& panel = GameObject::Create("Panel");
        GameObject& banner = GameObject::Create("Banner", panel.GetTransform());
        auto& over = GameObject::Create("GameOver")
                         .AddComponent<GameOverPanel>(GameOverPanel::Settings{
                             Engine::Ref<GameObject>(panel), Engine::Ref<GameObject>(banner)});
        EXPECT_FALSE(panel.ActiveSelf());
        over.OnBestScore(c.storedBest);  // the scene wakes showing the stored best
        over.OnGamePrepared();
        over.OnScore(0);
        for (int point = 1; point <= c.score; ++point) {
            // With 5 stored and a score of 6, only point 6 announces a best; with 5 and 5 none is
            // announced during play.
            if (point > c.storedBest) over.OnBestScore(point);  // the best comes before the score
            over.OnScore(point);
        }
        over.OnGameEnded();
        EXPECT_FALSE(panel.ActiveSelf()) << c.storedBest << " " << c.score;
        engine.StepSeconds(0.5f);
        EXPECT_TRUE(panel.ActiveSelf()) << c.storedBest << " " << c.score;
        EXPECT_EQ(banner.ActiveSelf(), c.newBest) << c.storedBest << " " << c.score;
        over.OnGamePrepared();
        // Preparing the next game hides the panel within the call, with no step in between.
        EXPECT_FALSE(panel.ActiveSelf());
    }
}

// The best on the panel is the free game's; a daily burger's records are on its own lines.
TEST(GameOverPanelTest, ADailyBurgerShowsNoNewBestBanner) {
    TestSupport::HeadlessEngine engine;
    engine.Step();
    DailyBurger::Choose(DailyDate::Today());
    GameObject& panel = GameObject::Create("Panel");
    GameObject& banner = GameObject::Create("Banner", panel.GetTransform());
    auto& over = GameObject::Create("GameOver")
                     .AddComponent<GameOverPanel>(GameOverPanel::Settings{Engine::Ref<GameObject>(panel),
                                                                          Engine::Ref<GameObject>(banner)});
    over.OnBestScore(2);
    over.OnGamePrepared();
    // The score goes past the best of 2, yet in a daily game the panel must appear without its
    // banner.
    over.OnScore(9);
    over.OnGameEnded();
    engine.StepSeconds(0.5f);
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_FALSE(banner.ActiveSelf());
}

}  // namespace
