#include "game/scene/IngredientVisuals.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "game/scene/BunShape.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Mesh;
using Engine::MeshBuilder;
using Engine::Vector3;

constexpr float Pi = std::numbers::pi_v<float>;

using ProfilePoint = Engine::Vector2;  // (radius, y)

// Segments around the round pieces. A software rasteriser pays for every small triangle, and with smooth
// shading these counts keep the outlines round at the sizes the game shows them.
constexpr int RoundSegments = 24;  // buns, the egg white, the patty
constexpr int SliceSegments = 16;  // tomato slices
constexpr int SmallSegments = 16;  // gherkin slices, the yolk

/// A quarter ellipse from (r0, y0) round to (r1, y1), the corner bulging outwards and up.
void Round(std::vector<ProfilePoint>& p, ProfilePoint from, ProfilePoint to, int steps, bool outFirst) {
    for (int k = 1; k <= steps; ++k) {
        const float a = 0.5f * Pi * static_cast<float>(k) / static_cast<float>(steps);
        const float s = std::sin(a), c = 1.0f - std::cos(a);
        p.push_back(outFirst ? ProfilePoint{from.x + (to.x - from.x) * s, from.y + (to.y - from.y) * c}
                             : ProfilePoint{from.x + (to.x - from.x) * c, from.y + (to.y - from.y) * s});
    }
}

/// The domed top bun: a short soft-edged base and a dome over it, `height` tall in all.
std::shared_ptr<const Mesh> TopBun(float radius, float height) {
    const float bottom = -0.5f * height, shoulder = bottom + 0.3f * height, top = 0.5f * height;
    std::vector<ProfilePoint> p{{0, bottom}, {radius * 0.9f, bottom}};
    Round(p, {radius * 0.9f, bottom}, {radius, bottom + 0.12f * height}, 3, true);
    p.push_back({radius, shoulder});
    Round(p, {radius, shoulder}, {0, top}, 5, false);
    return MeshBuilder::Lathe(p, RoundSegments);
}

/// A fried egg's white: a soft rim and a low rise in the middle where the yolk sits.
std::shared_ptr<const Mesh> EggWhite(float radius, float height) {
    const float bottom = -0.5f * height, rim = bottom + 0.45f * height;
    std::vector<ProfilePoint> p{{0, bottom}, {radius * 0.85f, bottom}};
    Round(p, {radius * 0.85f, bottom}, {radius, bottom + 0.2f * height}, 3, true);
    p.push_back({radius * 0.95f, rim});
    p.push_back({radius * 0.45f, rim + 0.1f * height});
    Round(p, {radius * 0.45f, rim + 0.1f * height}, {0, 0.5f * height}, 3, false);
    return MeshBuilder::Lathe(p, RoundSegments);
}

GameObject& Part(GameObject& parent, const std::string& name, std::shared_ptr<const Mesh> mesh, const Color& color,
                 const Vector3& at, const Engine::Quaternion& rotation = Engine::Quaternion::Identity()) {
    GameObject& part = GameObject::Create(name, parent.GetTransform());
    part.GetTransform().SetLocalPosition(at);
    part.GetTransform().SetLocalRotation(rotation);
    part.AddComponent<Engine::MeshRenderer>(std::move(mesh), color);
    return part;
}

