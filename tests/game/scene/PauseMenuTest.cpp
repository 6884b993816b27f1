// The pause overlay: what opens and closes it, that the game's clock stands still under it, and that an
// advert closing meanwhile cannot start the clock again.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/adverts/AdvertController.h"
#include "game/ads/AdvertDisplay.h"
#include "game/scene/GameSounds.h"
#include "game/scene/PauseMenu.h"
#include "game/scene/SoundSwitch.h"
#include "platform/adnet/AdService.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using Keld::Adverts::AdType;
using Keld::Adverts::AdvertController;

/// Records the pause notices behaviours hear.
class PauseListener : public Engine::Behaviour {
public:
    PauseListener() = default;
    PauseListener(const PauseListener&) = default;
    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
    // One entry per notice in the order it came, true for a pause and false for a return, so a
    // test compares the whole history and a doubled notice fails it.
    std::vector<bool> heard;
    int quits = 0;

protected:
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
    void OnApplicationQuit() override { ++quits; }
};

// The one scene is left empty: the tests make their own objects in it once the engine has taken
// its first step.
Engine::BuildList OneScene() {
    Engine::BuildList list;
    list.Add("Game", [](Engine::Scene&) {});
    return list;
}

class PauseMenuTest : public ::testing::Test {
protected:
    // Some tests call this again in their body to start over on a new engine. That also replaces
    // the listener, so its history starts empty, but menu still points into the old engine until
    // CreateMenu runs.
    void SetUp() override {
        GameSounds::SetSoundOn(true);  // the switch is process-wide
        // Destroys the old engine before the new one is built. The assignment alone would
        // construct the second while the first was still alive.
        engine.reset();
        engine = std::make_unique<TestSupport::HeadlessEngine>(OneScene());
        engine->Step(1);
        listener = &Engine::GameObject::Create("Listener").AddComponent<PauseListener>();
    }
    // Must follow SetUp, as the menu is created in the running engine. The step gives it one frame
    // before a test looks at it.
    void CreateMenu(bool pauseOnFocusLoss = true) {
        PauseMenu::Settings s;
        s.pauseOnFocusLoss = pauseOnFocusLoss;
        menu = &PauseMenu::Create(s);
        engine->Step(1);
    }
    /// Taps the centre of one of the overlay's controls.
    void Press(const char* control) {
        // An ASSERT or FAIL in here ends Press but not the test that called it, which goes on to
        // its next check with the failure recorded.
        Engine::GameObject* overlay = menu->Overlay();
        ASSERT_NE(overlay, nullptr);
        // Looks through the overlay's direct children and takes the first with the name; a control
        // nested deeper would end in the failure below.
        for (std::size_t i = 0; i < overlay->ChildCount(); ++i) {
            Engine::GameObject& child = overlay->ChildAt(i);
            if (child.Name() != control) continue;
            // The tap enters at the backend as a screen position, so the control has to be on show
            // and on top there to get it. Calling its handler directly would not prove that.
            engine->Backend().Tap(child.GetComponent<Engine::RectTransform>()->ScreenRect().Center());
            engine->Step(2);
            return;
        }
        FAIL() << "no control " << control;
    }
    /// Whether scaled time moves over a few frames.
    bool ClockRuns() {
        // Asking costs five frames: the engine really advances, so anything timed in the test
        // moves on with it.
        const float before = Engine::Time::CurrentTime();
        engine->Step(5);
        return Engine::Time::CurrentTime() > before;
    }

    void TearDown() override { GameSounds::SetSoundOn(true); }

    // Owns the world that the two plain pointers below point into; both dangle once it is reset.
    std::unique_ptr<TestSupport::HeadlessEngine> engine;
    PauseListener* listener = nullptr;
    PauseMenu* menu = nullptr;
};

TEST_F(PauseMenuTest, ThePauseKeyOpensItOverAStoppedClockAndResumesEitherWay) {
    CreateMenu();
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_TRUE(ClockRuns());
    EXPECT_FALSE(Engine::EventSystem::Current().IsScreenCovered());

    engine->Backend().PressPauseKey();
    engine->Step(1);
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_TRUE(Engine::Application::IsPaused());
    EXPECT_FALSE(ClockRuns());
    // Stopping by a separate pause leaves the scale to others, which the advert test at the end
    // relies on.
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f) << "the pause does not touch the time scale";
    EXPECT_TRUE(Engine::EventSystem::Current().IsScreenCovered()) << "taps and keys stay with the overlay";
    EXPECT_EQ(listener->heard, std::vector<bool>{true});

    engine->Backend().PressPauseKey();  // the key again resumes
    engine->Step(1);
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_TRUE(ClockRuns());
    EXPECT_EQ(listener->heard, (std::vector<bool>{true, false}));

    // A third opening, closed by the button this time. The history must then hold two full pairs,
    // so button and key each give exactly one notice.
    engine->Backend().PressPauseKey();
    engine->Step(1);
    Press(PauseMenu::ResumeButton);  // and so does the control
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_FALSE(Engine::Application::IsPaused());
    EXPECT_TRUE(ClockRuns());
    EXPECT_EQ(listener->heard, (std::vector<bool>{true, false, true, false}));
}

