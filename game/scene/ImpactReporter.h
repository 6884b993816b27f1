#pragma once

#include <memory>
#include <utility>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

class GameSounds;

/// Sits on a piece of the stack and tells the game's sounds how hard each of its new contacts struck
/// (another piece, the plate, the floor), with the piece's kind, when the main camera sees where. It only
/// listens: nothing it does reaches the simulation, so a seeded game plays the same with it.
///
/// Where two pieces meet, both receive the contact; only one of them reports it, so one impact makes
/// one knock.
class ImpactReporter final : public Engine::Behaviour {
public:
    ImpactReporter() = default;
    explicit ImpactReporter(Engine::Ref<GameSounds> sounds) : sounds_(std::move(sounds)) {}

    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    Engine::Ref<GameSounds> sounds_;
};
