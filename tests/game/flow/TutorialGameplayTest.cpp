/*
 * Plays the drop tutorial with a real mover and dropper and simulated taps. Announcing an
 * ingredient sets the mover going and tells the dropper; the tutorial then blocks drops, holds the
 * piece at the middle of its path with the prompt showing, and gives way to a tap half a second
 * later. Completion is kept in PlayerPrefs, which decides whether later games run the tutorial at
 * all.
 */
#include <gtest/gtest.h>

#include <optional>

#include "game/flow/TutorialGameplay.h"
#include "game/stack/IngredientDropper.h"
#include "game/stack/IngredientPhysical.h"
#include "game/stack/TransformMover.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/physics/Rigidbody.h"
#include "tests/game/GameplayTestScene.h"

namespace {

constexpr const char* key = "CompletedTutorialSaveDataKey";

/// The tutorial with a mover (4 units at 1 unit a second), a dropper, a prompt and one ingredient.
struct TutorialScene {
    // These stand before `scene` so that they are already constructed when its build callback
    // assigns them.
    Engine::Ref<TutorialGameplay> tutorial;
    Engine::Ref<TransformMover> mover;
    Engine::Ref<IngredientDropper> dropper;
    Engine::Ref<Engine::GameObject> prompt;
    Engine::Ref<IngredientPhysical> ingredient;
    int drops = 0;
    GameplayTest::Scene scene;

    TutorialScene()
        : scene([this](Engine::GameObject& gameplay) {
              // The path runs from x = -2 to x = 2 at 1 unit a second, so a piece reaches the
              // middle, x = 0, 2 s after it is announced. The waits in the tests are worked out
              // from this.
              auto& s = Engine::GameObject::Create("MarkerStart");
              s.GetTransform().SetPosition({-2, 5, 0});
              auto& e = Engine::GameObject::Create("MarkerEnd");
              e.GetTransform().SetPosition({2, 5, 0});
              mover = Engine::Ref<TransformMover>(
                  Engine::GameObject::Create("Mover", gameplay.GetTransform())
                      .AddComponent<TransformMover>(
                          TransformMover::Settings{1.0f, Engine::Ref<Engine::Transform>(s.GetTransform()),
                                                   Engine::Ref<Engine::Transform>(e.GetTransform()), 0.0f}));
              auto& d = Engine::GameObject::Create("Dropper").AddComponent<IngredientDropper>();
              d.dropIngredientAction.Add([this] { ++drops; });
              dropper = Engine::Ref<IngredientDropper>(d);
              prompt = Engine::Ref<Engine::GameObject>(Engine::GameObject::Create("TapToDrop"));
              tutorial = Engine::Ref<TutorialGameplay>(
                  Engine::GameObject::Create("Tutorial", gameplay.GetTransform())
                      .AddComponent<TutorialGameplay>(TutorialGameplay::Settings{mover, dropper, prompt}));
              auto& i = Engine::GameObject::Create("Ingredient");
              Engine::Rigidbody::Settings body;
              // Kinematic, so gravity leaves the piece to the mover; a drop is expected to turn
              // this off.
              body.isKinematic = true;
              auto& rb = i.AddComponent<Engine::Rigidbody>(body);
              ingredient = Engine::Ref<IngredientPhysical>(
                  i.AddComponent<IngredientPhysical>(GameplayTest::IngredientOn(rb)));
          }) {
        scene.Step();
    }

    /// What the spawner does for a new ingredient, as far as the tutorial can see.
    void Announce() {
        mover->StartMovement(ingredient->GetTransform());
        dropper->OnIngredientSpawned(*ingredient);
    }
    /// A tap, and the two frames it takes.
    void Tap() {
        scene.Engine().Backend().Tap({270, 100});
        scene.Step(2);
    }
};

}  // namespace