TEST_F(PauseMenuTest, LosingFocusOpensItWhenAskedAndComingBackDoesNotResume) {
    for (const bool onFocusLoss : {true, false}) {
        SCOPED_TRACE(onFocusLoss);
        // A new engine for each setting, because the checks below compare the listener's whole
        // history and need a closed menu to start from.
        SetUp();
        CreateMenu(onFocusLoss);
        engine->Backend().SimulatePause(true);
        engine->Step(2);
        EXPECT_EQ(menu->IsOpen(), onFocusLoss);
        engine->Backend().SimulatePause(false);
        engine->Step(2);
        EXPECT_EQ(menu->IsOpen(), onFocusLoss) << "the player resumes, not the window";
        // With the menu open the clock is still held after the focus is back; without it the
        // return alone has started the clock.
        EXPECT_EQ(ClockRuns(), !onFocusLoss);
        // One pause notice for the focus and the menu together; the return is news only without the menu.
        EXPECT_EQ(listener->heard, (onFocusLoss ? std::vector<bool>{true} : std::vector<bool>{true, false}));
        if (onFocusLoss) {
            Press(PauseMenu::ResumeButton);
            EXPECT_TRUE(ClockRuns());
            EXPECT_EQ(listener->heard, (std::vector<bool>{true, false}));
        }
    }
}

TEST_F(PauseMenuTest, SoundToggleIsTheSoundSwitchsChoiceAndQuitEndsTheProgram) {
    CreateMenu();
    engine->Backend().PressPauseKey();
    engine->Step(1);
    // No SoundSwitch exists yet, so the menu has to change the sound and store the choice by
    // itself.
    Press(PauseMenu::SoundButton);
    EXPECT_FALSE(GameSounds::SoundOn());
    // The stored value says that the sound is off, so it runs opposite to SoundOn: 1 for silence,
    // 0 for sound.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(SoundSwitch::SoundOffSaveKey), 1);
    // With a sound switch in the scene, the menu goes through it, so its own labels follow.
    Engine::GameObject& label = Engine::GameObject::Create("SwitchLabel");
    label.AddComponent<Engine::RectTransform>();
    Engine::Text& text = label.AddComponent<Engine::Text>();
    SoundSwitch& sceneSwitch = Engine::GameObject::Create("SoundSwitch").AddComponent<SoundSwitch>();
    sceneSwitch.labels = {Engine::Ref<Engine::Text>(text)};
    Press(PauseMenu::SoundButton);
    EXPECT_TRUE(GameSounds::SoundOn());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(SoundSwitch::SoundOffSaveKey), 0);
    EXPECT_EQ(text.GetText(), "Sound on");
    // Checked before the press, so that the request seen afterwards can only come from the quit
    // button.
    EXPECT_FALSE(engine->Runtime().QuitRequested());
    Press(PauseMenu::QuitButton);
    EXPECT_TRUE(engine->Runtime().QuitRequested());
}

TEST_F(PauseMenuTest, ClosingTheWindowWhilePausedQuitsAtOnceWithTheQuitNotice) {
    CreateMenu();
    engine->Backend().PressPauseKey();
    engine->Step(1);
    ASSERT_TRUE(menu->IsOpen());
    // The window closes with the overlay still open and the clock stopped, so quitting must not
    // wait for a resume or for scaled time.
    engine->Backend().SimulateQuit();
    EXPECT_EQ(engine->Runtime().Run(100), 1);
    // A count and not a flag, so a second quit notice would fail as well.
    EXPECT_EQ(listener->quits, 1);
}

TEST_F(PauseMenuTest, AStoredSoundChoiceIsAppliedAtStart) {
    // Stored after SetUp has turned the sound on and before the menu exists, so the silence found
    // below comes from creating the menu.
    Engine::PlayerPrefs::SetInt(SoundSwitch::SoundOffSaveKey, 1);
    CreateMenu();
    EXPECT_FALSE(GameSounds::SoundOn());
}

TEST_F(PauseMenuTest, AnAdvertClosingWhilePausedLeavesTheClockToTheResume) {
    // The ad network serves as the test says; it must be told so before the engine starts it.
    AdNetwork::ServeSettings scripted;
    scripted.Scripted = true;
    AdNetwork::AdService::Instance().Configure(scripted);
    // The fixture has already started one engine under the earlier settings; this second call
    // replaces it with one started under the scripted ones.
    SetUp();
    // The steps build on one another: the service reports ready, a frame passes, and then the load
    // can be finished by hand. The asserts stop the test if no advert came of it.
    AdNetwork::AdService::Instance().ReportReady();
    engine->Step(1);
    ASSERT_TRUE(AdNetwork::AdService::Instance().FinishLoad(AdNetwork::AdFormat::Interstitial));
    engine->Step(3);
    ASSERT_TRUE(AdvertController::HasAdOfType(AdType::Interstitial));
    CreateMenu();
    AdvertDisplay& display = Engine::GameObject::Create("Adverts").AddComponent<AdvertDisplay>(1);
    // The first start has to be reported before the pre-start, or no advert would be due yet.
    display.OnStartGameplay();
    display.OnPreStartGameplay(true);  // due at every pre-start after the first start
    ASSERT_TRUE(AdvertController::DisplayingAdOfType(AdType::Interstitial));
    // The clock is already stopped here by the advert alone, before the menu opens.
    EXPECT_FALSE(ClockRuns());

    engine->Backend().PressPauseKey();  // paused under the advert
    engine->Step(1);
    ASSERT_TRUE(menu->IsOpen());
    ASSERT_TRUE(AdNetwork::AdService::Instance().CloseInterstitial());
    engine->StepSeconds(0.5f);  // the close reaches the game through real-time timers
    // Two separate holds are at work: the advert works on the time scale and the menu on the
    // application's pause. Lifting the first must leave the second in place.
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f) << "the advert's own restore went through";
    EXPECT_FALSE(ClockRuns()) << "but the overlay still holds the clock";

    engine->Backend().PressPauseKey();
    engine->Step(1);
    // With the advert gone and the menu closed, nothing holds the clock any more.
    EXPECT_TRUE(ClockRuns());
}

}  // namespace
