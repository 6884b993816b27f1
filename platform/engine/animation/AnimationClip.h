#pragma once

#include <string>
#include <vector>

#include "platform/engine/animation/AnimatedProperty.h"
#include "platform/engine/animation/AnimationCurve.h"
#include "platform/engine/animation/WrapMode.h"

namespace Engine {

class GameObject;

/// Keyframed curves, each driving one property of the animated object or of an object below it.
/// Clips are immutable once handed to an `Animation` (shared as `std::shared_ptr<const AnimationClip>`).
class AnimationClip {
public:
    /// A clip called `name`.
    explicit AnimationClip(std::string name, WrapMode wrapMode = WrapMode::Once);

    const std::string& Name() const { return name_; }
    WrapMode GetWrapMode() const { return wrapMode_; }
    /// Unit: s. The last key of any curve, unless set longer or shorter with `SetLength`.
    float Length() const { return length_; }
    void SetLength(float seconds) { length_ = seconds; }

    /// Drives `property` of the object at `path` below the animated one: names joined by '/', each
    /// naming a child of the one before ("" is the animated object itself). Replaces a curve already
    /// set for that path and property.
    void SetCurve(const std::string& path, const AnimatedProperty& property, AnimationCurve curve);
    std::size_t CurveCount() const { return bindings_.size(); }

    /// Poses `root` (the animated object) at `time` seconds of the clip, without wrapping. Paths that
    /// lead nowhere are skipped.
    void Apply(GameObject& root, float time) const;

private:
    struct Binding {
        std::string path;
        std::vector<std::string> names;
        AnimatedProperty property;
        AnimationCurve curve;
    };

    std::string name_;
    WrapMode wrapMode_;
    float length_ = 0.0f;
    std::vector<Binding> bindings_;
};

}  // namespace Engine
