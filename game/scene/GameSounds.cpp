#include "game/scene/GameSounds.h"

#include <algorithm>

#include "game/scene/SoundSynth.h"
#include "game/stack/IngredientKinds.h"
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

void GameSounds::OnScore(std::int32_t score) {
    if (score <= 0) return;
    Play(SharedClips().landing, volume, LandingPitch(score));
}

void GameSounds::OnBestScore(std::int32_t best) {
    if (!bestShown_) {
        bestShown_ = true;
        bestAtWake_ = best;
        return;
    }
    // With no best yet, the very first point would already be "a new best": nothing to celebrate.
    if (fanfarePlayed_ || bestAtWake_ <= 0) return;
    fanfarePlayed_ = true;
    Play(SharedClips().newBest, volume);
}

void GameSounds::OnGameEnded() {
    Play(SharedClips().fall, volume);
    fallen_ = true;
}

void GameSounds::OnImpact(IngredientType kind, float speed) {
    if (!HearsImpacts() || !(speed >= knockThreshold)) return;
    const float now = Engine::Time::UnscaledTime();
    std::erase_if(recentKnocks_, [&](float at) { return at <= now - knockWindow; });
    if (static_cast<int>(recentKnocks_.size()) >= knocksPerWindow) return;
    recentKnocks_.push_back(now);
    // Each kind knocks at its own pitch; a harder strike is louder and a little brighter.
    const IngredientKinds::Kind* row = IngredientKinds::Find(kind);
    const float pitch = row ? row->knockPitch : 1.0f;
    const float span = std::max(loudestKnockSpeed - knockThreshold, 1e-3f);
    const float strength = std::clamp((speed - knockThreshold) / span, 0.0f, 1.0f);
    Play(SharedClips().impact, volume * (0.25f + 0.75f * strength), pitch * (0.9f + 0.2f * strength));
}

void GameSounds::OnPerfectLanding() {
    Play(SharedClips().perfect, volume * 0.7f);
}

void GameSounds::Update() {
    const float now = Engine::Time::UnscaledTime();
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
