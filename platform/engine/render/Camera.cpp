/*
 * Keeps a shared list of enabled cameras, from which the main one is picked, and converts points
 * between world, viewport and screen space for an orthographic view. Screen conversions go through
 * the viewport ones, which work in the camera's own axes, using its position and normalised
 * rotation but no scale. The projection matrix follows the same mapping, but to -1..1 and with
 * depth scaled between the clip planes.
 */
#include "platform/engine/render/Camera.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/engine/Transform.h"

namespace Engine {

namespace {
// Enabled cameras in the order they were enabled.
std::vector<Camera*>& Enabled() {
    // The list holds plain pointers and owns nothing, so a camera must leave it through OnDisable
    // before it is destroyed.
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

void Camera::OnEnable() {
    Enabled().push_back(this);
}

void Camera::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Camera* Camera::Main() {
    Camera* best = nullptr;
    for (Camera* c : Enabled()) {
        // Strictly less, so on equal depth the camera enabled first stays: depths 1, 0, 0 give the
        // second.
        if (!best || c->Depth() < best->Depth()) best = c;
    }
    return best;
}

void Camera::SetOrthographicSize(float size) {
    // Negated so that a NaN, for which size > 0 is false, is refused too.
    if (!(size > 0)) throw std::invalid_argument("an orthographic size must be above 0");
    settings_.orthographicSize = size;
}

void Camera::SetBackgroundGradient(float towardsWhite) {
    if (!(towardsWhite >= 0 && towardsWhite <= 1))
        throw std::invalid_argument("a background gradient must lie between 0 and 1");
    settings_.backgroundGradient = towardsWhite;
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    // Equal planes are refused as well, since ViewProjectionMatrix divides by their distance.
    if (!(farPlane > nearPlane))
        throw std::invalid_argument("the far clip plane must lie beyond the near one");
    settings_.nearClipPlane = nearPlane;
    settings_.farClipPlane = farPlane;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world, float aspect) const {
    const Transform& t = GetTransform();
    const Vector3 local = t.Rotation().Normalized().Inverse() * (world - t.Position());
    const float size = settings_.orthographicSize;
    // With size 5 and aspect 2, a local x of 10 gives 10 / 10 * 0.5 + 0.5 = 1, the right edge.
    return {local.x / (size * aspect) * 0.5f + 0.5f, local.y / size * 0.5f + 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport, float aspect) const {
    const Transform& t = GetTransform();
    const float size = settings_.orthographicSize;
    const Vector3 local{(viewport.x - 0.5f) * 2.0f * size * aspect, (viewport.y - 0.5f) * 2.0f * size,
                        viewport.z};
    return t.Position() + t.Rotation().Normalized() * local;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world, float width, float height) const {
    const Vector3 v = WorldToViewportPoint(world, width / height);
    return {v.x * width, v.y * height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen, float width, float height) const {
    return ViewportToWorldPoint({screen.x / width, screen.y / height, screen.z}, width / height);
}

std::array<float, 16> Camera::ViewProjectionMatrix(float aspect) const {
    const Transform& t = GetTransform();
    const Quaternion inverse = t.Rotation().Normalized().Inverse();
    // Rows of the view rotation are the images of the world axes under the inverse rotation.
    const Vector3 cx = inverse * Vector3::Right();
    const Vector3 cy = inverse * Vector3::Up();
    const Vector3 cz = inverse * Vector3::Forward();
    const Vector3 p = inverse * t.Position();
    const float sx = 1.0f / (settings_.orthographicSize * aspect);
    const float sy = 1.0f / settings_.orthographicSize;
    const float n = settings_.nearClipPlane;
    const float f = settings_.farClipPlane;
    // Maps near to -1 and far to 1: planes 1 and 3 give scale 1 and offset -2.
    const float sz = 2.0f / (f - n);
    const float oz = -(f + n) / (f - n);
    // Column j holds the image of world axis j; column 3 the translation.
    return {cx.x * sx, cx.y * sy, cx.z * sz, 0, cy.x * sx, cy.y * sy, cy.z * sz,      0,
            cz.x * sx, cz.y * sy, cz.z * sz, 0, -p.x * sx, -p.y * sy, -p.z * sz + oz, 1};
}

}  // namespace Engine
