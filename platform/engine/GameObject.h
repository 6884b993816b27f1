#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector3.h"

namespace Engine {

namespace Detail {
struct SceneData;
}

/// A node of a scene: a name, a layer, an active flag, one Transform, components in the order they
/// were added, and children. Its scene (or its parent) owns it; create objects with `GameObject::Create`
/// or `Instantiate`, remove them with `Destroy`.
///
/// Pointers returned by the getters are valid for the current frame; keep a `Ref` to hold on longer.
class GameObject final : public Object {
public:
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    /// Creates an active root object in the active scene (in the scene being built, inside a builder).
    static GameObject& Create(std::string name = "GameObject");
    /// Creates an active object as the last child of `parent`.
    static GameObject& Create(std::string name, Transform& parent);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    /// Physics layer, 0..31; out of range throws std::out_of_range.
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    /// Active itself and every ancestor active.
    bool ActiveInHierarchy() const;
    /// Activating runs `Awake` (first time) and `OnEnable` below this object, in tree order;
    /// deactivating runs `OnDisable`.
    void SetActive(bool active);

    Transform& GetTransform() { return *transform_; }
    const Transform& GetTransform() const { return *transform_; }
    Scene GetScene() const;
    /// True between `Destroy` and the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }

    /// Adds a component constructed from `args`. On an active object of a running scene it wakes (and
    /// is enabled) before this returns.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        static_assert(!std::is_same_v<T, Transform>, "every object already has its Transform");
        std::unique_ptr<T> component;
        std::shared_ptr<const Detail::ComponentFields> fields;
        {
            Detail::ComponentFields::Scope noting;
            component = std::make_unique<T>(std::forward<A>(args)...);
            fields = noting.Take(*component);
        }
        static_cast<Component&>(*component).fields_ = std::move(fields);
        return static_cast<T&>(Attach(std::move(component)));
    }

    template <class T>
    T* GetComponent() const {
        if constexpr (std::is_same_v<T, Transform>) {
            return transform_.get();
        } else {
            for (const auto& c : components_) {
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
            }
            return nullptr;
        }
    }

    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }

    /// This object and its descendants in tree order (an object, then its children depth first), skipping
    /// inactive objects unless `includeInactive`; appends to `out`.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        GetComponents(out);
        for (const auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_) {
            if (T* t = child->template GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    /// This object or its nearest ancestor that has a T.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    std::size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(std::size_t index) const { return *components_.at(index); }
    std::size_t ChildCount() const { return children_.size(); }
    GameObject& ChildAt(std::size_t index) const { return *children_.at(index); }
    GameObject* Parent() const { return parent_; }

private:
    friend class Transform;
    friend struct Detail::Lifecycle;
    friend struct Detail::SceneData;

    explicit GameObject(std::string name);
    Component& Attach(std::unique_ptr<Component> component);

    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<Component>> components_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    Detail::SceneData* scene_ = nullptr;
};

/// Deep-copies `original` with its children and components into the active scene (or under `parent`).
/// References inside the copied tree are pointed at the copies (a component's member Refs and
/// inspector events by the engine, anything else by its `RemapReferences`); the copy is named
/// "<name>(Clone)" and wakes before this returns when it is active. Throws std::logic_error naming the
/// class when a component has no `Clone` of its own; nothing is added then.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

/// Removes the object (with its children) or the component at the end of the current frame. Until then
/// it still works; afterwards its handles answer gone. Destroying twice is harmless.
void Destroy(GameObject& object);
void Destroy(Component& component);

/// Moves a root object to the persistent scene, which no load unloads. A child object is refused with
/// a warning.
void DontDestroyOnLoad(GameObject& object);

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace Engine