Color Shade(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
Color Tint(const Color& c, const Color& to, float f) { return Color::Lerp(c, to, f); }

void DressBun(GameObject& visual, float r, float h, const Color& color) {
    auto bottom = MeshBuilder::Cylinder(r, h, h * 0.4f, RoundSegments);
    auto top = TopBun(r, h);
    visual.AddComponent<Engine::MeshRenderer>(bottom, color);
    // Sesame seeds on the dome, spread over the half that faces the camera.
    GameObject& seeds = GameObject::Create("Seeds", visual.GetTransform());
    auto seed = MeshBuilder::Sphere(r * 0.055f, 4, 2);
    const Color seedColor = Color::FromBytes(250, 238, 200);
    const float shoulder = -0.5f * h + 0.3f * h, dome = 0.5f * h - shoulder;
    int n = 0;
    for (float ring : {0.35f, 0.62f, 0.85f}) {
        const int count = ring < 0.5f ? 3 : (ring < 0.8f ? 5 : 6);
        for (int k = 0; k < count; ++k) {
            const float angle = Pi * (1.12f + 0.76f * (static_cast<float>(k) + 0.5f * (n % 2)) / count);
            const float rr = r * ring;
            const float y = shoulder + dome * std::sqrt(std::max(0.0f, 1.0f - ring * ring)) - 0.01f;
            GameObject& s = Part(seeds, "Seed", seed, seedColor, {rr * std::cos(angle), y, rr * std::sin(angle)},
                                 Engine::Quaternion::Euler(0, static_cast<float>(n * 47), 0));
            s.GetTransform().SetLocalScale({1.6f, 0.6f, 1.0f});
            ++n;
        }
    }
    seeds.SetActive(false);
    visual.AddComponent<BunShape>(BunShape::Settings{bottom, top, Engine::Ref<GameObject>(seeds)});
}

}  // namespace

void IngredientVisuals::Dress(GameObject& visual, IngredientType type, float r, float h, const Color& color) {
    switch (type) {
        case IngredientType::Bun:
            DressBun(visual, r, h, color);
            break;
        case IngredientType::Lettuce: {
            const float amplitude = 0.08f;
            visual.AddComponent<Engine::MeshRenderer>(
                MeshBuilder::WavyDisc(r, std::max(h - 2 * amplitude * r, h * 0.3f), 9, amplitude, 36), color);
            Part(visual, "Leaf", MeshBuilder::WavyDisc(r * 0.92f, h * 0.25f, 7, 0.1f, 28), Tint(color, Color(0.8f, 1, 0.5f), 0.35f),
                 {0.05f * r, h * 0.05f, 0.04f * r}, Engine::Quaternion::Euler(0, 20, 0));
            break;
        }
        case IngredientType::Patty:
            visual.AddComponent<Engine::MeshRenderer>(MeshBuilder::Cylinder(r, h, h * 0.45f, RoundSegments), color);
            // A darker seared top.
            Part(visual, "Crust", MeshBuilder::Disc(r * 0.86f, 0, RoundSegments), Shade(color, 0.7f), {0, h * 0.51f, 0});
            break;
        case IngredientType::Egg:
            visual.AddComponent<Engine::MeshRenderer>(EggWhite(r, h), color);
            // The yolk stands a little proud of the white, towards the viewer.
            Part(visual, "Yolk", MeshBuilder::Dome(r * 0.42f, h * 0.75f, SmallSegments, 4), Color::FromBytes(255, 176, 20),
                 {-0.06f * r, -0.1f * h, -0.22f * r});
            break;
        case IngredientType::Tomato: {
            // Two slices side by side; each shows its lighter flesh on top.
            const float sr = r * 0.6f;
            visual.AddComponent<Engine::MeshRenderer>(MeshBuilder::Cylinder(sr, h, h * 0.3f, SliceSegments), color);
            GameObject& other = Part(visual, "Slice", MeshBuilder::Cylinder(sr, h * 0.94f, h * 0.3f, SliceSegments), Shade(color, 0.95f),
                                     {r * 0.7f, -0.03f * h, r * 0.12f});
            const Color flesh = Tint(color, Color(1, 0.55f, 0.45f), 0.45f);
            auto face = MeshBuilder::Disc(sr * 0.78f, 0, SliceSegments);
            Part(visual, "Flesh", face, flesh, {0, h * 0.51f, 0});
            Part(other, "Flesh", face, flesh, {0, h * 0.48f, 0});
            visual.GetTransform().SetLocalPosition(visual.GetTransform().LocalPosition() + Vector3(-r * 0.35f, 0, 0));
            break;
        }
        case IngredientType::Cheese: {
            const float side = r * 1.75f;
            visual.AddComponent<Engine::MeshRenderer>(MeshBuilder::Box({side, h, side}), color);
            visual.GetTransform().SetLocalRotation(Engine::Quaternion::Euler(0, 45, 0));
            // The corners melt over the piece below: a flap at each corner, bent down along the diagonal.
            const float length = side * 0.24f, tilt = 62.0f;
            auto flap = MeshBuilder::Box({length, h * 0.45f, side * 0.36f});
            for (int k = 0; k < 4; ++k) {
                const Vector3 d = Vector3((k & 1) ? 1.0f : -1.0f, 0, (k & 2) ? 1.0f : -1.0f).Normalized();
                const float yaw = std::atan2(-d.z, d.x) * 180.0f / Pi;
                const Vector3 axis = Vector3::Cross(Vector3::Up(), d);
                const float t = tilt * Pi / 180.0f;
                const Vector3 hinge = d * (side * 0.707f - length * 0.7f) + Vector3(0, h * 0.3f, 0);
                const Vector3 centre = hinge + (d * std::cos(t) - Vector3::Up() * std::sin(t)) * (length * 0.5f);
                Part(visual, "Corner", flap, color, centre,
                     Engine::Quaternion::AngleAxis(tilt, axis) * Engine::Quaternion::AngleAxis(yaw, Vector3::Up()));
            }
            break;
        }
        case IngredientType::Gherkin: {
            // Three round slices with pale flesh on their faces.
            const float sr = r * 0.42f;
            const Color flesh = Tint(color, Color(0.75f, 0.9f, 0.45f), 0.55f);
            auto slice = MeshBuilder::Cylinder(sr, h, h * 0.25f, SmallSegments);
            auto face = MeshBuilder::Disc(sr * 0.8f, 0, SmallSegments);
            visual.AddComponent<Engine::MeshRenderer>(slice, color);
            Part(visual, "Flesh", face, flesh, {0, h * 0.51f, 0});
            for (float x : {-1.0f, 1.0f}) {
                GameObject& s = Part(visual, "Slice", slice, color, {x * r * 0.88f, -0.04f * h, x * -0.1f * r});
                s.GetTransform().SetLocalScale({1, 0.92f, 1});
                Part(s, "Flesh", face, flesh, {0, h * 0.51f, 0});
            }
            break;
        }
    }
}

