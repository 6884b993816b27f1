// Starting by tap or by itself, and restarting by reloading the game scene: a small game scene with a
// controller, both handlers, a probe component, a tap prompt and a restart button on a canvas.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/flow/GameplayController.h"
#include "game/flow/RestartGameHandler.h"
#include "game/flow/StartGameHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/game/flow/FlowFixture.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using Engine::GameObject;
using Engine::Ref;
using Engine::Vector2;
using FlowTest::Journal;
using Layout = Engine::RectTransform::Layout;

// Frames of 1/8 s: exact in binary, so the game clock reads exactly 1.0 at the end of frame 8.
constexpr float FrameTime = 0.125f;
constexpr Vector2 OpenSpace{270, 200};
constexpr Vector2 OverBadge{50, 930};  // a UI patch that takes clicks
constexpr Vector2 OnRestartButton{270, 480};

struct GameScene {
    Ref<GameplayController> controller;
    Ref<StartGameHandler> start;
    Ref<RestartGameHandler> restart;
    Ref<FlowTest::Recorder> probe;
    Ref<GameObject> tapPrompt;
    Ref<GameObject> restartButton;
    int loads = 0;
};

Engine::BuildList GameBuildList(GameScene& out) {
    Engine::BuildList list;
    list.Add("Game", [&out](Engine::Scene&) {
        ++out.loads;
        GameObject& ui = GameObject::Create("Ui");
        ui.AddComponent<Engine::Canvas>();
        GameObject& prompt = GameObject::Create("TapPrompt", ui.GetTransform());
        prompt.AddComponent<Engine::RectTransform>(Layout::Stretch());
        prompt.AddComponent<Engine::Text>(Engine::Text::Settings{"Tap to start", 40});
        GameObject& badge = GameObject::Create("Badge", ui.GetTransform());
        badge.AddComponent<Engine::RectTransform>(Layout{{0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 60}});
        badge.AddComponent<Engine::Image>();
        GameObject& button = GameObject::Create("RestartButton", ui.GetTransform());
        button.AddComponent<Engine::RectTransform>(
            Layout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
        button.AddComponent<Engine::Image>();
        Engine::Button& restartControl = button.AddComponent<Engine::Button>();

        GameObject& game = GameObject::Create("Game");
        out.controller = game.AddComponent<GameplayController>();
        auto& start = GameObject::Create("StartGame", game.GetTransform()).AddComponent<StartGameHandler>();
        start.tapToStartObjects = {Ref<GameObject>(prompt)};
        auto& restart =
            GameObject::Create("RestartGame", game.GetTransform()).AddComponent<RestartGameHandler>();
        restart.requestRestartObject = button;
        restartControl.OnClick.AddListener(restart, &RestartGameHandler::OnRequestRestart);
        out.probe =
            GameObject::Create("Probe", game.GetTransform()).AddComponent<FlowTest::Recorder>("probe");
        out.start = start;
        out.restart = restart;
        out.tapPrompt = prompt;
        out.restartButton = button;
    });
    return list;
}

class StartRestartTest : public testing::Test {
protected:
    GameScene scene;
    TestSupport::HeadlessEngine engine{GameBuildList(scene),
                                       TestSupport::HeadlessEngine::Options::WithFrameTime(FrameTime)};

    void SetUp() override { engine.Step(1); }

    int Starts() const {
        return static_cast<int>(std::count(Journal().begin(), Journal().end(), "probe.OnStartGameplay()"));
    }
    /// Taps at `point`: down in the next frame, up in the one after; runs both frames.
    void TapAt(Vector2 point) {
        engine.Backend().Tap(point);
        engine.Step(2);
    }
    bool Playing() { return scene.controller->IsPlayingGame(); }
    /// Plays the first game up to its end by a fall.
    void PlayFirstGameToTheEnd() {
        while (Engine::Time::CurrentTime() <= 1.0f) engine.Step(1);
        TapAt(OpenSpace);
        ASSERT_TRUE(Playing());
        engine.Step(8);
        scene.probe->RequestEndGameplayAction.Invoke(false);
        ASSERT_TRUE(scene.controller->IsInEndGame());
    }
};

TEST_F(StartRestartTest, TheFirstGameWaitsForATapAfterTheFirstSecondOfGameClock) {
    EXPECT_TRUE(scene.start->InTapToStartMode());
    EXPECT_TRUE(scene.tapPrompt->ActiveSelf());
    EXPECT_TRUE(scene.controller->IsInPreStart());

    // The clock is the scaled one: a second of real time under time scale 0 does not count.
    Engine::Time::SetTimeScale(0.0f);
    engine.Step(10);
    TapAt(OpenSpace);
    Engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(Starts(), 0);

    // Within the first second of game clock, and at exactly 1.0, a tap is too early.
    TapAt(OpenSpace);
    EXPECT_EQ(Starts(), 0);
    while (Engine::Time::CurrentTime() < 0.875f) engine.Step(1);
    ASSERT_FLOAT_EQ(Engine::Time::CurrentTime(), 0.875f);
    TapAt(OpenSpace);  // goes down at 1.0
    EXPECT_EQ(Starts(), 0);

    // Past the first second a tap over UI is still ignored; one in open space starts the game, and
    // holding it on starts nothing more.
    TapAt(OverBadge);
    EXPECT_EQ(Starts(), 0);
    engine.Backend().PressPointer(OpenSpace);
    engine.Step(1);
    EXPECT_EQ(Starts(), 1);
    engine.Step(3);  // held
    EXPECT_EQ(Starts(), 1);
    engine.Backend().ReleasePointer();
    engine.Step(1);
    EXPECT_TRUE(Playing());
    EXPECT_TRUE(GameplayController::HasPlayedSinceBoot());
}

TEST_F(StartRestartTest, ATapHeldFromTheFirstSecondDoesNotStartLater) {
    engine.Backend().PressPointer(OpenSpace);
    engine.Step(20);  // well past the first second, still held
    EXPECT_EQ(Starts(), 0);
    EXPECT_FALSE(Playing());
}

TEST_F(StartRestartTest, ASecondTapWithinHalfASecondStartsAgainThenTapModeEnds) {
    while (Engine::Time::CurrentTime() <= 1.0f) engine.Step(1);
    TapAt(OpenSpace);  // down in the first frame past 1.0 s
    EXPECT_EQ(Starts(), 1);
    TapAt(OpenSpace);  // down 0.25 s after the start
    EXPECT_EQ(Starts(), 2);
    EXPECT_TRUE(scene.start->InTapToStartMode());
    EXPECT_TRUE(scene.tapPrompt->ActiveSelf());

    engine.StepSeconds(0.5f);
    EXPECT_FALSE(scene.start->InTapToStartMode());
    EXPECT_FALSE(scene.tapPrompt->ActiveSelf());
    TapAt(OpenSpace);
    EXPECT_EQ(Starts(), 2);
}

TEST_F(StartRestartTest, TheRestartControlShowsOneSecondAfterTheEndAndReloadsIntoAnAutomaticStart) {
    EXPECT_FALSE(scene.restartButton->ActiveSelf());
    PlayFirstGameToTheEnd();

    // Hidden through the first second of end-game: tapping where it will be does nothing.
    engine.Step(7);
    EXPECT_FALSE(scene.restartButton->ActiveSelf());
    TapAt(OnRestartButton);
    EXPECT_EQ(scene.loads, 1);
    engine.StepSeconds(0.5f);
    ASSERT_TRUE(scene.restartButton->ActiveSelf());

    const int oldController = scene.controller->GetInstanceId();
    Journal().clear();
    TapAt(OnRestartButton);  // clicked on release; the load completes at the start of the next frame
    engine.Step(1);
    EXPECT_EQ(scene.loads, 2);
    ASSERT_TRUE(scene.controller);
    EXPECT_NE(scene.controller->GetInstanceId(), oldController);

    // The later game needs no tap: its prompt is hidden and it starts half a second into the pre-start.
    EXPECT_TRUE(GameplayController::HasPlayedSinceBoot());
    EXPECT_FALSE(scene.start->InTapToStartMode());
    EXPECT_FALSE(scene.tapPrompt->ActiveSelf());
    EXPECT_FALSE(scene.restartButton->ActiveSelf());
    EXPECT_TRUE(scene.controller->IsInPreStart());
    EXPECT_EQ(Journal().front(), "probe.OnInitialise()");
    engine.StepSeconds(0.375f);
    EXPECT_EQ(Starts(), 0);
    engine.StepSeconds(0.25f);
    EXPECT_EQ(Starts(), 1);
    EXPECT_TRUE(scene.controller->IsPlayingGame());
}

TEST_F(StartRestartTest, TwoRestartRequestsInOneFrameLoadTheSceneOnce) {
    PlayFirstGameToTheEnd();
    scene.restart->OnRequestRestart();
    scene.restart->OnRequestRestart();
    engine.Step(2);
    EXPECT_EQ(scene.loads, 2);  // the first load and one reload
    ASSERT_TRUE(scene.controller);
    EXPECT_TRUE(scene.controller->IsInPreStart());
}

TEST_F(StartRestartTest, RestartOutsideEndGameDoesNothing) {
    scene.restart->OnRequestRestart();  // pre-start
    engine.Step(2);
    EXPECT_EQ(scene.loads, 1);
    while (Engine::Time::CurrentTime() <= 1.0f) engine.Step(1);
    TapAt(OpenSpace);
    ASSERT_TRUE(Playing());
    scene.restart->OnRequestRestart();  // playing
    engine.Step(2);
    EXPECT_EQ(scene.loads, 1);
    EXPECT_TRUE(Playing());
}

}  // namespace
