/*
 * Builds, wakes, copies and removes the trees of objects that make up a scene. Ownership runs
 * downward, from a scene's roots to children and components, while the parent and scene pointers
 * only point back up. Activating, attaching and instantiating end in Lifecycle::Refresh once the
 * scene is live; it compares a component's flags with its present state and runs the hooks that
 * are due. Instantiate clones a whole tree outside any scene, remaps its references, then attaches
 * and wakes it. Destroy only marks and queues, and Teardown runs the last hooks.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/TypeName.h"
#include "platform/engine/detail/Lifecycle.h"
#include "platform/engine/detail/RuntimeState.h"
#include "platform/engine/detail/SceneData.h"

namespace Engine {

using Detail::Lifecycle;
using Detail::SceneData;

// ---- SceneData ----

void SceneData::AddRoot(std::unique_ptr<GameObject> object) {
    AssignScene(*object, this);
    Lifecycle::ParentOf(*object) = nullptr;
    roots.push_back(std::move(object));
}

// Hands ownership to the caller, or returns null when the object is not a root of this scene. The
// tree's scene pointers still name this scene until AddRoot on another one reassigns them.
std::unique_ptr<GameObject> SceneData::TakeRoot(const GameObject& object) {
    auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& r) { return r.get() == &object; });
    if (it == roots.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots.erase(it);
    return owned;
}

// Every object stores its own scene pointer, so the whole subtree has to be visited. A child left
// out would go on judging by the live flag of the scene it came from.
void SceneData::AssignScene(GameObject& object, SceneData* scene) {
    Lifecycle::SceneOf(object) = scene;
    for (auto& child : Lifecycle::Children(object)) AssignScene(*child, scene);
}

// ---- Lifecycle ----

void Lifecycle::Refresh(Component& c) {
    if (c.destroyed_ || !c.gameObject_) return;
    GameObject& o = *c.gameObject_;
    if (!c.awoken_ && o.ActiveInHierarchy()) {
        // Set before the hook, because Awake may come back here through SetEnabled. If a disabled
        // component enables itself in Awake, the nested call runs OnEnable, and the outer call
        // then finds it delivered and does nothing more.
        c.awoken_ = true;
        Guard([&] { c.Awake(); });
    }
    // Worked out after Awake, which may have disabled the component or deactivated its object; in
    // that case OnEnable does not run.
    const bool want = c.awoken_ && c.enabled_ && o.ActiveInHierarchy() && !c.destroyed_;
    if (want && !c.enableDelivered_) {
        c.enableDelivered_ = true;
        Guard([&] { c.OnEnable(); });
    } else if (!want && c.enableDelivered_) {
        c.enableDelivered_ = false;
        Guard([&] { c.OnDisable(); });
    }
}

void Lifecycle::RefreshTree(GameObject& object) {
    // Index loops: a hook may add components or children; those added are handled when reached (and
    // were already woken by AddComponent).
    for (std::size_t i = 0; i < object.components_.size(); ++i) Refresh(*object.components_[i]);
    // Inactive children are visited too. Refresh settles each component against its own place in
    // the hierarchy, so one walk serves both activation and deactivation.
    for (std::size_t i = 0; i < object.children_.size(); ++i) RefreshTree(*object.children_[i]);
}

// Runs OnDisable only if OnEnable was delivered, and OnDestroy only if the component was woken.
// Each flag changes before its hook, so a second Teardown repeats neither.
void Lifecycle::Teardown(Component& c) {
    if (c.enableDelivered_) {
        c.enableDelivered_ = false;
        Guard([&] { c.OnDisable(); });
    }
    if (c.awoken_ && !c.destroyed_) {
        c.destroyed_ = true;
        Guard([&] { c.OnDestroy(); });
    }
    // Also covers a component that was never woken: from here on Refresh returns early and cannot
    // wake it.
    c.destroyed_ = true;
}

void Lifecycle::Teardown(GameObject& object) {
    // Set before any hook runs, so a hook that calls Destroy on this object finds it pending and
    // queues nothing.
    object.destroyPending_ = true;
    // Children are torn down before this object's own components, so a parent's OnDestroy runs
    // after those of its descendants.
    for (std::size_t i = 0; i < object.children_.size(); ++i) Teardown(*object.children_[i]);
    for (std::size_t i = 0; i < object.components_.size(); ++i) Teardown(*object.components_[i]);
}

// ---- GameObject ----

namespace {

Detail::RuntimeState& State() {
    return Detail::CurrentState();
}

}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(std::make_unique<Transform>()) {
    // The Transform is held apart from components_ and never passes through Attach, so its owner
    // is set here. For the same reason ComponentCount leaves it out and CloneTree copies it by
    // hand.
    Lifecycle::SetOwner(*transform_, this);
}

GameObject::~GameObject() {
    // Children first, then components, so a component's destructor may still look at its children.
    children_.clear();
    // transform_ is a member and outlives this body, so component destructors can still reach it.
    components_.clear();
}

GameObject& GameObject::Create(std::string name) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject& ref = *object;
    Detail::RuntimeState& s = State();
    s.TargetScene().AddRoot(std::move(object));
    s.MarkStructureChanged();
    return ref;
}

GameObject& GameObject::Create(std::string name, Transform& parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject& ref = *object;
    GameObject& p = parent.GetGameObject();
    object->parent_ = &p;
    object->scene_ = p.scene_;
    p.children_.push_back(std::move(object));
    // The new object has nothing in components_ yet, so no hook is due; AddComponent wakes what is
    // added later.
    State().MarkStructureChanged();
    return ref;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::out_of_range("layer must be between 0 and 31");
    layer_ = layer;
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    State().MarkStructureChanged();
    // Under an inactive ancestor this walk wakes nothing, since Refresh asks for the state of the
    // whole hierarchy. The hooks follow when that ancestor is activated.
    if (scene_ && scene_->live) Lifecycle::RefreshTree(*this);
}

Scene GameObject::GetScene() const {
    return SceneData::HandleOf(scene_);
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    Lifecycle::SetOwner(ref, this);
    // Stored before Refresh, so that Awake already finds the component through GetComponent. The
    // vector holds pointers, so ref stays valid even if Awake adds more components and the vector
    // grows.
    components_.push_back(std::move(component));
    State().MarkStructureChanged();
    if (scene_ && scene_->live) Lifecycle::Refresh(ref);
    return ref;
}

void Lifecycle::SendCollisionEnter(GameObject& object, const Collision& collision) {
    auto& components = object.components_;
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        // Checked just before each call: if the first component's handler disables the second in a
        // live scene, OnDisable runs at once and the second is skipped. The behaviour flag is what
        // makes the static_cast valid.
        if (IsBehaviour(c) && IsEnableDelivered(c)) RunCollision(static_cast<Behaviour&>(c), collision);
    }
}

void Lifecycle::SendTriggerEnter(GameObject& object, Collider& other) {
    auto& components = object.components_;
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (IsBehaviour(c) && IsEnableDelivered(c)) RunTrigger(static_cast<Behaviour&>(c), other);
    }
}

// ---- Instantiate, Destroy, DontDestroyOnLoad ----

namespace {

// Copies depth first and records each original with its copy in the map: object, Transform and
// components. References still point at the originals when this returns; RemapTree moves them.
std::unique_ptr<GameObject> CloneTree(const GameObject& original, GameObject* parent, CloneMap& map) {
    auto copy = Lifecycle::NewObject(original.Name());
    copy->SetLayer(original.Layer());
    // The copy belongs to no scene yet, so this runs no hooks.
    copy->SetActive(original.ActiveSelf());
    Lifecycle::ParentOf(*copy) = parent;
    Transform& t = copy->GetTransform();
    t.SetLocalPosition(original.GetTransform().LocalPosition());
    t.SetLocalRotation(original.GetTransform().LocalRotation());
    t.SetLocalScale(original.GetTransform().LocalScale());
    map.Add(original, *copy);
    map.Add(original.GetTransform(), t);
    for (std::size_t i = 0; i < original.ComponentCount(); ++i) {
        const Component& c = original.ComponentAt(i);
        std::unique_ptr<Component> cc = c.Clone();
        // A copy of another class (a base's Clone, or none) would lose the members the engine remaps.
        const Component* made = cc.get();
        // The throw unwinds through unique_ptr owners, so the partial copy is freed before any
        // scene has been touched.
        if (!made || typeid(*made) != typeid(c)) {
            throw std::logic_error("Instantiate cannot copy a component of type " +
                                   ReadableTypeName(typeid(c)) + ": it does not override Clone()");
        }
        // Component's copy constructor leaves fields_ empty, and a clone bypasses AddComponent,
        // which fills it. Without this line RemapTree would skip the member Refs and inspector
        // events.
        Lifecycle::FieldsOf(*cc) = Lifecycle::FieldsOf(c);
        Lifecycle::SetOwner(*cc, copy.get());
        map.Add(c, *cc);
        Lifecycle::Components(*copy).push_back(std::move(cc));
    }
    for (std::size_t i = 0; i < original.ChildCount(); ++i) {
        Lifecycle::Children(*copy).push_back(CloneTree(original.ChildAt(i), copy.get(), map));
    }
    return copy;
}

// Needs the finished map: a component on the first child may refer to the last child, which has no
// copy yet while the tree is being cloned.
void RemapTree(GameObject& object, const CloneMap& map) {
    for (auto& c : Lifecycle::Components(object)) {
        if (const auto& fields = Lifecycle::FieldsOf(*c)) fields->Remap(*c, map);
        c->RemapReferences(map);
    }
    for (auto& child : Lifecycle::Children(object)) RemapTree(*child, map);
}

}  // namespace

GameObject& Instantiate(const GameObject& original, Transform* parent) {
    Detail::RuntimeState& s = State();
    CloneMap map;
    std::unique_ptr<GameObject> copy = CloneTree(original, nullptr, map);
    // Only the root is renamed: "Enemy" becomes "Enemy(Clone)", and its children keep their names.
    copy->SetName(original.Name() + "(Clone)");
    GameObject& ref = *copy;
    RemapTree(ref, map);

    if (parent) {
        GameObject& p = parent->GetGameObject();
        Lifecycle::ParentOf(ref) = &p;
        Lifecycle::Children(p).push_back(std::move(copy));
        Detail::SceneData::AssignScene(ref, Lifecycle::SceneOf(p));
    } else {
        // The copy becomes a root, so the original's world placement has to become its local one.
        // An original at local x 2 under an unrotated, unscaled parent at x 10 gives a copy at x
        // 12. Under a given parent the local values are kept instead.
        const Vector3 position = original.GetTransform().Position();
        const Quaternion rotation = original.GetTransform().Rotation();
        const Vector3 scale = original.GetTransform().LossyScale();
        s.TargetScene().AddRoot(std::move(copy));
        ref.GetTransform().SetLocalPosition(position);
        ref.GetTransform().SetLocalRotation(rotation);
        ref.GetTransform().SetLocalScale(scale);
    }
    s.MarkStructureChanged();
    // Waking comes last, so the hooks see remapped references, the final parent and the scene.
    if (Detail::SceneData* scene = Lifecycle::SceneOf(ref); scene && scene->live) Lifecycle::RefreshTree(ref);
    return ref;
}

GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    GameObject& copy = Instantiate(original, parent);
    copy.GetTransform().SetPosition(position);
    copy.GetTransform().SetRotation(rotation);
    return copy;
}

void Destroy(GameObject& object) {
    if (Lifecycle::DestroyPending(object)) return;
    // The flag keeps an object to one entry in the queue, however often Destroy is called before
    // the frame ends.
    Lifecycle::DestroyPending(object) = true;
    State().pendingDestroyObjects.emplace_back(object);
}

void Destroy(Component& component) {
    if (dynamic_cast<Transform*>(&component)) {
        Log::Error("A Transform cannot be destroyed; destroy its GameObject instead");
        return;
    }
    if (Lifecycle::DestroyPending(component)) return;
    Lifecycle::DestroyPending(component) = true;
    State().pendingDestroyComponents.emplace_back(component);
}

void DontDestroyOnLoad(GameObject& object) {
    if (object.Parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects: " + object.Name());
        return;
    }
    Detail::RuntimeState& s = State();
    SceneData* from = Lifecycle::SceneOf(object);
    if (from == s.persistent || !from) return;
    // An object with a scene and no parent is among that scene's roots, so it is found here.
    // AddRoot then points its whole tree at the persistent scene.
    std::unique_ptr<GameObject> owned = from->TakeRoot(object);
    s.persistent->AddRoot(std::move(owned));
    s.MarkStructureChanged();
    // A scene being built is not live yet; the persistent scene is, so wake what now belongs to it.
    if (!from->live) Lifecycle::RefreshTree(object);
}

}  // namespace Engine
