#pragma once

#include <memory>

namespace Engine {

/// Base of everything the engine owns and hands out handles to (game objects and components).
///
/// Each object carries a life token; handles (`Ref`) watch it and answer "gone" once the object has
/// been destroyed at the end of a frame, or its scene unloaded.
class Object {
public:
    virtual ~Object() = default;

    /// Process-unique, never reused.
    int GetInstanceId() const { return instanceId_; }

    /// The token handles watch. Expires when the object is deleted; while alive it points at this
    /// Object.
    std::weak_ptr<const void> LifeToken() const { return lifeToken_; }

protected:
    Object();
    /// A copy is a new object: it gets its own id and token.
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }

private:
    int instanceId_;
    std::shared_ptr<const Object> lifeToken_;  // shares the ownership of a counter, points here
};

}  // namespace Engine
