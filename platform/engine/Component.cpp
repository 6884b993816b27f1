/*
 * Keeps a component's enabled flag and refuses copying by default; a change of the flag in a live
 * scene goes to Lifecycle::Refresh, which decides whether OnEnable or OnDisable is due.
 */
#include "platform/engine/Component.h"

#include <stdexcept>
#include <typeinfo>

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/TypeName.h"
#include "platform/engine/detail/Lifecycle.h"
#include "platform/engine/detail/RuntimeState.h"
#include "platform/engine/detail/SceneData.h"

namespace Engine {

Component::~Component() = default;

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Transform& Component::GetTransform() const {
    return gameObject_->GetTransform();
}

bool Component::IsActiveAndEnabled() const {
    // A component not yet attached, such as a fresh clone, answers false here instead of following
    // a null pointer.
    return enabled_ && gameObject_ && gameObject_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!gameObject_) return;
    Detail::CurrentState().MarkStructureChanged();
    Detail::SceneData* scene = Detail::Lifecycle::SceneOf(*gameObject_);
    // Without a live scene only the flag changes, and no hook runs from here.
    if (scene && scene->live) Detail::Lifecycle::Refresh(*this);
}

std::unique_ptr<Component> Component::Clone() const {
    throw std::logic_error("Instantiate cannot copy a component of type " + ReadableTypeName(typeid(*this)) +
                           ": it does not override Clone()");
}

}  // namespace Engine
