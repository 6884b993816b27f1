#include "game/scene/GameSounds.h"

#include <algorithm>
#include <charconv>

#include "game/scene/SoundSynth.h"
#include "platform/engine/Audio.h"

struct GameSounds::Clips {
    std::shared_ptr<const Engine::AudioClip> drop = SoundSynth::Drop();
    std::shared_ptr<const Engine::AudioClip> landing = SoundSynth::Landing();
    std::shared_ptr<const Engine::AudioClip> fall = SoundSynth::Fall();
    std::shared_ptr<const Engine::AudioClip> newBest = SoundSynth::NewBest();
};

const GameSounds::Clips& GameSounds::SharedClips() {
    // Made once per process, on first use: a restart reloads the scene but keeps the sounds.
    static const Clips clips;
    return clips;
}

void GameSounds::OnIngredientDropped() { Engine::Audio::Play(SharedClips().drop, volume); }

void GameSounds::OnScoreText(const std::string& score) {
    int points = 0;
    const auto r = std::from_chars(score.data(), score.data() + score.size(), points);
    if (r.ec != std::errc() || points <= 0) return;
    Engine::Audio::Play(SharedClips().landing, volume, LandingPitch(points));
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
    Engine::Audio::Play(SharedClips().newBest, volume);
}

void GameSounds::OnGameEnded() { Engine::Audio::Play(SharedClips().fall, volume); }

float GameSounds::LandingPitch(int score) const {
    return std::clamp(1.0f + pitchPerPoint * static_cast<float>(std::max(score - 1, 0)), 0.1f, maximumPitch);
}