void IngredientVisuals::DressTable(float plateBottom, float plateRadius) {
    const float thickness = 0.8f;
    GameObject& table = GameObject::Create("Table");
    table.GetTransform().SetPosition({0, plateBottom - thickness * 0.5f, 2.0f});
    table.AddComponent<Engine::MeshRenderer>(MeshBuilder::Box({40.0f, thickness, 8.0f}), Color::FromBytes(176, 112, 66));
    Part(table, "Edge", MeshBuilder::Box({40.0f, thickness * 0.25f, 0.2f}), Color::FromBytes(150, 92, 52),
         {0, thickness * 0.3f, -4.0f});
    // A soft round shadow: a flat disc, offset towards the back right, away from the light, whose
    // darkness fades smoothly to nothing at its rim.
    const ProfilePoint profile[] = {{1.35f * plateRadius, 0}, {1.15f * plateRadius, 0}, {0.95f * plateRadius, 0}, {0, 0}};
    const float alphas[] = {0.0f, 0.35f, 0.55f, 0.65f};
    constexpr int segments = 16;
    const std::shared_ptr<const Mesh> disc = MeshBuilder::Lathe(profile, segments);
    std::vector<Color> colors;
    for (float alpha : alphas) colors.insert(colors.end(), segments + 1, Color(1, 1, 1, alpha));
    GameObject& shadow = GameObject::Create("Shadow");
    shadow.GetTransform().SetPosition({0.18f, plateBottom + 0.005f, 0.12f});
    shadow.AddComponent<Engine::MeshRenderer>(
        std::make_shared<const Mesh>(disc->Vertices(), disc->Normals(), disc->Indices(), std::move(colors)),
        Color(0.25f, 0.12f, 0.05f));
}
