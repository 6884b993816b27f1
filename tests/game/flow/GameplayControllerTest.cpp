// The gameplay flow: discovery on wake, the order of effects of every transition, nesting, and the
// queries a gameplay component reads.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/flow/GameplayController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "tests/game/flow/FlowFixture.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using FlowTest::Journal;
using testing::ElementsAre;
using testing::IsEmpty;

// Runs each test against the recorded scene: the controller with recorder a on its object, b and d
// below it, c below b, and an inactive recorder that is not discovered. Tests start in the first
// pre-start with the wake already in the journal, so those that check later transitions clear it
// first.
class GameplayControllerTest : public testing::Test {
protected:
    FlowTest::FlowScene scene;
    // Declared after the scene because the build list keeps a reference to it: members are built
    // in declaration order and destroyed in reverse, so the scene outlives the engine that writes
    // into it.
    TestSupport::HeadlessEngine engine{FlowTest::FlowBuildList(scene)};

    // One step loads the scene and runs its first frame, which leaves 16 journal entries and the
    // controller waiting in pre-start.
    void SetUp() override { engine.Step(1); }
    // Dereferenced anew on each call, because a scene reload assigns a different controller to the
    // reference.
    GameplayController& Controller() { return *scene.controller; }
    // Requests go up through component b, as a gameplay component's would.
    FlowTest::Recorder& B() { return *scene.b; }
    void Clear() { Journal().clear(); }
};

TEST_F(GameplayControllerTest, FirstFrameInitialisesInTreeOrderEntersAndPreStartsBeforeControllerStarted) {
    // The walk is depth first, so c, the child of b, comes before b's sibling d. Each phase passes
    // through all four components before its announcement and before the next phase begins.
    // controllerStartedEvent comes last because entering gameplay mode runs the first pre-start
    // inside itself.
    EXPECT_THAT(Journal(),
                ElementsAre("a.OnInitialise()", "b.OnInitialise()", "c.OnInitialise()", "d.OnInitialise()",
                            "a.OnEnterGameplayMode()", "b.OnEnterGameplayMode()", "c.OnEnterGameplayMode()",
                            "d.OnEnterGameplayMode()", "EnteredGameplayModeAction",
                            "a.OnPreStartGameplay(false)", "b.OnPreStartGameplay(false)",
                            "c.OnPreStartGameplay(false)", "d.OnPreStartGameplay(false)",
                            "StartedPreGameplayAction", "gameplayPreStartEvent", "controllerStartedEvent"));
    EXPECT_EQ(Controller().GameplayBehaviourCount(), 4u);
    EXPECT_TRUE(Controller().IsGameplayModeActive());
    EXPECT_TRUE(Controller().IsInPreStart());
    EXPECT_FALSE(Controller().IsPlayingGame());
    EXPECT_FALSE(Controller().IsInEndGame());
    EXPECT_FALSE(Controller().IsPaused());
    EXPECT_EQ(B().GetGameplayController(), &Controller());
}

TEST_F(GameplayControllerTest, EachComponentIsSubscribedBeforeItsOwnInitialiseAndTheNextOneAfter) {
    // Rebuild the wake by hand on a fresh object so the moment of each subscription can be observed.
    Engine::GameObject& root = Engine::GameObject::Create("Second");
    // Kept inactive while it is assembled, so the controller does not wake before the child and
    // the hook are in place.
    root.SetActive(false);
    root.AddComponent<GameplayController>();
    auto& first = root.AddComponent<FlowTest::Recorder>("first");
    auto& second =
        Engine::GameObject::Create("Child", root.GetTransform()).AddComponent<FlowTest::Recorder>("second");
    std::vector<std::size_t> seen;
    // The hook takes both subscriber counts at the moment the first component reports its
    // initialisation, since afterwards both would read 1.
    first.onHook = [&](const std::string& hook) {
        if (hook == "OnInitialise()")
            seen = {first.RequestStartGameplayAction.Count(), second.RequestStartGameplayAction.Count()};
    };
    // Activation wakes the controller within this call, so the counts can be read without stepping
    // a frame.
    root.SetActive(true);
    // Subscribing and initialising happen in one pass, component by component: the first is
    // already connected (1) while the second is not yet (0). A request raised by the first
    // component's OnInitialise is therefore heard, but one raised then through the second would
    // not be.
    EXPECT_THAT(seen, ElementsAre(1u, 0u));
    EXPECT_EQ(second.RequestStartGameplayAction.Count(), 1u);
}

