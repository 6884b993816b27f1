#pragma once

#include <memory>
#include <vector>

#include "game/flow/GameplayBehaviour.h"
#include "game/stack/IngredientList.h"
#include "game/stack/IngredientType.h"
#include "platform/engine/CallbackList.h"
#include "platform/engine/InspectorEvent.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace Keld::General {
class SetTimer;
}
class IngredientPhysical;
class TransformMover;

/// Makes the ingredients of a game, one at a time: clones the template, draws its kind, lets it wait
/// half a second on the mover's start marker, then sets the mover going and announces the ingredient
/// through its three events, the hub that the rest of the stack listens to. The next ingredient comes
/// when the newest one lands, or when the mover has carried it to the end marker untapped.
/// One game makes one run of the start delay: a start repeated before the next pre-start changes nothing.
class IngredientSpawner final : public GameplayBehaviour {
public:
    using NoArgsEvent = Engine::InspectorEvent<>;
    using IngredientEvent = Engine::InspectorEvent<IngredientPhysical&>;
    using IngredientStackEvent = Engine::InspectorEvent<const std::shared_ptr<IngredientList>&>;

    /// Scene settings.
    struct Settings {
        /// The template every ingredient is cloned from; it shows as a `Bun` during a game.
        Engine::Ref<IngredientPhysical> originalIngredientPhysical;
        Engine::Ref<TransformMover> transformMover;
        /// The delay between the start of a game and the first spawn.
        Engine::Ref<Keld::General::SetTimer> startDelayTimer;
        /// Kinds never spawned; at least three kinds must stay allowed.
        std::vector<IngredientType> blacklistedIngredients;
        /// The bottom of the stack; only its current kind is read.
        Engine::Ref<IngredientPhysical> baseIngredient;
    };

    IngredientSpawner() = default;
    /// Throws std::invalid_argument when the blacklist leaves fewer than three kinds.
    explicit IngredientSpawner(Settings settings);

    /// First announcement of a new ingredient.
    NoArgsEvent ingredientSpawnedEvent;
    /// Second announcement: the new ingredient.
    IngredientEvent ingredientPhysicalSpawnEvent;
    /// Third announcement: the stack list, the new ingredient already appended.
    IngredientStackEvent ingredientStackUpdatedEvent;

    /// The current game's ingredients, oldest first (the list the stack event hands out).
    const IngredientList& SpawnedIngredients() const { return *spawnedIngredients_; }

    void OnInitialise(GameplayController& gameplayController) override;
    void OnPreStartGameplay(bool fromRestart) override;
    void OnStartGameplay() override;
    void OnEndGameplay(bool gameplaySuccess) override;

private:
    void OnStartDelayComplete();
    void OnMovementComplete();
    void OnLanded(IngredientPhysical& ingredient);
    void RequestSpawn();
    Engine::Routine SpawnRoutine();

    Engine::Ref<IngredientPhysical> originalIngredientPhysical_;
    Engine::Ref<TransformMover> transformMover_;
    std::shared_ptr<IngredientList> spawnedIngredients_ = std::make_shared<IngredientList>();
    Engine::Ref<IngredientPhysical> lastImmediatelySpawnedIngredient_;
    Engine::Ref<IngredientPhysical> lastSpawnedIngredient_;
    Engine::SubscriptionId lastSpawnedLandingSubscription_ = 0;
    Engine::Ref<Keld::General::SetTimer> startDelayTimer_;
    std::vector<IngredientType> blacklistedIngredients_;
    Engine::Ref<IngredientPhysical> baseIngredient_;
    /// The start delay of this game has been started: a later start of the same game (a second tap
    /// while tap-to-start mode is still on) must not bring a second first piece.
    bool startDelayStarted_ = false;
};
