/*
 * Measures the stack from its colliders in world space and broadcasts that height plus the height
 * of the piece just announced. Each announcement measures the base and the earlier pieces afresh,
 * so tilting and settling since the last one are taken in. The new piece joins the remembered list
 * only after that pass. Both gameplay hooks empty the list, but only the pre-start one broadcasts
 * the zero.
 */
#include "game/stack/StackHeightBroadcaster.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/stack/IngredientPhysical.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Collider.h"

namespace {

// The heights mean something only when `found` is true; otherwise their zeros would read as a real
// extent at world height 0.
struct VerticalExtent {
    float bottom = 0.0f;
    float top = 0.0f;
    bool found = false;
};

/// The lowest and highest world heights of the solid colliders on a piece's own object, as they stand
/// now (tilted pieces included).
VerticalExtent ExtentOf(const IngredientPhysical& piece) {
    std::vector<Engine::Collider*> colliders;
    piece.GetGameObject().GetComponents(colliders);
    const Engine::Transform& t = piece.GetTransform();
    const Engine::Quaternion rotation = t.Rotation();
    const Engine::Vector3 scale = t.LossyScale();
    VerticalExtent extent;
    for (const Engine::Collider* collider : colliders) {
        if (collider->IsTrigger() || !collider->IsEnabled()) continue;
        const Engine::ColliderShape& shape = collider->Shape();
        Engine::Vector3 half;  // of the shape's box in local space, before scale
        switch (shape.kind) {
            case Engine::ColliderShape::Kind::Box:
                half = shape.size * 0.5f;
                break;
            case Engine::ColliderShape::Kind::Sphere:
                half = {shape.radius, shape.radius, shape.radius};
                break;
            case Engine::ColliderShape::Kind::Cylinder:
            case Engine::ColliderShape::Kind::Capsule:
                half = {shape.radius, 0.5f * shape.height, shape.radius};
                break;
            case Engine::ColliderShape::Kind::ConvexHull:
                // The box is symmetric about the collider's centre: points with y from -0.1 to 0.3
                // give a half height of 0.3 both ways.
                for (const Engine::Vector3& p : shape.points) {
                    half = {std::max(half.x, std::fabs(p.x)), std::max(half.y, std::fabs(p.y)),
                            std::max(half.z, std::fabs(p.z))};
                }
                break;
        }
        // A mirrored object has a negative scale, which without the absolute value would swap
        // bottom and top.
        half = {std::fabs(half.x * scale.x), std::fabs(half.y * scale.y), std::fabs(half.z * scale.z)};
        const Engine::Vector3 c = collider->Center();
        const float centre =
            t.Position().y + (rotation * Engine::Vector3{c.x * scale.x, c.y * scale.y, c.z * scale.z}).y;
        // Each local axis adds its half size by the share of it that points up. Halves of 1, 0.2
        // and 1 reach 0.2 when level, and 0.5 + 0.17 = 0.67 when rolled 30 degrees about the
        // forward axis.
        const float reach = std::fabs((rotation * Engine::Vector3::Right()).y) * half.x +
                            std::fabs((rotation * Engine::Vector3::Up()).y) * half.y +
                            std::fabs((rotation * Engine::Vector3::Forward()).y) * half.z;
        const float bottom = centre - reach;
        const float top = centre + reach;
        // The first collider sets both ends; comparing it with the initial 0 would distort a piece
        // lying wholly above or below world height 0.
        extent.bottom = extent.found ? std::min(extent.bottom, bottom) : bottom;
        extent.top = extent.found ? std::max(extent.top, top) : top;
        extent.found = true;
    }
    return extent;
}

}  // namespace

StackHeightBroadcaster::StackHeightBroadcaster(Settings settings) : stackBase_(settings.stackBase) {}

void StackHeightBroadcaster::OnPreStartGameplay(bool fromRestart) {
    GameplayBehaviour::OnPreStartGameplay(fromRestart);
    currentStackHeight_ = 0.0f;
    announced_.clear();
    stackHeightChangeEvent.Invoke(0.0f);
}

void StackHeightBroadcaster::OnStartGameplay() {
    GameplayBehaviour::OnStartGameplay();
    currentStackHeight_ = 0.0f;
    announced_.clear();
}

void StackHeightBroadcaster::OnStackIncreased(IngredientPhysical& lastStacked) {
    float baseTop = 0.0f;
    if (const IngredientPhysical* base = stackBase_.Get()) {
        const VerticalExtent e = ExtentOf(*base);
        if (e.found) baseTop = e.top;
    }
    // Starting from the base's top keeps the measured part from going negative when pieces lie
    // below it.
    float top = baseTop;
    for (const Engine::Ref<IngredientPhysical>& ref : announced_) {
        const IngredientPhysical* piece = ref.Get();
        // A piece without an impact may still be hanging above the stack and would count as its
        // top.
        if (!piece || !piece->HasRecordedImpact()) continue;
        const VerticalExtent e = ExtentOf(*piece);
        if (e.found) top = std::max(top, e.top);
    }
    const VerticalExtent own = ExtentOf(lastStacked);
    announced_.emplace_back(lastStacked);
    // Only the new piece's thickness counts, not where it is: base top 1.0, highest landed 1.8 and
    // a piece from 3.0 to 3.3 give 0.8 + 0.3 = 1.1.
    currentStackHeight_ = (top - baseTop) + (own.found ? own.top - own.bottom : 0.0f);
    stackHeightChangeEvent.Invoke(currentStackHeight_);
}
