#pragma once

#include <exception>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/detail/ComponentFields.h"

namespace Engine::Detail {

/// Engine-internal: runs lifecycle hooks, each behind the error boundary (an exception is logged as an
/// error with its message and the engine carries on).
struct Lifecycle {
    template <class F>
    static void Guard(F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            Log::Error(e.what());
        } catch (...) {
            Log::Error("unknown exception");
        }
    }

    /// Wakes and enables or disables one component to match its object's state.
    static void Refresh(Component& c);
    /// Refresh for every component of `object` and below, in tree order.
    static void RefreshTree(GameObject& object);
    /// OnDisable/OnDestroy for `object` and below, children first.
    static void Teardown(GameObject& object);
    static void Teardown(Component& c);

    static bool IsStarted(const Behaviour& b) { return b.started_; }
    static bool LacksUpdate(const Behaviour& b) { return b.lacksUpdate_; }
    static bool LacksLateUpdate(const Behaviour& b) { return b.lacksLateUpdate_; }
    static bool IsEnableDelivered(const Component& c) { return c.enableDelivered_; }
    static bool IsBehaviour(const Component& c) { return c.isBehaviour_; }
    static void RunStart(Behaviour& b) {
        b.started_ = true;
        Guard([&] { b.Start(); });
    }
    static void RunUpdate(Behaviour& b) {
        Guard([&] { b.Update(); });
    }
    static void RunLateUpdate(Behaviour& b) {
        Guard([&] { b.LateUpdate(); });
    }
    static void RunPause(Behaviour& b, bool paused) {
        Guard([&] { b.OnApplicationPause(paused); });
    }
    static void RunQuit(Behaviour& b) {
        Guard([&] { b.OnApplicationQuit(); });
    }
    static void RunCollision(Behaviour& b, const Collision& c) {
        Guard([&] { b.OnCollisionEnter(c); });
    }
    static void RunTrigger(Behaviour& b, Collider& c) {
        Guard([&] { b.OnTriggerEnter(c); });
    }
    /// Delivers a physics notice to the enabled behaviours of `object`, in component order.
    static void SendCollisionEnter(GameObject& object, const Collision& collision);
    static void SendTriggerEnter(GameObject& object, Collider& other);
    static void RunRoutines() { Behaviour::RunRoutines(); }
    static bool& DestroyPending(Component& c) { return c.destroyPending_; }
    static bool& DestroyPending(GameObject& o) { return o.destroyPending_; }
    static void SetOwner(Component& c, GameObject* o) { c.gameObject_ = o; }
    static std::shared_ptr<const ComponentFields>& FieldsOf(Component& c) { return c.fields_; }
    static const std::shared_ptr<const ComponentFields>& FieldsOf(const Component& c) { return c.fields_; }
    static std::vector<std::unique_ptr<Component>>& Components(GameObject& o) { return o.components_; }
    static std::vector<std::unique_ptr<GameObject>>& Children(GameObject& o) { return o.children_; }
    static GameObject*& ParentOf(GameObject& o) { return o.parent_; }
    static SceneData*& SceneOf(GameObject& o) { return o.scene_; }
    static std::unique_ptr<Transform>& TransformOf(GameObject& o) { return o.transform_; }
    static std::unique_ptr<GameObject> NewObject(std::string name) {
        return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    }
};

}  // namespace Engine::Detail
