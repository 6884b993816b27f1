#pragma once

#include <memory>

#include "platform/engine/Component.h"

/// Keeps a copy of its object hidden when the object is copied while showing: whatever shows the
/// original decides anew for each copy. The stack's pieces are copies of the bottom bun, whose contact
/// shadow shows under it on the plate; without this, each new piece carried its own copy of that shadow
/// in mid-air until it landed.
class HiddenInCopies final : public Engine::Component {
public:
    HiddenInCopies() = default;

    std::unique_ptr<Engine::Component> Clone() const override;

protected:
    void Awake() override;

private:
    bool copy_ = false;
};