TEST_F(GameplayControllerTest, ComponentsInactiveAtWakeAreNeverDrivenAndTheirRequestsReachNobody) {
    FlowTest::Recorder& off = *scene.inactive;
    EXPECT_FALSE(off.RequestEndGameplayAction.HasSubscribers());
    // Discovery ran at the wake, so activating the object afterwards does not connect it.
    off.GetGameObject().SetActive(true);
    Clear();
    off.RequestEndGameplayAction.Invoke(false);
    off.HandledPreStartGameplayAction.Invoke();
    Controller().ResetGameplay();
    EXPECT_FALSE(Controller().IsInEndGame());
    EXPECT_FALSE(Controller().IsPlayingGame());
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: "off.OnExitGameplay()" would give 0, while "a.OnExitGameplay()" gives npos.
    for (const std::string& line : Journal()) EXPECT_NE(line.rfind("off.", 0), 0u) << line;
    // Without a controller the two queries differ: the mode query answers false, while the pause
    // query throws.
    EXPECT_FALSE(off.IsGameplayModeActive());
    EXPECT_THROW(off.IsPaused(), std::logic_error);

    // Added after the wake: not driven either.
    auto& late = Controller().GetGameObject().AddComponent<FlowTest::Recorder>("late");
    EXPECT_FALSE(late.HandledPreStartGameplayAction.HasSubscribers());
}

TEST_F(GameplayControllerTest, EndEventOrderDependsOnTheOutcome) {
    struct Case {
        bool success;
        std::vector<std::string> expected;
    };
    // Both outcomes finish with EndedGameAction and gameplayEndEvent. Success has eight entries
    // because GameplayCompleteAction follows its event; failure has seven, as that action is not
    // raised.
    const std::vector<Case> cases = {
        {true,
         {"a.OnEndGameplay(true)", "b.OnEndGameplay(true)", "c.OnEndGameplay(true)", "d.OnEndGameplay(true)",
          "gameplayCompleteSuccessEvent", "GameplayCompleteAction", "EndedGameAction", "gameplayEndEvent"}},
        {false,
         {"a.OnEndGameplay(false)", "b.OnEndGameplay(false)", "c.OnEndGameplay(false)",
          "d.OnEndGameplay(false)", "gameplayCompleteFailedEvent", "EndedGameAction", "gameplayEndEvent"}},
    };
    for (const Case& c : cases) {
        // Starts a game in each pass, so that IsPlayingGame has a true value for the end to clear.
        // The second pass starts straight from the end state of the first.
        B().HandledPreStartGameplayAction.Invoke();
        Clear();
        B().RequestEndGameplayAction.Invoke(c.success);
        EXPECT_EQ(Journal(), c.expected) << c.success;
        EXPECT_EQ(Controller().GameplaySuccess(), c.success);
        EXPECT_FALSE(Controller().IsPlayingGame());
        EXPECT_TRUE(Controller().IsInEndGame());
        EXPECT_TRUE(Controller().IsGameplayModeActive());
    }
}

