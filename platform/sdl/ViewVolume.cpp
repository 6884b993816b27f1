#include "platform/sdl/ViewVolume.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void ViewVolume::Set(const CameraView& camera, int width, int height) {
    camera_ = camera;
    right_ = camera_.rotation * Vector3::Right();
    up_ = camera_.rotation * Vector3::Up();
    forward_ = camera_.rotation * Vector3::Forward();
    halfHeight_ = std::max(camera_.orthographicSize, 1e-4f);
    halfWidth_ = halfHeight_ * static_cast<float>(width) / static_cast<float>(height);
}

bool ViewVolume::InView(const Bounds& local, const Vector3& position, const Quaternion& rotation,
                        const Vector3& scale) const {
    // The local box, placed, is a box turned by `rotation`; seen along each of the camera's axes it
    // reaches the centre's distance plus the sum of its turned half-sizes. The orthographic view is a
    // box too, so one test per axis decides. A sliver of margin keeps rounding from dropping a mesh
    // that only touches the edge.
    const Vector3 centre = position + rotation * Vector3::Scale(scale, local.center) - camera_.position;
    const Vector3 ex = rotation * Vector3(std::abs(scale.x) * local.extents.x, 0, 0);
    const Vector3 ey = rotation * Vector3(0, std::abs(scale.y) * local.extents.y, 0);
    const Vector3 ez = rotation * Vector3(0, 0, std::abs(scale.z) * local.extents.z);
    auto reach = [&](const Vector3& axis) {
        return std::abs(Vector3::Dot(axis, ex)) + std::abs(Vector3::Dot(axis, ey)) +
               std::abs(Vector3::Dot(axis, ez)) + 1e-3f;
    };
    if (std::abs(Vector3::Dot(up_, centre)) > halfHeight_ + reach(up_)) return false;
    if (std::abs(Vector3::Dot(right_, centre)) > halfWidth_ + reach(right_)) return false;
    const float depth = Vector3::Dot(forward_, centre), depthReach = reach(forward_);
    return depth + depthReach >= camera_.nearClip && depth - depthReach <= camera_.farClip;
}

std::pair<float, float> ViewVolume::AlongView(const Bounds& box) const {
    const float centre = Vector3::Dot(forward_, box.center - camera_.position);
    const float half = std::abs(forward_.x) * box.extents.x + std::abs(forward_.y) * box.extents.y +
                       std::abs(forward_.z) * box.extents.z;
    return {centre - half, centre + half};
}

bool ViewVolume::MayHide(const Bounds& front, const Bounds& behind) const {
    // Seen along the view, a point is hidden only by what lies on its way towards the camera: each
    // world axis along which that way runs (or stays level) and the boxes do not meet on that side
    // proves nothing in `front` can hide anything in `behind`. Boxes that only touch (a piece resting
    // on the table) count as apart.
    constexpr float touch = 1e-4f, level = 1e-6f;
    const Vector3 toCamera = -forward_;
    const Vector3 fMin = front.Min(), fMax = front.Max(), bMin = behind.Min(), bMax = behind.Max();
    const float way[3] = {toCamera.x, toCamera.y, toCamera.z};
    const float frontMin[3] = {fMin.x, fMin.y, fMin.z}, frontMax[3] = {fMax.x, fMax.y, fMax.z};
    const float behindMin[3] = {bMin.x, bMin.y, bMin.z}, behindMax[3] = {bMax.x, bMax.y, bMax.z};
    for (int a = 0; a < 3; ++a) {
        const bool above = behindMin[a] >= frontMax[a] - touch, below = behindMax[a] <= frontMin[a] + touch;
        if ((way[a] > -level && above) || (way[a] < level && below)) return false;
    }
    return true;
}

Vector2 ViewVolume::OnScreen(const Vector3& point) const {
    const Vector3 d = point - camera_.position;
    return {Vector3::Dot(d, right_) / halfWidth_, Vector3::Dot(d, up_) / halfHeight_};
}

std::pair<Vector2, Vector2> ViewVolume::OnScreen(const Bounds& box) const {
    const Vector2 centre = OnScreen(box.center);
    auto reach = [&](const Vector3& axis) {
        return std::abs(axis.x) * box.extents.x + std::abs(axis.y) * box.extents.y +
               std::abs(axis.z) * box.extents.z;
    };
    const Vector2 half{reach(right_) / halfWidth_, reach(up_) / halfHeight_};
    return {centre - half, centre + half};
}

}  // namespace Engine
