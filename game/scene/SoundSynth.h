#pragma once

#include <memory>

#include "platform/engine/AudioClip.h"

/// The game's sounds, made in code: no sound files ship with it. Each call builds a fresh clip; callers
/// keep the result (clips are shared, never changed). Deterministic: uses no shared random generator,
/// so sound never disturbs a seeded game.
class SoundSynth {
public:
    /// A short falling swish: the ingredient leaves the mover.
    static std::shared_ptr<const Engine::AudioClip> Drop();
    /// A soft plop: an ingredient lands on the stack. Played higher as the stack grows.
    static std::shared_ptr<const Engine::AudioClip> Landing();
    /// A long sliding tone down: the stack topples.
    static std::shared_ptr<const Engine::AudioClip> Fall();
    /// A rising four-note arpeggio: the best score is passed.
    static std::shared_ptr<const Engine::AudioClip> NewBest();
    /// A bright two-note chime: a landing right in the middle of the piece below.
    static std::shared_ptr<const Engine::AudioClip> Perfect();
    /// A dull knock: a toppled piece hits something.
    static std::shared_ptr<const Engine::AudioClip> Impact();
    /// A soft tune that loops seamlessly (it ends where it began), four seconds long when played at
    /// `MusicPitch`.
    static std::shared_ptr<const Engine::AudioClip> Music();
    /// The pitch the music is made for (unit: fraction of normal pitch).
    static constexpr float MusicPitch = 0.5f;
};