TEST_F(GameplayControllerTest, StartReportsRunTheStartEveryTime) {
    Clear();
    B().HandledPreStartGameplayAction.Invoke();
    // This report arrives while a game is already being played and is not filtered out, so the
    // full sequence of six entries runs again and the journal holds twelve.
    B().HandledPreStartGameplayAction.Invoke();
    const std::vector<std::string> once = {"a.OnStartGameplay()",   "b.OnStartGameplay()",
                                           "c.OnStartGameplay()",   "d.OnStartGameplay()",
                                           "StartedGameplayAction", "gameplayStartedEvent"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(Journal(), twice);
    EXPECT_FALSE(Controller().IsInPreStart());
    EXPECT_TRUE(Controller().IsPlayingGame());
    EXPECT_TRUE(GameplayController::HasPlayedSinceBoot());
}

TEST_F(GameplayControllerTest, ForceInstantRestartPreStartsAsRestartThenStarts) {
    B().HandledPreStartGameplayAction.Invoke();
    // The game is ended first so that the end flag is set and the restart has something to clear.
    B().RequestEndGameplayAction.Invoke(false);
    Clear();
    // Both phases run inside this one call. The start does not wait for a component to report its
    // pre-start as handled, and no frame passes between them.
    Controller().ForceInstantRestart();
    EXPECT_THAT(
        Journal(),
        ElementsAre("a.OnPreStartGameplay(true)", "b.OnPreStartGameplay(true)", "c.OnPreStartGameplay(true)",
                    "d.OnPreStartGameplay(true)", "StartedPreGameplayAction", "gameplayPreStartEvent",
                    "a.OnStartGameplay()", "b.OnStartGameplay()", "c.OnStartGameplay()",
                    "d.OnStartGameplay()", "StartedGameplayAction", "gameplayStartedEvent"));
    EXPECT_TRUE(Controller().IsPlayingGame());
    EXPECT_FALSE(Controller().IsInPreStart());
    EXPECT_FALSE(Controller().IsInEndGame());
}

TEST_F(GameplayControllerTest, RestartRequestAndResetGameplayGoBackToPreStartAsARestart) {
    // The first pass goes through ResetGameplay and the second through the request; both must give
    // the same journal, with true as the restart argument.
    for (int viaRequest = 0; viaRequest < 2; ++viaRequest) {
        B().HandledPreStartGameplayAction.Invoke();
        // Ends with success because a stored true can be told apart from an outcome that was reset
        // to false.
        B().RequestEndGameplayAction.Invoke(true);
        Clear();
        if (viaRequest) {
            B().RequestRestartGameplayAction.Invoke();
        } else {
            Controller().ResetGameplay();
        }
        EXPECT_THAT(Journal(), ElementsAre("a.OnPreStartGameplay(true)", "b.OnPreStartGameplay(true)",
                                           "c.OnPreStartGameplay(true)", "d.OnPreStartGameplay(true)",
                                           "StartedPreGameplayAction", "gameplayPreStartEvent"));
        EXPECT_TRUE(Controller().IsInPreStart());
        EXPECT_FALSE(Controller().IsPlayingGame());
        EXPECT_FALSE(Controller().IsInEndGame());
        // The outcome of the last game is still there through the next pre-start.
        EXPECT_TRUE(B().PlayerGameplaySuccess());
    }
}

TEST_F(GameplayControllerTest, PauseRequestsEqualToIsPausedDoNothingAndEnteringResetsPauseSilently) {
    Clear();
    // The game is not paused yet, so asking for false changes nothing and calls no hook.
    B().RequestPauseAction.Invoke(false);
    EXPECT_THAT(Journal(), IsEmpty());
    B().RequestPauseAction.Invoke(true);
    // The repeated request is dropped, so four entries are expected and not eight.
    B().RequestPauseAction.Invoke(true);
    EXPECT_THAT(Journal(), ElementsAre("a.OnPauseGameplay(true)", "b.OnPauseGameplay(true)",
                                       "c.OnPauseGameplay(true)", "d.OnPauseGameplay(true)"));
    EXPECT_TRUE(B().IsPaused());

    Clear();
    // Despite its name, this request enters gameplay mode again, through to
    // controllerStartedEvent, and does not start play. It clears the pause flag without calling
    // OnPauseGameplay(false), so a component that reacted to the pause gets no matching call from
    // this path.
    B().RequestStartGameplayAction.Invoke();
    EXPECT_FALSE(Controller().IsPaused());
    for (const std::string& line : Journal())
        EXPECT_EQ(line.find("OnPauseGameplay"), std::string::npos) << line;
    EXPECT_EQ(Journal().back(), "controllerStartedEvent");
}

TEST_F(GameplayControllerTest, ExitClearsThePhaseFlagsButKeepsPauseAndOutcome) {
    B().HandledPreStartGameplayAction.Invoke();
    B().RequestEndGameplayAction.Invoke(true);
    B().RequestPauseAction.Invoke(true);
    Clear();
    B().RequestExitGameplayAction.Invoke();
    EXPECT_THAT(Journal(), ElementsAre("a.OnExitGameplay()", "b.OnExitGameplay()", "c.OnExitGameplay()",
                                       "d.OnExitGameplay()", "ExitedGameAction", "gameplayExitEvent"));
    EXPECT_FALSE(Controller().IsGameplayModeActive());
    EXPECT_FALSE(Controller().IsInPreStart());
    EXPECT_FALSE(Controller().IsPlayingGame());
    EXPECT_FALSE(Controller().IsInEndGame());
    // Pause and outcome are not phase flags, so code that reads them after an exit still sees the
    // values of the last game.
    EXPECT_TRUE(Controller().IsPaused());
    EXPECT_TRUE(Controller().GameplaySuccess());
    // The controller still exists here, so this false comes from the cleared flag and not from a
    // missing controller.
    EXPECT_FALSE(B().IsGameplayModeActive());
}

TEST_F(GameplayControllerTest, EndHandledPassesTheStoredOutcomeAndChangesNoFlag) {
    B().HandledPreStartGameplayAction.Invoke();
    B().RequestEndGameplayAction.Invoke(true);
    Clear();
    // The request carries no argument; the true passed to the hooks is the outcome stored by the
    // end request above.
    B().HandledEndGameplayAction.Invoke();
    EXPECT_THAT(Journal(), ElementsAre("a.OnEndGameplayHandled(true)", "b.OnEndGameplayHandled(true)",
                                       "c.OnEndGameplayHandled(true)", "d.OnEndGameplayHandled(true)",
                                       "HandledEndGameAction"));
    EXPECT_TRUE(Controller().IsInEndGame());
    EXPECT_TRUE(Controller().IsGameplayModeActive());
}

TEST_F(GameplayControllerTest, ARequestFromInsideAHookRunsNestedBeforeTheWalkGoesOn) {
    // Recorder a is first in the walk, so the end is requested while b, c and d have not yet been
    // told of the start.
    scene.a->onHook = [this](const std::string& hook) {
        // The nested end comes back to this hook as "OnEndGameplay(false)", which does not match,
        // so the request is not raised again.
        if (hook == "OnStartGameplay()") scene.a->RequestEndGameplayAction.Invoke(false);
    };
    Clear();
    B().HandledPreStartGameplayAction.Invoke();
    // Requests are not queued: b, c and d receive OnEndGameplay before their OnStartGameplay, and
    // the start announcements come after the game has ended. A component cannot rely on seeing the
    // start first.
    EXPECT_THAT(
        Journal(),
        ElementsAre("a.OnStartGameplay()", "a.OnEndGameplay(false)", "b.OnEndGameplay(false)",
                    "c.OnEndGameplay(false)", "d.OnEndGameplay(false)", "gameplayCompleteFailedEvent",
                    "EndedGameAction", "gameplayEndEvent", "b.OnStartGameplay()", "c.OnStartGameplay()",
                    "d.OnStartGameplay()", "StartedGameplayAction", "gameplayStartedEvent"));
    // The outer start wrote its flags before the nested end; nothing after the walk rewrites them.
    EXPECT_FALSE(Controller().IsPlayingGame());
    EXPECT_TRUE(Controller().IsInEndGame());
}

TEST_F(GameplayControllerTest, NothingIsValidatedAnEndInPreStartLeavesBothFlags) {
    // Ending sets its own flag and leaves the pre-start flag alone, so the phase flags do not
    // exclude one another, and one of them being set says nothing about the others.
    B().RequestEndGameplayAction.Invoke(false);
    EXPECT_TRUE(Controller().IsInPreStart());
    EXPECT_TRUE(Controller().IsInEndGame());
}

TEST_F(GameplayControllerTest, GameplayTimeIsStoredAsGivenAndNoPhaseChangeResetsIt) {
    EXPECT_EQ(B().CurrentGameplayTime(), 0.0f);
    Clear();
    // 12.5 is exact in binary floating point, so the stored value can be compared for equality.
    // Storing it calls no hook and announces nothing.
    B().SetGameplayTimeAction.Invoke(12.5f);
    EXPECT_THAT(Journal(), IsEmpty());
    // Passes through start, end, instant restart, exit and a new entry, so a reset in one of these
    // transitions would show in the final check.
    B().HandledPreStartGameplayAction.Invoke();
    B().RequestEndGameplayAction.Invoke(false);
    Controller().ForceInstantRestart();
    B().RequestExitGameplayAction.Invoke();
    B().RequestStartGameplayAction.Invoke();
    EXPECT_EQ(B().CurrentGameplayTime(), 12.5f);
}

TEST_F(GameplayControllerTest, QueriesWithoutAControllerAndAfterItIsDestroyed) {
    // No controller ever discovers this component. The mode and has-played queries still answer
    // false, while those that need a controller's state throw.
    auto& loose = Engine::GameObject::Create("Loose").AddComponent<FlowTest::Recorder>("loose");
    EXPECT_FALSE(loose.IsGameplayModeActive());
    EXPECT_FALSE(loose.HasPlayedSinceBoot());
    EXPECT_THROW(loose.IsInPreStart(), std::logic_error);
    EXPECT_THROW(loose.IsPlayingGame(), std::logic_error);
    EXPECT_THROW(loose.IsInEndGame(), std::logic_error);
    EXPECT_THROW(loose.CurrentGameplayTime(), std::logic_error);
    EXPECT_THROW(loose.PlayerGameplaySuccess(), std::logic_error);

    // b outlives its controller when only the controller component goes.
    EXPECT_TRUE(B().IsGameplayModeActive());
    // Destroys the component alone; its object and the recorders on and below it stay, so b can be
    // asked once its controller is gone.
    Engine::Destroy(Controller());
    engine.Step(1);
    EXPECT_FALSE(B().IsGameplayModeActive());
    EXPECT_THROW(B().IsPaused(), std::logic_error);
    B().RequestEndGameplayAction.Invoke(false);  // reaches nobody, harmlessly
}

TEST_F(GameplayControllerTest, HasPlayedSinceBootIsSetByTheFirstStartAndSurvivesAReload) {
    EXPECT_FALSE(GameplayController::HasPlayedSinceBoot());
    B().HandledPreStartGameplayAction.Invoke();
    EXPECT_TRUE(B().HasPlayedSinceBoot());
    // Compares instance ids and not addresses, because a new controller could be allocated where
    // the old one was.
    const int old = scene.controller->GetInstanceId();
    // Loading scene 0 runs the builder again, which points the references in the fixture at the
    // new objects.
    Engine::SceneManager::LoadScene(0);
    engine.Step(1);
    ASSERT_TRUE(scene.controller);
    EXPECT_NE(scene.controller->GetInstanceId(), old);
    EXPECT_TRUE(scene.controller->IsInPreStart());
    EXPECT_FALSE(scene.controller->IsPlayingGame());
    // The new controller is back in pre-start with no game played, so this true is held for the
    // process and not by the controller.
    EXPECT_TRUE(GameplayController::HasPlayedSinceBoot());
    EXPECT_TRUE(scene.b->HasPlayedSinceBoot());
}

}  // namespace
