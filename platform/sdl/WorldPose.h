#pragma once

#include <cmath>

#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/render/Bounds.h"

namespace Engine {

/// An object's place in the world: world = position + rotation * (scale * local).
struct WorldPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    bool operator==(const WorldPose&) const = default;

    /// The world box around the local box `local` placed here.
    Bounds Place(const Bounds& local) const {
        const Vector3 centre = position + rotation * Vector3::Scale(scale, local.center);
        const Vector3 ex = rotation * Vector3(std::abs(scale.x) * local.extents.x, 0, 0);
        const Vector3 ey = rotation * Vector3(0, std::abs(scale.y) * local.extents.y, 0);
        const Vector3 ez = rotation * Vector3(0, 0, std::abs(scale.z) * local.extents.z);
        const Vector3 half{std::abs(ex.x) + std::abs(ey.x) + std::abs(ez.x),
                           std::abs(ex.y) + std::abs(ey.y) + std::abs(ez.y),
                           std::abs(ex.z) + std::abs(ey.z) + std::abs(ez.z)};
        return Bounds(centre, half * 2.0f);
    }
};

}  // namespace Engine