TEST(TutorialGameplayTest, RefusesTapsUntilHalfASecondAfterTheMiddleThenCompletesForGood) {
    TutorialScene s;
    EXPECT_FALSE(s.prompt->ActiveSelf());
    s.scene.GetDriver().StartGame();
    EXPECT_TRUE(s.tutorial->TutorialIsActive());
    s.Announce();
    s.scene.StepSeconds(1.0f);
    s.Tap();  // before the middle
    EXPECT_EQ(s.drops, 0);
    EXPECT_FALSE(s.prompt->ActiveSelf());
    // With the first second and the tap's two frames this comes to a little over 2.1 s, just past
    // the middle at 2 s and well inside the half second of refusal.
    s.scene.StepSeconds(1.1f);  // at the middle, held there
    EXPECT_TRUE(s.prompt->ActiveSelf());
    const float held = s.ingredient->GetTransform().Position().x;
    EXPECT_NEAR(held, 0.0f, 0.05f);
    s.Tap();  // within half a second of the middle
    EXPECT_EQ(s.drops, 0);
    // The refused tap must not use up the drop: the dropper goes on waiting, so a later tap can
    // still release this piece.
    EXPECT_TRUE(s.dropper->IsMonitoringForDrop());
    s.scene.StepSeconds(0.5f);
    // Compared exactly, since a held piece must not creep at all between frames.
    EXPECT_EQ(s.ingredient->GetTransform().Position().x, held);
    s.Tap();
    EXPECT_EQ(s.drops, 1);
    EXPECT_FALSE(s.ingredient->Rigidbody()->IsKinematic());
    EXPECT_FALSE(s.tutorial->TutorialIsActive());
    EXPECT_FALSE(s.prompt->ActiveSelf());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(key), 1);
}

TEST(TutorialGameplayTest, AfterCompletionLaterMiddlesShowNothing) {
    TutorialScene s;
    s.scene.GetDriver().StartGame();
    s.Announce();
    // The middle comes at 2 s and taps are accepted from about 2.5 s, so at 2.7 s a single tap
    // completes the tutorial.
    s.scene.StepSeconds(2.7f);
    s.Tap();
    ASSERT_EQ(s.drops, 1);
    s.ingredient->Rigidbody()->SetIsKinematic(true);  // the next piece, as the spawner would bring it
    s.Announce();  // the mover keeps reporting middles, the tutorial ignores them
    int middles = 0;
    // Added after the first middle has passed, so the count covers the second run alone.
    s.mover->hitHalfwayPointAction.Add([&] { ++middles; });
    // Long enough to pass the middle at 2 s and travel on to about x = 0.5; a held piece would
    // still be near 0.
    s.scene.StepSeconds(2.5f);
    EXPECT_EQ(middles, 1);
    EXPECT_FALSE(s.prompt->ActiveSelf());
    EXPECT_GT(s.ingredient->GetTransform().Position().x, 0.3f);  // not held
}

TEST(TutorialGameplayTest, TheStoredFlagDecidesWhetherAGameRunsIt) {
    // One scene, one game per stored value; the tutorial's first step blocks drops, which shows that it ran.
    struct Case {
        std::optional<int> stored;
        bool runs;
    };
    TutorialScene s;
    // Values above zero count as completed, while zero, a negative value and a missing key all let
    // the tutorial run.
    for (const Case c :
         {Case{1, false}, Case{5, false}, Case{0, true}, Case{-1, true}, Case{std::nullopt, true}}) {
        if (c.stored) {
            Engine::PlayerPrefs::SetInt(key, *c.stored);
        } else {
            Engine::PlayerPrefs::DeleteKey(key);
        }
        // Clears a block left by the previous case, so a block seen after the start comes from
        // this game.
        s.dropper->SetBlockDrops(false);
        s.scene.GetDriver().StartGame();
        // A failure message shows 99 for the case with no stored value.
        EXPECT_EQ(s.dropper->BlockDrops(), c.runs) << (c.stored ? *c.stored : 99);
        if (!c.runs) {
            EXPECT_FALSE(s.tutorial->TutorialIsActive());
        }
        // No piece is dropped here, so the tutorial never completes; ending and restarting brings
        // the same scene back to the pre-start for the next case.
        s.scene.GetDriver().EndGame(false);
        s.scene.GetDriver().Restart();
    }
}

TEST(TutorialGameplayTest, APreStartHidesThePrompt) {
    TutorialScene s;
    s.scene.GetDriver().StartGame();
    s.Announce();
    // 0.2 s past the middle: the prompt is up and no tap has dismissed it, so it is still showing
    // when the game ends.
    s.scene.StepSeconds(2.2f);
    ASSERT_TRUE(s.prompt->ActiveSelf());
    s.scene.GetDriver().EndGame(false);
    s.scene.GetDriver().Restart();
    EXPECT_FALSE(s.prompt->ActiveSelf());
}
