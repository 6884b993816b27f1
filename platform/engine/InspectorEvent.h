#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/CloneMap.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/detail/ComponentFields.h"

namespace Engine {

/// An event with zero or one argument whose listeners are wired by a scene builder (the engine's
/// equivalent of listeners set in a scene editor). Classes declare their own nested aliases, for example
/// `using FloatEvent = Engine::InspectorEvent<float>;`.
///
/// A listener bound to a target object (`AddListener(target, &T::Method)`) is part of the scene's data:
/// it is copied with its component by `Instantiate`, pointed at the copy of its target when the target
/// lies inside the copied tree, and skipped once its target is gone. Listeners run in the order they
/// were added; an exception from one reaches the raiser. An event that is a member of a component (also
/// inside a member struct or array) is remapped so by the engine; the component need not do it.
template <class... Args>
class InspectorEvent {
    static_assert(sizeof...(Args) <= 1, "inspector events take zero or one argument");

public:
    InspectorEvent() { Note(); }
    InspectorEvent(const InspectorEvent& other) : listeners_(other.listeners_) { Note(); }
    InspectorEvent(InspectorEvent&& other) noexcept : listeners_(std::move(other.listeners_)) { Note(); }
    InspectorEvent& operator=(const InspectorEvent&) = default;
    InspectorEvent& operator=(InspectorEvent&&) noexcept = default;
    ~InspectorEvent() = default;

    /// Wires `method` of `target`.
    template <class T>
    void AddListener(T& target, void (T::*method)(Args...)) {
        Append(Listener{Ref<Object>(static_cast<Object*>(&target)),
                        [method](Object* o, Args... args) { (static_cast<T*>(o)->*method)(args...); }});
    }

    /// Wires a method that takes no argument to an event that carries one (the argument is dropped).
    template <class T>
    requires(sizeof...(Args) > 0) void AddListener(T& target, void (T::*method)()) {
        Append(Listener{Ref<Object>(static_cast<Object*>(&target)),
                        [method](Object* o, Args...) { (static_cast<T*>(o)->*method)(); }});
    }

    /// Wires a method with a fixed argument, as an editor's "static parameter" does.
    template <class T, class P, class V>
    void AddListenerWith(T& target, void (T::*method)(P), V value) {
        Append(Listener{Ref<Object>(static_cast<Object*>(&target)),
                        [method, value](Object* o, Args...) { (static_cast<T*>(o)->*method)(value); }});
    }

    /// Wires a free callback with no target (observers such as traces).
    void AddListener(std::function<void(Args...)> callback) {
        Append(Listener{Ref<Object>(), [cb = std::move(callback)](Object*, Args... args) { cb(args...); },
                        true});
    }

    void RemoveAllListeners() { listeners_.reset(); }
    std::size_t ListenerCount() const { return listeners_ ? listeners_->size() : 0; }

    /// Listeners added or removed during the raise take part from the next raise on.
    void Invoke(Args... args) const {
        const std::shared_ptr<const std::vector<Listener>> snapshot = listeners_;
        if (!snapshot) return;
        for (const Listener& l : *snapshot) {
            if (l.free) {
                l.call(nullptr, args...);
            } else if (Object* target = l.target.Get()) {
                l.call(target, args...);
            }
        }
    }

    /// Points listeners at the copies of their targets. The engine calls it for a component's member
    /// events; an event held elsewhere (in a container) is remapped by its component's `RemapReferences`.
    void RemapReferences(const CloneMap& map) {
        if (!listeners_) return;
        auto next = std::make_shared<std::vector<Listener>>(*listeners_);
        for (Listener& l : *next) map.Remap(l.target);
        listeners_ = std::move(next);
    }

private:
    void Note() {
        Detail::ComponentFields::Note(this, [](void* field, const CloneMap& map) {
            static_cast<InspectorEvent*>(field)->RemapReferences(map);
        });
    }

    struct Listener {
        Ref<Object> target;
        std::function<void(Object*, Args...)> call;
        bool free = false;
    };
    void Append(Listener listener) {
        auto next = listeners_ ? std::make_shared<std::vector<Listener>>(*listeners_)
                               : std::make_shared<std::vector<Listener>>();
        next->push_back(std::move(listener));
        listeners_ = std::move(next);
    }

    // Shared between copies until one of them changes (copy on write).
    std::shared_ptr<const std::vector<Listener>> listeners_;
};

}  // namespace Engine
