#include <gtest/gtest.h>

#include <algorithm>

#include "game/scene/GameSounds.h"
#include "game/scene/SoundSynth.h"
#include "platform/engine/GameObject.h"
#include "tests/support/HeadlessEngine.h"

namespace {

TEST(SoundSynthTest, EveryClipIsAudibleBoundedAndEndsSilently) {
    for (const auto& clip :
         {SoundSynth::Drop(), SoundSynth::Landing(), SoundSynth::Fall(), SoundSynth::NewBest(),
          SoundSynth::Perfect(), SoundSynth::Impact(), SoundSynth::Music()}) {
        ASSERT_FALSE(clip->samples.empty()) << clip->name;
        EXPECT_GT(clip->Length(), 0.05f) << clip->name;
        EXPECT_LT(clip->Length(), clip->name == "music" ? 8.0f : 1.5f) << clip->name;
        float peak = 0;
        for (float v : clip->samples) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.05f) << clip->name;
        EXPECT_LE(peak, 1.0f) << clip->name;
        EXPECT_NEAR(clip->samples.front(), 0.0f, 1e-3f) << clip->name;  // no click at either end
        EXPECT_NEAR(clip->samples.back(), 0.0f, 1e-3f) << clip->name;
    }
    EXPECT_EQ(SoundSynth::Landing()->samples, SoundSynth::Landing()->samples);  // deterministic
}

class GameSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameSounds::SetSoundOn(true);
        GameSounds::RestartMusic();
        engine_.Step();
        sounds_ = &Engine::GameObject::Create("Sounds").AddComponent<GameSounds>();
        sounds_->playMusic = false;
    }
    void TearDown() override {
        GameSounds::SetSoundOn(true);
        GameSounds::RestartMusic();
    }
    TestSupport::HeadlessEngine engine_;
    GameSounds* sounds_ = nullptr;
};

TEST_F(GameSoundsTest, LandingsRiseInPitchAndThePreStartIsSilent) {
    auto& backend = engine_.Backend();
    sounds_->OnScoreText("0");
    EXPECT_EQ(backend.PlayedSoundCount(), 0);
    float previous = 0;
    for (const char* score : {"1", "2", "10"}) {
        sounds_->OnScoreText(score);
        EXPECT_EQ(backend.LastSoundName(), "landing");
        EXPECT_GT(backend.LastSoundPitch(), previous) << score;
        previous = backend.LastSoundPitch();
    }
    EXPECT_FLOAT_EQ(sounds_->LandingPitch(1), 1.0f);
    EXPECT_FLOAT_EQ(sounds_->LandingPitch(1000), sounds_->maximumPitch);
    sounds_->OnScoreText("x");
    EXPECT_EQ(backend.PlayedSoundCount(), 3);
}

TEST_F(GameSoundsTest, TheFanfarePlaysOncePerGameWhenABestWasBeaten) {
    struct Case {
        const char* bestAtWake;
        int fanfares;
    } cases[] = {{"5", 1}, {"0", 0}};
    for (const Case& c : cases) {
        auto& sounds = Engine::GameObject::Create("Sounds").AddComponent<GameSounds>();
        const int before = engine_.Backend().PlayedSoundCount();
        sounds.OnBestScoreText(c.bestAtWake);  // the scene wakes showing the stored best
        sounds.OnBestScoreText("6");
        sounds.OnBestScoreText("7");
        EXPECT_EQ(engine_.Backend().PlayedSoundCount() - before, c.fanfares) << c.bestAtWake;
    }
}

TEST_F(GameSoundsTest, DropAndFall) {
    sounds_->OnIngredientDropped();
    EXPECT_EQ(engine_.Backend().LastSoundName(), "drop");
    sounds_->OnGameEnded();
    EXPECT_EQ(engine_.Backend().LastSoundName(), "fall");
}

TEST_F(GameSoundsTest, TheFallKnocksAsItGoesDown) {
    auto& backend = engine_.Backend();
    sounds_->OnGameEnded();
    const int afterFall = backend.PlayedSoundCount();
    engine_.StepSeconds(1.2f);
    EXPECT_EQ(backend.PlayedSoundCount() - afterFall, 5);
    EXPECT_EQ(backend.LastSoundName(), "impact");
    sounds_->OnPerfectLanding();
    EXPECT_EQ(backend.LastSoundName(), "perfect");
}

TEST_F(GameSoundsTest, TheMusicLoopsQuieterThanTheEffectsAndTheSwitchSilencesEverything) {
    auto& backend = engine_.Backend();
    EXPECT_LT(sounds_->musicVolume, sounds_->volume);
    sounds_->playMusic = true;
    const int before = backend.PlayedSoundCount();
    engine_.Step();
    EXPECT_EQ(backend.LastSoundName(), "music");
    const float length = SoundSynth::Music()->Length() / SoundSynth::MusicPitch;
    EXPECT_NEAR(length, 4.0f, 0.01f);
    EXPECT_FLOAT_EQ(backend.LastSoundPitch(), SoundSynth::MusicPitch);
    engine_.StepSeconds(length - 0.1f);
    EXPECT_EQ(backend.PlayedSoundCount() - before, 1);  // one round at a time
    engine_.StepSeconds(0.2f);
    EXPECT_EQ(backend.PlayedSoundCount() - before, 2);
    // A restart makes a new scene's sounds: the loop already playing goes on, not a second one.
    auto& next = Engine::GameObject::Create("Sounds").AddComponent<GameSounds>();
    engine_.Step();
    EXPECT_EQ(backend.PlayedSoundCount() - before, 2);

    GameSounds::SetSoundOn(false);
    const int off = backend.PlayedSoundCount();
    sounds_->OnIngredientDropped();
    next.OnScoreText("3");
    next.OnGameEnded();
    engine_.StepSeconds(length + 1.5f);
    EXPECT_EQ(backend.PlayedSoundCount(), off);
}

}  // namespace
