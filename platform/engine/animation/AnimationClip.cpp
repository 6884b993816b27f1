/*
 * Stores curves with their target paths split once up front, and resolves those names against the
 * live hierarchy on each Apply().
 */
#include "platform/engine/animation/AnimationClip.h"

#include <algorithm>
#include <utility>

#include "platform/engine/GameObject.h"

namespace Engine {

AnimationClip::AnimationClip(std::string name, WrapMode wrapMode)
    : name_(std::move(name)), wrapMode_(wrapMode) {}

void AnimationClip::SetCurve(const std::string& path, const AnimatedProperty& property,
                             AnimationCurve curve) {
    // The length only grows here: replacing a curve that ends at 3 with one that ends at 1 leaves
    // it at 3.
    length_ = std::max(length_, curve.EndTime());
    for (Binding& b : bindings_) {
        if (b.path == path && b.property == property) {
            b.curve = std::move(curve);
            return;
        }
    }
    Binding b{path, {}, property, std::move(curve)};
    std::size_t start = 0;
    while (start < path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        // Empty parts are dropped: "Arm//Hand" gives "Arm" and "Hand", and "" gives no names,
        // which targets the root.
        if (end > start) b.names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    bindings_.push_back(std::move(b));
}

void AnimationClip::Apply(GameObject& root, float time) const {
    for (const Binding& b : bindings_) {
        GameObject* target = &root;
        for (const std::string& name : b.names) {
            GameObject* next = nullptr;
            // The first child with a matching name wins, so later siblings of the same name are
            // not reached.
            for (std::size_t i = 0; i < target->ChildCount() && !next; ++i) {
                if (target->ChildAt(i).Name() == name) next = &target->ChildAt(i);
            }
            target = next;
            if (!target) break;
        }
        if (target && b.property.apply) b.property.apply(*target, b.curve.Evaluate(time));
    }
}

}  // namespace Engine
