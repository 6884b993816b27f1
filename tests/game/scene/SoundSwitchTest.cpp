/*
 * Checks that a sound switch flips the process-wide sound state, shows it on its labels and stores
 * it, and that a new switch takes up the stored choice as it wakes. The sound state is shared by
 * the whole process, so it is set to on before and after each test.
 */
#include <gtest/gtest.h>

#include "game/scene/GameSounds.h"
#include "game/scene/SoundSwitch.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ui/Text.h"
#include "tests/support/HeadlessEngine.h"

namespace {

class SoundSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameSounds::SetSoundOn(true);
        engine_.Step();
    }
    void TearDown() override { GameSounds::SetSoundOn(true); }

    SoundSwitch& Make(Engine::Text& label) {
        auto& object = Engine::GameObject::Create("Switch");
        // Were the object active, the component could wake inside AddComponent with its labels
        // still empty, and the text would miss the first update.
        object.SetActive(false);  // wakes with its labels set, as a scene's would
        auto& s = object.AddComponent<SoundSwitch>();
        s.labels = {Engine::Ref<Engine::Text>(label)};
        object.SetActive(true);
        return s;
    }
    TestSupport::HeadlessEngine engine_;
};

TEST_F(SoundSwitchTest, AClickTurnsTheSoundOffAndOnAndTheChoiceOutlivesTheScene) {
    auto& label = Engine::GameObject::Create("Label").AddComponent<Engine::Text>();
    SoundSwitch& first = Make(label);
    EXPECT_EQ(label.GetText(), "Sound on");
    first.OnToggle();
    EXPECT_FALSE(GameSounds::SoundOn());
    EXPECT_EQ(label.GetText(), "Sound off");
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(SoundSwitch::SoundOffSaveKey), 1);

    // The next launch: the stored choice applies as the switch wakes.
    GameSounds::SetSoundOn(true);
    // Sound was just forced back on, so finding it off after Make shows that the second switch
    // read the stored 1. The first switch is still in the scene.
    auto& again = Engine::GameObject::Create("Label").AddComponent<Engine::Text>();
    SoundSwitch& second = Make(again);
    EXPECT_FALSE(GameSounds::SoundOn());
    EXPECT_EQ(again.GetText(), "Sound off");
    second.OnToggle();
    EXPECT_TRUE(GameSounds::SoundOn());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(SoundSwitch::SoundOffSaveKey), 0);
}

}  // namespace
