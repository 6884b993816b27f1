/*
 * Keeps each object's local pose and derives world values by walking up the parents, with no
 * caching. Local setters write first and then go through `Changed`, which bumps the version and
 * notifies the observers. Hierarchy edits move the owning pointer between child lists and scene
 * roots, then mark the structure as changed.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/detail/Lifecycle.h"
#include "platform/engine/detail/RuntimeState.h"
#include "platform/engine/detail/SceneData.h"
#include "platform/engine/detail/TransformObserver.h"

namespace Engine {

using Detail::Lifecycle;

// The observer and its slot are deliberately left at their defaults, so a copy starts unobserved;
// the version carries over.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_),
      version_(other.version_) {}

// The version is bumped before the calls, so an observer that reads it sees the new number.
void Transform::Changed() {
    ++version_;
    if (observer_) observer_->TransformChanged(*this);
    if (worldObserver_) worldObserver_->TransformChanged(*this);
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Changed();
}
void Transform::SetLocalRotation(const Quaternion& r) {
    localRotation_ = r;
    Changed();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Changed();
}

Transform* Transform::Parent() const {
    GameObject* p = GetGameObject().Parent();
    return p ? &p->GetTransform() : nullptr;
}

// The parent's `TransformPoint` asks for its own position, rotation and scale, each a walk to the
// root, so deep chains cost more than one walk. An unrotated parent at x 10 with scale 2 puts
// local x 1 at 12.
Vector3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent ? parent->Rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent ? Vector3::Scale(parent->LossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Position() + Rotation() * Vector3::Scale(LossyScale(), local);
}

// Undoes `TransformPoint` in reverse order: translation, rotation, then scale. An axis with zero
// scale has no inverse and yields 0 rather than a division by zero.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    const Vector3 s = LossyScale();
    const Vector3 d = Rotation().Inverse() * (world - Position());
    return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

void Transform::SetPosition(const Vector3& world) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

// World rotation is parent times local, so the parent's inverse has to multiply from the left.
void Transform::SetRotation(const Quaternion& world) {
    const Transform* parent = Parent();
    SetLocalRotation(parent ? parent->Rotation().Inverse() * world : world);
}

std::size_t Transform::ChildCount() const {
    return GetGameObject().ChildCount();
}

Transform& Transform::GetChild(std::size_t index) const {
    return GetGameObject().ChildAt(index).GetTransform();
}

std::size_t Transform::GetSiblingIndex() const {
    GameObject& self = GetGameObject();
    if (GameObject* p = self.Parent()) {
        const auto& kids = Lifecycle::Children(*p);
        for (std::size_t i = 0; i < kids.size(); ++i)
            if (kids[i].get() == &self) return i;
    } else if (Detail::SceneData* scene = Lifecycle::SceneOf(self)) {
        for (std::size_t i = 0; i < scene->roots.size(); ++i)
            if (scene->roots[i].get() == &self) return i;
    }
    // Also the answer for an object with neither parent nor scene, so 0 alone does not prove it is
    // first in a list.
    return 0;
}

void Transform::SetAsLastSibling() {
    GameObject& self = GetGameObject();
    std::vector<std::unique_ptr<GameObject>>* list = nullptr;
    if (GameObject* p = self.Parent()) {
        list = &Lifecycle::Children(*p);
    } else if (Detail::SceneData* scene = Lifecycle::SceneOf(self)) {
        list = &scene->roots;
    }
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [&](const auto& o) { return o.get() == &self; });
    if (it == list->end() || it + 1 == list->end()) return;
    // Ownership is taken out before the erase; erasing a slot that still owned the object would
    // destroy it and this transform. Moving A in [A, B, C] gives [B, C, A].
    std::unique_ptr<GameObject> owned = std::move(*it);
    list->erase(it);
    list->push_back(std::move(owned));
    if (Runtime::Exists()) Detail::CurrentState().MarkStructureChanged();
}

Transform& Transform::Root() {
    Transform* t = this;
    while (Transform* p = t->Parent()) t = p;
    return *t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject& self = GetGameObject();
    GameObject* newParent = parent ? &parent->GetGameObject() : nullptr;
    // Setting the same parent again changes nothing, not even the sibling order.
    if (newParent == self.Parent()) return;
    // The walk starts at the new parent itself, so parenting an object to itself throws too. It
    // runs before any change, leaving the hierarchy intact on failure.
    for (GameObject* p = newParent; p; p = p->Parent()) {
        if (p == &self) throw std::invalid_argument("SetParent would make an object its own ancestor");
    }

    // The world pose and active state must be read while the old parent chain is still in place.
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();
    const bool wasActive = self.ActiveInHierarchy();

    std::unique_ptr<GameObject> owned;
    if (GameObject* old = self.Parent()) {
        auto& kids = Lifecycle::Children(*old);
        auto it = std::find_if(kids.begin(), kids.end(), [&](const auto& k) { return k.get() == &self; });
        owned = std::move(*it);
        kids.erase(it);
    } else {
        owned = Lifecycle::SceneOf(self)->TakeRoot(self);
    }

    // `SceneOf(self)` is used only when a child becomes a root, since a root given a null parent
    // returned above.
    Detail::SceneData* scene = newParent ? Lifecycle::SceneOf(*newParent) : Lifecycle::SceneOf(self);
    // The link must be updated before the pose is restored, because the world setters below look
    // up the parent through it.
    Lifecycle::ParentOf(self) = newParent;
    if (newParent) {
        Lifecycle::Children(*newParent).push_back(std::move(owned));
        Detail::SceneData::AssignScene(self, scene);
    } else {
        scene->AddRoot(std::move(owned));
    }

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Local scale is world scale divided by the parent's: world 6 under a parent of 2 becomes
        // 3. A zero parent axis gives 0.
        const Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
        SetLocalScale({ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                       ps.z != 0 ? worldScale.z / ps.z : 0});
    }
    // Needed even when the local values stay as they were, since observers are also told of a new
    // parent.
    Changed();
    Detail::CurrentState().MarkStructureChanged();
    // Comes last, when links, lists and pose are final. Moving an active object under an inactive
    // parent, for instance, flips the state and refreshes the subtree.
    if (wasActive != self.ActiveInHierarchy() && scene && scene->live) Lifecycle::RefreshTree(self);
}

}  // namespace Engine
