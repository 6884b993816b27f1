#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

/// The panel behind the score at the end of a game, with the best score on it, and the "New best!"
/// banner when the game beat the best stored before it began. Its operations are wired to the
/// controller's and the score's inspector events in the scene; it changes nothing in play.
class GameOverPanel final : public Engine::Behaviour {
public:
    struct Settings {
        /// Shown a moment after the end of a game, hidden at each pre-start.
        Engine::Ref<Engine::GameObject> panel;
        /// Shown with the panel when the score passed the best held at the pre-start.
        Engine::Ref<Engine::GameObject> newBestBanner;
        /// From the end of the game until the panel shows, while the score glides to the middle
        /// (unit: real s).
        float showDelay = 0.3f;
    };
    explicit GameOverPanel(Settings settings) : settings_(std::move(settings)) {}
    GameOverPanel(const GameOverPanel&) = default;
    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    /// A game is being prepared: hide the panel and take the best to beat.
    void OnGamePrepared();
    /// The game ended: show the panel after the delay.
    void OnGameEnded();
    /// The score changed.
    void OnScore(std::int32_t score);
    /// The best score changed.
    void OnBestScore(std::int32_t best);

    /// Whether the game just ended (or running) beat the best held at its pre-start.
    bool BeatBest() const { return score_ > 0 && score_ > bestAtStart_; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Show(bool show);

    Settings settings_;
    std::int32_t score_ = 0;
    std::int32_t best_ = 0;
    std::int32_t bestAtStart_ = 0;
    float showAt_ = -1.0f;  // real time the panel is due, or below 0
};
