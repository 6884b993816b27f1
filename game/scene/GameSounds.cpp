#include "game/scene/GameSounds.h"

#include <algorithm>
#include <charconv>

#include "game/scene/SoundSynth.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Time.h"

struct GameSounds::Clips {
    std::shared_ptr<const Engine::AudioClip> drop = SoundSynth::Drop();
    std::shared_ptr<const Engine::AudioClip> landing = SoundSynth::Landing();
    std::shared_ptr<const Engine::AudioClip> fall = SoundSynth::Fall();
    std::shared_ptr<const Engine::AudioClip> newBest = SoundSynth::NewBest();
    std::shared_ptr<const Engine::AudioClip> perfect = SoundSynth::Perfect();
    std::shared_ptr<const Engine::AudioClip> impact = SoundSynth::Impact();
};

namespace {

bool soundOn = true;
// The music outlives a scene: a restart reloads the scene, and the loop already playing goes on.
float musicDueAt = 0.0f;  // real time the next round of the loop starts
std::shared_ptr<const Engine::AudioClip> music;

}  // namespace

bool GameSounds::SoundOn() {
    return soundOn;
}

void GameSounds::SetSoundOn(bool on) {
    soundOn = on;
}

void GameSounds::RestartMusic() {
    musicDueAt = 0.0f;
}

void GameSounds::Play(const std::shared_ptr<const Engine::AudioClip>& clip, float loudness,
                      float pitch) const {
    if (soundOn) Engine::Audio::Play(clip, loudness, pitch);
}

const GameSounds::Clips& GameSounds::SharedClips() {
    // Made once per process, on first use: a restart reloads the scene but keeps the sounds.
    static const Clips clips;
    return clips;
}

void GameSounds::OnIngredientDropped() {
    Play(SharedClips().drop, volume);
}

void GameSounds::OnScoreText(const std::string& score) {
    int points = 0;
    const auto r = std::from_chars(score.data(), score.data() + score.size(), points);
    if (r.ec != std::errc() || points <= 0) return;
    Play(SharedClips().landing, volume, LandingPitch(points));
}

void GameSounds::OnBestScoreText(const std::string& best) {
    if (!bestShown_) {
        bestShown_ = true;
        const auto r = std::from_chars(best.data(), best.data() + best.size(), bestAtWake_);
        if (r.ec != std::errc()) bestAtWake_ = 0;
        return;
    }
    // With no best yet, the very first point would already be "a new best": nothing to celebrate.
    if (fanfarePlayed_ || bestAtWake_ <= 0) return;
    fanfarePlayed_ = true;
    Play(SharedClips().newBest, volume);
}

void GameSounds::OnGameEnded() {
    Play(SharedClips().fall, volume);
    // The toppled pieces knock into each other and the table as they go down, fewer and softer.
    const float now = Engine::Time::UnscaledTime();
    knocks_.clear();
    for (float at : {0.95f, 0.7f, 0.5f, 0.34f, 0.2f}) knocks_.push_back(now + at);
}

void GameSounds::OnPerfectLanding() {
    Play(SharedClips().perfect, volume * 0.7f);
}

void GameSounds::Update() {
    const float now = Engine::Time::UnscaledTime();
    while (!knocks_.empty() && knocks_.back() <= now) {
        const auto left = static_cast<float>(knocks_.size());
        knocks_.pop_back();
        Play(SharedClips().impact, volume * (0.3f + 0.12f * left), 0.85f + 0.07f * left);
    }
    if (!playMusic || !soundOn) return;
    if (!music) music = SoundSynth::Music();
    if (now < musicDueAt) return;
    // Late by a frame or more (a long load, a switch turned back on): start the round now.
    const float length = music->Length() / SoundSynth::MusicPitch;
    musicDueAt = std::max(musicDueAt + length, now + length - 0.02f);
    Engine::Audio::Play(music, musicVolume, SoundSynth::MusicPitch);
}

float GameSounds::LandingPitch(int score) const {
    return std::clamp(1.0f + pitchPerPoint * static_cast<float>(std::max(score - 1, 0)), 0.1f, maximumPitch);
}
