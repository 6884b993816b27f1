#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Canvas.h"

namespace Keld::UI {

/// Base of the framework's UI canvas kinds. Each kind's template lives at "Keld/" + its class name and
/// carries the kind's component on its root; UiController hands out one persistent instance per kind.
/// Abstract: only kinds derived from it exist.
class UiCanvas : public Engine::Behaviour {
public:
    /// The engine canvas on the same object, or null; looked up on first use and again whenever the
    /// one found before is gone. Valid for the current frame.
    Engine::Canvas* Canvas();

protected:
    UiCanvas() = default;
    /// A copy looks its canvas up afresh: the original's belongs to another object.
    UiCanvas(const UiCanvas& other) : Engine::Behaviour(other) {}

private:
    Engine::Ref<Engine::Canvas> cachedCanvas_;
};

}  // namespace Keld::UI
