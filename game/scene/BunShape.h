#pragma once

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/render/Mesh.h"

/// Shows a bun as the flat bottom bun on the scene's own ingredient (the base of every stack) and as the
/// domed, seeded top bun on every copy of it: a copy made by `Instantiate` is a spawned piece.
class BunShape final : public Engine::Behaviour {
public:
    struct Settings {
        std::shared_ptr<const Engine::Mesh> bottomMesh;
        std::shared_ptr<const Engine::Mesh> topMesh;
        /// Shown on the top bun only.
        Engine::Ref<Engine::GameObject> seeds;
    };
    explicit BunShape(Settings settings) : settings_(std::move(settings)) {}
    BunShape(const BunShape& other) : Behaviour(other), settings_(other.settings_), isCopy_(true) {}

    bool IsTopBun() const { return isCopy_; }

    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    /// Runs as the kind is shown, before the game measures it.
    void OnEnable() override;

private:
    Settings settings_;
    bool isCopy_ = false;
};
