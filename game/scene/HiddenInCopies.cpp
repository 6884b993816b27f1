#include "game/scene/HiddenInCopies.h"

#include "platform/engine/GameObject.h"

std::unique_ptr<Engine::Component> HiddenInCopies::Clone() const {
    auto copy = std::make_unique<HiddenInCopies>(*this);
    copy->copy_ = true;
    return copy;
}

void HiddenInCopies::Awake() {
    // Once only: showing the copy later (a landed piece's shadow) must stay shown.
    if (!copy_) return;
    copy_ = false;
    GetGameObject().SetActive(false);
}
