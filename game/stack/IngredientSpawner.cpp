#include "game/stack/IngredientSpawner.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "framework/general/SetTimer.h"
#include "game/stack/IngredientKindRule.h"
#include "game/stack/IngredientKinds.h"
#include "game/stack/IngredientPhysical.h"
#include "game/stack/TransformMover.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Rigidbody.h"

namespace {

/// Once released, an ingredient falls under gravity from where it is.
void Release(IngredientPhysical* ingredient) {
    if (!ingredient) return;
    if (Engine::Rigidbody* body = ingredient->Rigidbody()) body->SetIsKinematic(false);
}

}  // namespace

IngredientSpawner::IngredientSpawner(Settings settings)
    : originalIngredientPhysical_(settings.originalIngredientPhysical),
      transformMover_(settings.transformMover),
      startDelayTimer_(settings.startDelayTimer),
      blacklistedIngredients_(std::move(settings.blacklistedIngredients)),
      baseIngredient_(settings.baseIngredient) {
    // The kind rule draws until it finds a kind unlike the two below; with fewer than three kinds left it
    // could draw for ever and freeze the game.
    int allowed = 0;
    for (const IngredientKinds::Kind& kind : IngredientKinds::Rows) {
        if (std::find(blacklistedIngredients_.begin(), blacklistedIngredients_.end(), kind.type) ==
            blacklistedIngredients_.end()) {
            ++allowed;
        }
    }
    if (allowed < 3) throw std::invalid_argument("blacklistedIngredients must leave at least three kinds");
}

void IngredientSpawner::OnInitialise(GameplayController& gameplayController) {
    GameplayBehaviour::OnInitialise(gameplayController);
    spawnedIngredients_ = std::make_shared<IngredientList>();
    // The timer, the mover and the spawner live and die with the same scene, but a handle keeps a
    // stray raise after the spawner has gone from reaching it.
    const Engine::Ref<IngredientSpawner> self(this);
    if (Keld::General::SetTimer* timer = startDelayTimer_.Get()) {
        timer->TimerCompleteAction.Add([self] {
            if (IngredientSpawner* s = self.Get()) s->OnStartDelayComplete();
        });
    }
    if (TransformMover* mover = transformMover_.Get()) {
        mover->movementCompleteAction.Add([self] {
            if (IngredientSpawner* s = self.Get()) s->OnMovementComplete();
        });
    }
}

void IngredientSpawner::OnPreStartGameplay(bool fromRestart) {
    GameplayBehaviour::OnPreStartGameplay(fromRestart);
    if (IngredientPhysical* original = originalIngredientPhysical_.Get()) original->DisableIngredient();
    for (const Engine::Ref<IngredientPhysical>& ingredient : *spawnedIngredients_) {
        if (IngredientPhysical* i = ingredient.Get()) Engine::Destroy(i->GetGameObject());
    }
    spawnedIngredients_->clear();
    startDelayStarted_ = false;
}

void IngredientSpawner::OnStartGameplay() {
    GameplayBehaviour::OnStartGameplay();
    // Restarting the delay after it has fired would start a second spawn beside the first, whose piece
    // would hang on the start marker for the rest of the game.
    if (startDelayStarted_) return;
    startDelayStarted_ = true;
    if (IngredientPhysical* original = originalIngredientPhysical_.Get())
        original->EnableIngredient(IngredientType::Bun);
    if (Keld::General::SetTimer* timer = startDelayTimer_.Get()) timer->ActivateTimer(true);
}

void IngredientSpawner::OnEndGameplay(bool gameplaySuccess) {
    GameplayBehaviour::OnEndGameplay(gameplaySuccess);
    if (TransformMover* mover = transformMover_.Get()) mover->EndMovement();
    // This handle also covers a piece still in its half-second hold, which the other one would
    // miss; without the release that piece would stay hanging.
    Release(lastImmediatelySpawnedIngredient_.Get());
}

void IngredientSpawner::OnStartDelayComplete() {
    RequestSpawn();
}

void IngredientSpawner::OnMovementComplete() {
    // A piece that was not dropped falls by itself when the path ends, and the next one is
    // requested without waiting for its landing.
    Release(lastSpawnedIngredient_.Get());
    RequestSpawn();
}

void IngredientSpawner::OnLanded(IngredientPhysical&) {
    if (IsPlayingGame()) RequestSpawn();
}

void IngredientSpawner::RequestSpawn() {
    if (IsPlayingGame()) StartRoutine(SpawnRoutine());
}

Engine::Routine IngredientSpawner::SpawnRoutine() {
    if (IngredientPhysical* last = lastSpawnedIngredient_.Get()) {
        // Without this, a piece whose path ended before it landed would ask for a successor twice:
        // at the end of the path and again on landing.
        last->landedOnStackEvent.Remove(lastSpawnedLandingSubscription_);
    }
    IngredientPhysical* original = originalIngredientPhysical_.Get();
    TransformMover* mover = transformMover_.Get();
    if (!original || !mover) co_return;

    Engine::GameObject& cloneObject = Engine::Instantiate(original->GetGameObject());
    cloneObject.SetName(cloneObject.Name() + "(" + std::to_string(spawnedIngredients_->size()) + ")");
    IngredientPhysical* clone = cloneObject.GetComponent<IngredientPhysical>();
    // The template shows its bun during play, so the copy's visuals are hidden until its own kind
    // is chosen.
    clone->DisableIngredient();
    lastImmediatelySpawnedIngredient_ = Engine::Ref<IngredientPhysical>(clone);
    mover->StartMovement(cloneObject.GetTransform());
    mover->SetPaused(true);

    const IngredientList& list = *spawnedIngredients_;
    const IngredientPhysical* base = baseIngredient_.Get();
    // The new piece is not in the list yet, so the last entries are the ones below it: with five,
    // indices 4 and 3 are compared; with one, index 0 and the base.
    const IngredientType kind = IngredientKindRule::Choose(
        static_cast<int>(list.size()),
        [&list](int i) {
            const IngredientPhysical* at = list[static_cast<std::size_t>(i)].Get();
            return at ? at->CurrentIngredientType() : IngredientType::Bun;
        },
        base ? base->CurrentIngredientType() : IngredientType::Bun, blacklistedIngredients_);
    clone->EnableIngredient(kind);

    const Engine::Ref<IngredientPhysical> held(clone);
    co_await Engine::WaitForSeconds{0.5f};

    // The routine lives on the spawner's object, so the spawner is still here; the clone goes only
    // with a pre-start, which no game of this scene can reach during the wait.
    clone = held.Get();
    if (!clone) co_return;
    if (TransformMover* m = transformMover_.Get()) m->SetPaused(false);
    ingredientSpawnedEvent.Invoke();
    ingredientPhysicalSpawnEvent.Invoke(*clone);
    // Added before the stack event, whose listeners take the last entry to be the new piece;
    // during the two events above, the list does not hold it yet.
    spawnedIngredients_->push_back(held);
    ingredientStackUpdatedEvent.Invoke(spawnedIngredients_);
    const Engine::Ref<IngredientSpawner> self(this);
    lastSpawnedLandingSubscription_ = clone->landedOnStackEvent.Add([self](IngredientPhysical& landed) {
        if (IngredientSpawner* s = self.Get()) s->OnLanded(landed);
    });
    // Set along with the subscription above, so that the next run removes that subscription from
    // the piece it belongs to.
    lastSpawnedIngredient_ = held;
}
