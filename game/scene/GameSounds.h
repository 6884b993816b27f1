#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/stack/IngredientType.h"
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
    /// The score changed: a point was scored (plays the landing) or a game was prepared (0, silent).
    void OnScore(std::int32_t score);
    /// The best score was raised: silent the first time (the scene shows the stored best), then the
    /// fanfare once per game, when there was a best to beat.
    void OnBestScore(std::int32_t best);
    /// The game ended: the stack's fall; from now on the pieces' impacts knock (see `OnImpact`).
    void OnGameEnded();
    /// A piece of `kind` struck something at `speed` (along the contact's normal; unit: world units per
    /// second). Once the game has ended, an impact of at least `knockThreshold` knocks, louder and
    /// brighter the harder it struck, pitched by the kind's row of `IngredientKinds`; at most
    /// `knocksPerWindow` knocks start within `knockWindow`, so a collapsing pile does not rattle.
    /// Landings in play have their own sound.
    void OnImpact(IngredientType kind, float speed);
    /// Whether an impact now could knock at all: after the game's end, with the sound on. Lets whoever
    /// reports impacts skip working one out in play, where every landing is a contact.
    bool HearsImpacts() const { return fallen_ && SoundOn(); }

    /// Slowest impact heard as a knock (unit: world units per second).
    float knockThreshold = 1.0f;
    /// Impact speed at which a knock is at its loudest (unit: world units per second).
    float loudestKnockSpeed = 10.0f;
    /// Most knocks that start within `knockWindow`.
    int knocksPerWindow = 3;
    /// unit: s of real time.
    float knockWindow = 0.1f;
    /// A landing right in the middle of the piece below: a brighter chime over the landing.
    void OnPerfectLanding();

    /// Loudness of the music loop, under the effects, 0..1.
    float musicVolume = 0.22f;
    /// Plays the looping music (a scene may leave it off).
    bool playMusic = true;

    /// The sound switch: off silences every sound and the music, for the whole process.
    static bool SoundOn();
    static void SetSoundOn(bool on);
    /// Starts the music loop from its beginning at the next frame that plays it (a fresh process).
    static void RestartMusic();

    /// The pitch the landing at `score` points plays at.
    float LandingPitch(int score) const;

    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    /// Keeps the music going.
    void Update() override;

private:
    struct Clips;
    void Play(const std::shared_ptr<const Engine::AudioClip>& clip, float loudness, float pitch = 1.0f) const;
    static const Clips& SharedClips();

    bool bestShown_ = false;
    int bestAtWake_ = 0;
    bool fanfarePlayed_ = false;
    bool fallen_ = false;
    /// Real times the latest knocks started, oldest first (those within `knockWindow` of now).
    std::vector<float> recentKnocks_;
};
