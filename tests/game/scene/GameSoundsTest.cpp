/*
 * Drives a GameSounds component directly through its event methods and checks the outcome against
 * the backend's played-sound count and its last sound's name and pitch. Counts are compared as
 * differences around a call, or from zero in a fresh engine, so an unexpected extra sound fails a
 * test as surely as a missing one. The sound switch and the music's progress are static and
 * outlive a component, so the fixture resets both around each test. Frames are stepped only where
 * game time matters: the knock window and the music loop.
 */
#include <gtest/gtest.h>

#include <utility>

#include "game/scene/GameSounds.h"
#include "game/scene/SoundSynth.h"
#include "platform/engine/GameObject.h"
#include "tests/support/HeadlessEngine.h"

namespace {

class GameSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameSounds::SetSoundOn(true);
        GameSounds::RestartMusic();
        engine_.Step();
        sounds_ = &Engine::GameObject::Create("Sounds").AddComponent<GameSounds>();
        // Music would otherwise start on a stepped frame and add to the counts; the music test
        // turns it back on itself.
        sounds_->playMusic = false;
    }
    // Some tests leave the switch off, and as static state it would mute whatever runs next in the
    // process.
    void TearDown() override {
        GameSounds::SetSoundOn(true);
        GameSounds::RestartMusic();
    }
    TestSupport::HeadlessEngine engine_;
    // Not owned: the component belongs to its game object in the engine's scene.
    GameSounds* sounds_ = nullptr;
};

TEST_F(GameSoundsTest, LandingsRiseInPitchAndThePreStartIsSilent) {
    auto& backend = engine_.Backend();
    sounds_->OnScore(0);
    EXPECT_EQ(backend.PlayedSoundCount(), 0);
    float previous = 0;
    for (int score : {1, 2, 10}) {
        sounds_->OnScore(score);
        EXPECT_EQ(backend.LastSoundName(), "landing");
        EXPECT_GT(backend.LastSoundPitch(), previous) << score;
        previous = backend.LastSoundPitch();
    }
    EXPECT_FLOAT_EQ(sounds_->LandingPitch(1), 1.0f);
    // The rise is capped, so a very long game ends on maximumPitch rather than climbing on.
    EXPECT_FLOAT_EQ(sounds_->LandingPitch(1000), sounds_->maximumPitch);
    EXPECT_EQ(backend.PlayedSoundCount(), 3);
}

TEST_F(GameSoundsTest, TheFanfarePlaysOncePerGameWhenABestWasBeaten) {
    struct Case {
        int bestAtWake;
        int fanfares;
    } cases[] = {{5, 1}, {0, 0}};
    // The first best score a component hears is its baseline, so each case needs a new one. From
    // 5, the 6 beats it and plays, and the 7 adds nothing; from 0 there was no best to beat, so
    // both stay silent.
    for (const Case& c : cases) {
        auto& sounds = Engine::GameObject::Create("Sounds").AddComponent<GameSounds>();
        const int before = engine_.Backend().PlayedSoundCount();
        sounds.OnBestScore(c.bestAtWake);  // the scene wakes showing the stored best
        sounds.OnBestScore(6);
        sounds.OnBestScore(7);
        EXPECT_EQ(engine_.Backend().PlayedSoundCount() - before, c.fanfares) << c.bestAtWake;
    }
}

TEST_F(GameSoundsTest, DropAndFall) {
    sounds_->OnIngredientDropped();
    EXPECT_EQ(engine_.Backend().LastSoundName(), "drop");
    sounds_->OnGameEnded();
    EXPECT_EQ(engine_.Backend().LastSoundName(), "fall");
}

TEST_F(GameSoundsTest, KnocksComeOnlyAfterTheEndFromHardImpactsAFewAtATime) {
    auto& backend = engine_.Backend();
    sounds_->OnImpact(IngredientType::Patty, 8.0f);  // a landing in play has its own sound
    EXPECT_EQ(backend.PlayedSoundCount(), 0);
    sounds_->OnGameEnded();
    const int afterFall = backend.PlayedSoundCount();
    sounds_->OnImpact(IngredientType::Patty, sounds_->knockThreshold * 0.9f);
    EXPECT_EQ(backend.PlayedSoundCount(), afterFall);

    // A pile landing at once: only a few knocks start together, more once the window has passed.
    for (int i = 0; i < 10; ++i) sounds_->OnImpact(IngredientType::Bun, 5.0f);
    // No frame passes between the ten impacts, so they all fall in one window.
    EXPECT_EQ(backend.PlayedSoundCount() - afterFall, sounds_->knocksPerWindow);
    EXPECT_EQ(backend.LastSoundName(), "impact");
    engine_.StepSeconds(sounds_->knockWindow + 0.02f);
    for (int i = 0; i < 10; ++i) sounds_->OnImpact(IngredientType::Bun, 5.0f);
    EXPECT_EQ(backend.PlayedSoundCount() - afterFall, 2 * sounds_->knocksPerWindow);

    // A harder strike rings brighter; kinds differ.
    float pitch[3];
    const std::pair<IngredientType, float> strikes[3] = {
        {IngredientType::Cheese, 2.0f}, {IngredientType::Cheese, 9.0f}, {IngredientType::Patty, 9.0f}};
    for (int i = 0; i < 3; ++i) {
        // Without the wait the window could still be full, and the pitch read would be the
        // previous strike's.
        engine_.StepSeconds(sounds_->knockWindow + 0.02f);
        sounds_->OnImpact(strikes[i].first, strikes[i].second);
        pitch[i] = backend.LastSoundPitch();
    }
    EXPECT_GT(pitch[1], pitch[0]);
    EXPECT_NE(pitch[2], pitch[1]);

    GameSounds::SetSoundOn(false);
    const int off = backend.PlayedSoundCount();
    // Lets the window empty, so the silence can only come from the switch.
    engine_.StepSeconds(sounds_->knockWindow + 0.02f);
    sounds_->OnImpact(IngredientType::Bun, 9.0f);
    EXPECT_EQ(backend.PlayedSoundCount(), off);
}

TEST_F(GameSoundsTest, TheMusicLoopsQuieterThanTheEffectsAndTheSwitchSilencesEverything) {
    auto& backend = engine_.Backend();
    EXPECT_LT(sounds_->musicVolume, sounds_->volume);
    sounds_->playMusic = true;
    const int before = backend.PlayedSoundCount();
    engine_.Step();
    EXPECT_EQ(backend.LastSoundName(), "music");
    // Playing at a raised or lowered pitch changes the duration, so the clip's length is divided
    // by it.
    const float length = SoundSynth::Music()->Length() / SoundSynth::MusicPitch;
    EXPECT_NEAR(length, 4.0f, 0.01f);
    EXPECT_FLOAT_EQ(backend.LastSoundPitch(), SoundSynth::MusicPitch);
    // Stops 0.1 s short of the loop's end; the next 0.2 s carries it past, into the second round.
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
    next.OnScore(3);
    next.OnGameEnded();
    // Longer than a whole round, so a loop due to start again would show in the count.
    engine_.StepSeconds(length + 1.5f);
    EXPECT_EQ(backend.PlayedSoundCount(), off);
}

}  // namespace
