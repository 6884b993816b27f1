#pragma once

#include "platform/engine/Behaviour.h"

namespace Keld::UI {

/// Base of the framework's UI canvas kinds. Each kind's template lives at "Keld/" + its class name and
/// carries the kind's component on its root; UiController hands out one persistent instance per kind.
/// Abstract: only kinds derived from it exist.
class UiCanvas : public Engine::Behaviour {
protected:
    UiCanvas() = default;
    UiCanvas(const UiCanvas& other) : Engine::Behaviour(other) {}
};

}  // namespace Keld::UI
