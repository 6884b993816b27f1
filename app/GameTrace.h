#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/TraceWriter.h"
#include "platform/engine/CallbackList.h"
#include "platform/engine/RuntimeModule.h"
#include "platform/engine/Scene.h"

/// Writes every gameplay event of every game scene to a trace: phase changes, spawns, drops, landings,
/// falls (each saying whether it ended the game), points, advert steps, time-scale changes and scene
/// changes, each with the frame and the scaled time.
///
/// It only observes: it adds its listeners after the scene's own wiring (and after the game's own
/// subscribers where the game relies on an order), reads state, and changes nothing.
class GameTrace final : public Engine::RuntimeModule {
public:
    GameTrace() = default;
    ~GameTrace() override;

    /// Starts tracing into `writer`.
    void Attach(std::unique_ptr<TraceWriter> writer);

    /// Flushes the trace; answers false when any write to it failed (the error has been logged).
    bool Finish();

    void BeforeUpdate() override;
    void OnShutdown() override;

private:
    void OnSceneLoaded(const Engine::Scene& scene);
    void Write(std::string_view event, std::initializer_list<TraceWriter::Field> fields = {});
    void WriteFall(bool endedGame);

    std::unique_ptr<TraceWriter> writer_;
    Engine::SubscriptionId sceneSubscription_ = 0;
    Engine::SubscriptionId advertSubscription_ = 0;
    float lastTimeScale_ = 1.0f;
    bool enteredBeforePreStart_ = false;
    /// The index of the piece whose fall report is being raised, until its line is written.
    std::optional<std::int64_t> pendingFall_;
};
