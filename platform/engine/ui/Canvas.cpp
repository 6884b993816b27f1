#include "platform/engine/ui/Canvas.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/ui/EventSystem.h"

namespace Engine {

bool Canvas::IsRootCanvas() const {
    const GameObject* parent = GetGameObject().Parent();
    return !parent || !parent->GetComponentInParent<Canvas>();
}

void Canvas::OnEnable() {
    enableSequence_ = EventSystem::Current().Register(*this);
}

void Canvas::OnDisable() {
    // During engine teardown the module may be the last thing left; never create it from here.
    if (Runtime::Exists()) {
        if (EventSystem* events = Runtime::Current().FindModule<EventSystem>()) events->Unregister(*this);
    }
    enableSequence_ = 0;
}

}  // namespace Engine
