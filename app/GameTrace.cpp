/*
 * Turns engine and game callbacks into trace lines. Attach subscribes to scene loads and advert
 * phases, OnSceneLoaded hooks listeners onto the objects it finds in the new scene, and all of
 * them end in Write, which stamps frame and time. Two facts travel between callbacks as members:
 * whether gameplay mode was entered since the last pre-start, and which piece's fall is being
 * raised. Falls depend on the order in which listeners are added.
 */
#include "app/GameTrace.h"

#include "app/SceneObjects.h"
#include "framework/adverts/AdvertActivity.h"
#include "game/flow/GameplayController.h"
#include "game/flow/ScoreHandler.h"
#include "game/stack/IngredientDropper.h"
#include "game/stack/IngredientPhysical.h"
#include "game/stack/IngredientSpawner.h"
#include "game/stack/TransformMover.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"

GameTrace::~GameTrace() {
    if (sceneSubscription_ != 0) Engine::SceneManager::SceneLoaded().Remove(sceneSubscription_);
    if (advertSubscription_ != 0) Keld::Adverts::AdvertActivity::PhaseAction.Remove(advertSubscription_);
}

void GameTrace::Attach(std::unique_ptr<TraceWriter> writer) {
    writer_ = std::move(writer);
    sceneSubscription_ = Engine::SceneManager::SceneLoaded().Add(
        [this](Engine::Scene scene, Engine::LoadSceneMode) { OnSceneLoaded(scene); });
    advertSubscription_ = Keld::Adverts::AdvertActivity::PhaseAction.Add(
        [this](Keld::Adverts::AdType kind, std::string_view phase) {
            // The field's view points into this local, which lives until Write returns.
            const std::string name = Keld::Adverts::ToString(kind);
            Write("ad", {{"kind", std::string_view(name)}, {"phase", phase}});
        });
}

void GameTrace::Write(std::string_view event, std::initializer_list<TraceWriter::Field> fields) {
    if (writer_) writer_->Write(Engine::Time::FrameCount(), Engine::Time::CurrentTime(), event, fields);
}

void GameTrace::WriteFall(bool endedGame) {
    // Callers check that `pendingFall_` holds a value first. Clearing it before the line is
    // written is what limits one fall to one line.
    const std::int64_t index = *pendingFall_;
    pendingFall_.reset();
    Write("fall", {{"index", index}, {"endedGame", endedGame}});
}

void GameTrace::BeforeUpdate() {
    const float scale = Engine::Time::TimeScale();
    // Polled once a frame against the last value seen, which starts at 1: a run at normal speed
    // writes nothing, 1 to 0 and back to 1 writes two lines, and a change undone between two polls
    // writes none.
    if (scale != lastTimeScale_) {
        lastTimeScale_ = scale;
        Write("timescale", {{"value", scale}});
    }
}

bool GameTrace::Finish() {
    // Having no writer counts as success.
    return !writer_ || writer_->Flush();
}

void GameTrace::OnShutdown() {
    if (writer_) writer_->Flush();
}

void GameTrace::OnSceneLoaded(const Engine::Scene& scene) {
    Write("scene", {{"name", std::string_view(scene.Name())}});

    if (GameplayController* controller = FindInScene<GameplayController>(scene)) {
        const Engine::Ref<GameplayController> c(controller);
        // The controller raises no argument with its pre-start; entering gameplay mode is always followed
        // by a pre-start that is not a restart, so the entry tells the two apart.
        controller->EnteredGameplayModeAction.Add([this] {
            // Example: "enter" then "prestart" gives fromRestart false and clears the flag, so a
            // next "prestart" without an "enter" gives true.
            enteredBeforePreStart_ = true;
            Write("enter");
        });
        controller->StartedPreGameplayAction.Add([this] {
            const bool fromRestart = !enteredBeforePreStart_;
            enteredBeforePreStart_ = false;
            Write("prestart", {{"fromRestart", fromRestart}});
        });
        controller->StartedGameplayAction.Add([this] { Write("start"); });
        controller->EndedGameAction.Add([this, c] {
            // A fall that ends the game ends it from inside its own report: its line comes first.
            if (pendingFall_) WriteFall(true);
            Write("end", {{"success", c ? c->GameplaySuccess() : false}});
        });
        controller->ExitedGameAction.Add([this] { Write("exit"); });
    }

    if (IngredientDropper* dropper = FindInScene<IngredientDropper>(scene)) {
        dropper->dropIngredientAction.Add([this] { Write("drop"); });
    }

    if (ScoreHandler* score = FindInScene<ScoreHandler>(scene)) {
        const Engine::Ref<ScoreHandler> s(score);
        score->scoreUpdatedEvent.AddListener([this, s] {
            Write("score", {{"score", std::int64_t{s ? s->Score() : 0}},
                            {"best", std::int64_t{ScoreHandler::HighScore()}}});
        });
    }

    IngredientSpawner* spawner = FindInScene<IngredientSpawner>(scene);
    // Everything below needs the spawner, so listeners that don't depend on it belong above this
    // return.
    if (!spawner) return;
    const Engine::Ref<IngredientSpawner> sp(spawner);
    const Engine::Ref<TransformMover> mover(FindInScene<TransformMover>(scene));
    spawner->ingredientPhysicalSpawnEvent.AddListener([this, sp, mover](IngredientPhysical& ingredient) {
        // Announced before it is appended: its index is the list's length now.
        const auto index = static_cast<std::int64_t>(sp ? sp->SpawnedIngredients().size() : 0);
        Write("spawn", {{"index", index},
                        {"kind", IngredientTypeName(ingredient.CurrentIngredientType())},
                        {"speed", mover ? mover->MovementSpeed() : 0.0f}});
        // The index is captured by value, so a piece spawned when the list held 4 is reported as 4
        // in its "spawn", "land" and "fall" lines, however long the list has grown since.
        ingredient.landedOnStackEvent.Add([this, index](IngredientPhysical& landed) {
            Write("land", {{"index", index}, {"height", landed.HeightOnImpact()}});
        });
        // Heard before the fall detection (which subscribes at the stack event) and, below, after it:
        // whether this report ended the game is known by the end of the raise.
        ingredient.detectedFallAction.Add([this, index](IngredientPhysical&) { pendingFall_ = index; });
    });
    spawner->ingredientStackUpdatedEvent.AddListener([this](const std::shared_ptr<IngredientList>& stack) {
        if (!stack || stack->empty()) return;
        if (IngredientPhysical* newest = stack->back().Get()) {
            // Added at the stack event, so it runs after the listener that set `pendingFall_` at
            // the spawn. If the game ended in between, EndedGameAction has already written the
            // fall with endedGame true and emptied the value, and this one stays silent; otherwise
            // the fall is written here with false.
            newest->detectedFallAction.Add([this](IngredientPhysical&) {
                if (pendingFall_) WriteFall(false);
            });
        }
    });
}
