#pragma once

#include "platform/engine/Behaviour.h"

/// A scene component kept as the place for debugging hooks during development. It does nothing.
class DebugController : public Engine::Behaviour {
public:
    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

private:
    void Start() override {}
    void Update() override {}
};
