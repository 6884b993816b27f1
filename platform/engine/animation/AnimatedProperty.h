#pragma once

namespace Engine {

class GameObject;

/// A float of an object that a clip can drive: a name for logs and tools, and the function that writes
/// the value. The engine's own properties are in `AnimatedProperties`; other modules (the UI's anchored
/// position, say) define theirs the same way, as a constant with a plain function.
struct AnimatedProperty {
    const char* name = "";
    /// Writes `value` into `target`; does nothing when the target lacks the component it needs.
    void (*apply)(GameObject& target, float value) = nullptr;

    bool operator==(const AnimatedProperty& o) const { return apply == o.apply; }
};

}  // namespace Engine
