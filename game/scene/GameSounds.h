#pragma once

#include <memory>
#include <string>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Behaviour.h"

/// Plays the game's sounds; its operations are wired to the gameplay components' inspector events in
/// the scene. Holds no gameplay state beyond what shapes a sound.
class GameSounds final : public Engine::Behaviour {
public:
    /// Landing pitch rises by this much per point of the current score (unit: fraction of normal pitch).
    float pitchPerPoint = 0.035f;
    /// Highest landing pitch (unit: fraction of normal pitch).
    float maximumPitch = 2.0f;
    /// Loudness of every sound, 0..1.
    float volume = 0.8f;

    /// The ingredient was released.
    void OnIngredientDropped();
    /// The score text changed: a point was scored (plays the landing) or a game was prepared ("0", silent).
    void OnScoreText(const std::string& score);
    /// The best-score text was raised: silent the first time (the scene shows the stored best), then the
    /// fanfare once per game, when there was a best to beat.
    void OnBestScoreText(const std::string& best);
    /// The game ended.
    void OnGameEnded();

    /// The pitch the landing at `score` points plays at.
    float LandingPitch(int score) const;

    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

private:
    struct Clips;
    static const Clips& SharedClips();

    bool bestShown_ = false;
    int bestAtWake_ = 0;
    bool fanfarePlayed_ = false;
};
