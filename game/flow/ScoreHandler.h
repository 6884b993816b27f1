#pragma once

#include <cstdint>
#include <string>

#include "game/flow/GameplayBehaviour.h"
#include "platform/engine/InspectorEvent.h"

class IngredientPhysical;

/// Counts one point for every spawned ingredient that lands while a game is played and keeps the best
/// score in preference storage (never in memory: every read goes to storage), handing both to the scene
/// as text for its text fields and as numbers for whatever reacts to them (sounds, the end-game panel).
/// A game that raised the best has storage write it out when it ends. The best score is the free game's:
/// points of a daily burger never raise it.
class ScoreHandler final : public GameplayBehaviour {
public:
    using NoArgsEvent = Engine::InspectorEvent<>;
    using StringEvent = Engine::InspectorEvent<std::string>;
    using IntEvent = Engine::InspectorEvent<std::int32_t>;

    /// The preference key of the best score.
    static constexpr const char* HighScoreSaveDataKey = "HighScoreSaveDataKey";

    /// Fired after every point.
    NoArgsEvent scoreUpdatedEvent;
    /// The score as text, at every pre-start and after every point.
    StringEvent scoreReadableUpdatedEvent;
    /// The best score as text, at scene wake and whenever it is raised.
    StringEvent highscoreReadableUpdatedEvent;
    /// The score as a number, right after each `scoreReadableUpdatedEvent`.
    IntEvent scoreValueUpdatedEvent;
    /// The best score as a number, right after each `highscoreReadableUpdatedEvent`.
    IntEvent highscoreValueUpdatedEvent;

    /// Listener of the spawner's ingredient announcement: watches the ingredient's landing.
    void OnIngredientSpawned(IngredientPhysical& ingredientPhysical);

    /// Points of the current game.
    std::int32_t Score() const { return score_; }
    /// The best score as stored.
    static std::int32_t HighScore();

    void OnInitialise(GameplayController& gameplayController) override;
    void OnPreStartGameplay(bool fromRestart) override;
    void OnEndGameplay(bool gameplaySuccess) override;

private:
    void OnIngredientLandedOnStack(IngredientPhysical& ingredientPhysical);
    void IncrementScore();
    void OnHighscoreDetected();

    std::int32_t score_ = 0;
    bool raisedBest_ = false;  // in the current game
};
