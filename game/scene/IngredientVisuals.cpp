#include "game/scene/IngredientVisuals.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/scene/BunShape.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshComposer.h"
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
constexpr int RoundSegments = 24;  // buns, the patty
constexpr int SliceSegments = 16;  // tomato slices

/// How finely a kind with a drawn stand-in is made. The game measures a kind by its mesh's box (its
/// height sets where every piece lands), so that box is always the fine form's; the form drawn can be
/// coarser where the window's pixels cannot tell the two apart, and the driver sets up fewer triangles.
struct Detail {
    int egg;            // round the egg white
    int yolk;           // round the yolk
    int eggRim;         // steps of the white's rounded rim
    int cheese;         // round the cheese slice
    float sheetMiddle;  // the cheese's and the lettuce's rings within this fraction take every other segment
};
constexpr Detail Measured{24, 16, 3, 24, 0.0f};
constexpr Detail Drawn{20, 12, 2, 16, 0.5f};

/// `drawn`, measured by the box of `measured`.
std::shared_ptr<const Mesh> DrawnAs(const std::shared_ptr<const Mesh>& drawn,
                                    const std::shared_ptr<const Mesh>& measured) {
    return std::make_shared<const Mesh>(*drawn, measured->LocalBounds());
}

/// A lathed solid without the cap round its top pole, for a solid whose top another part covers: the
/// cap's triangles face the camera and would be set up every frame only to be hidden. Measured as
/// the whole solid. A solid with no corner on its axis has no cap to leave out and comes back whole.
std::shared_ptr<const Mesh> WithoutTopCap(const std::shared_ptr<const Mesh>& solid) {
    const std::vector<Vector3>& v = solid->Vertices();
    std::optional<std::uint32_t> pole;
    for (std::uint32_t i = 0; i < v.size(); ++i) {
        if (v[i].x == 0 && v[i].z == 0 && (!pole || v[i].y >= v[*pole].y)) pole = i;
    }
    if (!pole) return solid;
    std::vector<std::uint32_t> indices;
    const std::vector<std::uint32_t>& all = solid->Indices();
    for (std::size_t t = 0; t + 2 < all.size(); t += 3) {
        if (all[t] == *pole || all[t + 1] == *pole || all[t + 2] == *pole) continue;
        indices.insert(indices.end(), {all[t], all[t + 1], all[t + 2]});
    }
    const Mesh open(v, solid->Normals(), std::move(indices), solid->Colors());
    return std::make_shared<const Mesh>(open, solid->LocalBounds());
}

Color Shade(const Color& c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}
Color Tint(const Color& c, const Color& to, float f) {
    return Color::Lerp(c, to, f);
}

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

/// A fried egg: a thin white with a soft rim, and the yolk standing well proud of it towards the
/// viewer, so its orange shows from the side even with a piece on top.
std::shared_ptr<const Mesh> FriedEgg(float radius, float height, const Color& white, const Detail& detail) {
    const float bottom = -0.5f * height, rim = bottom + 0.3f * height;
    std::vector<ProfilePoint> p{{0, bottom}, {radius * 0.85f, bottom}};
    Round(p, {radius * 0.85f, bottom}, {radius, bottom + 0.15f * height}, detail.eggRim, true);
    p.push_back({radius * 0.94f, rim});
    p.push_back({radius * 0.5f, rim + 0.08f * height});
    p.push_back({0, rim + 0.1f * height});
    Engine::MeshComposer egg;
    egg.Append(*MeshBuilder::Lathe(p, detail.egg), Vector3::Zero(), Engine::Quaternion::Identity(),
               Vector3::One(), white);
    egg.Append(*MeshBuilder::Dome(radius * 0.42f, height * 0.62f, detail.yolk, 4),
               {-0.05f * radius, rim + 0.02f * height, -0.2f * radius}, Engine::Quaternion::Identity(),
               Vector3::One(), Color::FromBytes(255, 170, 20));
    egg.FitHeight(height);
    return egg.Build();
}

/// The underside of a sheet a little deeper in colour, so a bent edge shows against the top.
Color Under(const Color& c, bool top) {
    return top ? c : Shade(c, 0.8f);
}

/// A thin sheet over a polar grid: the top at `surface(x, z, fraction)`, the underside `thickness` below
/// it, the rim at `outline(angle)`. Rings sit at the given fractions of the rim (ascending, ending at 1);
/// the underside, seen only where the sheet bends down, has rings of its own. `paint(fraction, angle)`
/// colours the top. Shared vertices make the rim soft. Top rings at fractions below `coarseInside` take
/// every other segment (an even count): the middle of a sheet is nearly flat and mostly under the piece
/// above, and its triangles would only be set up to be hidden.
template <class Outline, class Surface, class Paint>
void PolarSheet(Engine::MeshComposer& m, int segments, std::span<const float> topRings,
                std::span<const float> bottomRings, float thickness, Outline outline, Surface surface,
                Paint paint, float coarseInside = 0.0f) {
    const auto n = static_cast<std::uint32_t>(segments);
    auto point = [&](float f, int j) {
        const float a = 2.0f * Pi * static_cast<float>(j) / static_cast<float>(segments);
        const float rr = f * outline(a);
        const float x = rr * std::cos(a), z = rr * std::sin(a);
        return Vector3{x, surface(x, z, f), z};
    };
    auto sheet = [&](std::span<const float> rings, float drop, bool top) {
        const Vector3 out = top ? Vector3::Up() : -Vector3::Up();
        const std::uint32_t centre =
            m.AddVertex(point(0, 0) - Vector3(0, drop, 0), Under(paint(0.0f, 0.0f), top));
        std::uint32_t previous = centre, previousCount = 0;
        for (std::size_t k = 0; k < rings.size(); ++k) {
            const int step = top && rings[k] < coarseInside && segments % 2 == 0 ? 2 : 1;
            const std::uint32_t first = m.VertexCount(), count = n / static_cast<std::uint32_t>(step);
            for (int j = 0; j < segments; j += step) {
                const float a = 2.0f * Pi * static_cast<float>(j) / static_cast<float>(segments);
                m.AddVertex(point(rings[k], j) - Vector3(0, drop, 0), Under(paint(rings[k], a), top));
            }
            for (std::uint32_t j = 0; j < count; ++j) {
                const std::uint32_t a = first + j, b = first + (j + 1) % count;
                if (k == 0) {
                    m.AddTriangle(centre, a, b, out);
                } else if (previousCount == count) {
                    const std::uint32_t c = previous + j, d = previous + (j + 1) % count;
                    m.AddTriangle(c, a, b, out);
                    m.AddTriangle(c, b, d, out);
                } else if (j % 2 == 0) {
                    // From a ring of every other segment out to a full one: each inner segment meets two.
                    const std::uint32_t c = previous + j / 2, d = previous + (j / 2 + 1) % previousCount;
                    const std::uint32_t e = first + (j + 2) % count;
                    m.AddTriangle(c, a, b, out);
                    m.AddTriangle(c, b, d, out);
                    m.AddTriangle(d, b, e, out);
                }
            }
            previous = first;
            previousCount = count;
        }
        return previous;
    };
    const std::uint32_t first = m.VertexCount();
    const std::uint32_t topRim = sheet(topRings, 0, true);
    const std::uint32_t bottomRim = sheet(bottomRings, thickness, false);
    for (std::uint32_t j = 0; j < n; ++j) {
        const float a = 2.0f * Pi * static_cast<float>(j) / static_cast<float>(segments);
        const Vector3 out{std::cos(a), 0, std::sin(a)};
        const std::uint32_t t0 = topRim + j, t1 = topRim + (j + 1) % n;
        const std::uint32_t b0 = bottomRim + j, b1 = bottomRim + (j + 1) % n;
        m.AddTriangle(t0, b0, b1, out);
        m.AddTriangle(t0, b1, t1, out);
    }
    m.SmoothNormals(first);
}

/// Cheese melted over the piece below: a thin square slice, its corners rounded, whose middle lies flat
/// and whose corners and edges droop, the corners furthest.
std::shared_ptr<const Mesh> CheeseSlice(float radius, float height, int segments, float coarseInside) {
    const float half = radius * 0.875f, thickness = height * 0.22f;
    constexpr float exponent = 6.0f;
    auto outline = [half](float a) {
        const float u = a - 0.25f * Pi;  // corners towards the viewer and the sides
        const float c = std::pow(std::abs(std::cos(u)), exponent),
                    s = std::pow(std::abs(std::sin(u)), exponent);
        return half / std::pow(c + s, 1.0f / exponent);
    };
    const float corner = half / std::pow(2.0f * std::pow(std::sqrt(0.5f), exponent), 1.0f / exponent);
    const float flat = half * 0.5f, droop = height - thickness;
    auto surface = [=](float x, float z, float) {
        const float s = std::clamp((std::sqrt(x * x + z * z) - flat) / (corner - flat), 0.0f, 1.0f);
        return 0.5f * height - droop * s * s;
    };
    const float top[] = {0.45f, 0.72f, 0.88f, 1.0f}, bottom[] = {0.72f, 1.0f};
    Engine::MeshComposer m;
    PolarSheet(
        m, segments, top, bottom, thickness, outline, surface, [](float, float) { return Color::White(); },
        coarseInside);
    m.FitHeight(height);
    return m.Build();
}

/// A lettuce leaf: a thin, slightly cupped sheet whose edge ruffles up and down in many small waves,
/// pale at the rib in the middle and a deeper green at the frill.
std::shared_ptr<const Mesh> LettuceLeaf(float radius, float height, const Color& color, float coarseInside) {
    auto outline = [radius](float a) {
        return radius * (0.95f + 0.04f * std::sin(5.0f * a + 0.7f) + 0.03f * std::sin(11.0f * a));
    };
    auto surface = [height](float x, float z, float f) {
        const float a = std::atan2(z, x);
        const float ruffle = 0.7f * std::sin(12.0f * a) + 0.3f * std::sin(19.0f * a + 1.3f);
        return 0.2f * height * f * f + 0.32f * height * f * f * f * ruffle;
    };
    const Color rib = Tint(color, Color(0.92f, 1.0f, 0.7f), 0.5f), frill = Shade(color, 0.85f);
    auto paint = [&](float f, float) {
        return Color::Lerp(rib, f < 0.5f ? color : frill, f < 0.5f ? f * 2 : f * 2 - 1);
    };
    const float top[] = {0.45f, 0.78f, 1.0f}, bottom[] = {0.78f, 1.0f};
    Engine::MeshComposer m;
    PolarSheet(m, 48, top, bottom, height * 0.18f, outline, surface, paint, coarseInside);
    m.FitHeight(height);
    return m.Build();
}

/// A few thin gherkin slices in a loose heap: each a dark skin round a pale cut face, a greener band
/// inside the skin and a ring of seeds.
std::shared_ptr<const Mesh> GherkinSlices(float radius, float height, const Color& skin) {
    const float sr = radius * 0.56f, t = 0.07f;
    const Color band = Tint(skin, Color(0.75f, 0.85f, 0.4f), 0.45f);
    const Color flesh = Tint(skin, Color(0.86f, 0.92f, 0.62f), 0.75f);
    const Color seed = Color::FromBytes(236, 232, 184);
    // From the underside's edge (never seen) up the skin and in over the cut face.
    const ProfilePoint profile[] = {
        {sr * 0.94f, -0.5f * t}, {sr, -0.1f * t},       {sr, 0.5f * t}, {sr, 0.5f * t},
        {sr * 0.86f, 0.5f * t},  {sr * 0.6f, 0.5f * t}, {0, 0.5f * t}};
    const Color rows[] = {skin, skin, skin, Shade(skin, 0.8f), band, flesh, flesh};
    constexpr int segments = 12;
    std::shared_ptr<const Mesh> lathe = MeshBuilder::Lathe(profile, segments, rows);
    // Seeds: small flat lozenges round the middle of the face.
    std::vector<Vector3> vertices = lathe->Vertices(), normals = lathe->Normals();
    std::vector<Color> colors = lathe->Colors();
    std::vector<std::uint32_t> indices = lathe->Indices();
    constexpr int seeds = 6;
    for (int k = 0; k < seeds; ++k) {
        const float a = 2.0f * Pi * (static_cast<float>(k) + 0.25f) / seeds;
        const Vector3 at{0.42f * sr * std::cos(a), 0.5f * t + 0.004f, 0.42f * sr * std::sin(a)};
        const Vector3 along{std::cos(a) * 0.13f * sr, 0, std::sin(a) * 0.13f * sr};
        const Vector3 across{-std::sin(a) * 0.06f * sr, 0, std::cos(a) * 0.06f * sr};
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (const Vector3& v : {at - along, at + across, at + along, at - across}) {
            vertices.push_back(v);
            normals.push_back(Vector3::Up());
            colors.push_back(seed);
        }
        // Counter-clockwise seen from above.
        indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    const Mesh slice(std::move(vertices), std::move(normals), std::move(indices), std::move(colors));
    struct Placed {
        float x, y, z, tiltX, tiltZ, yaw;
    };
    // Three flat on the piece below, two resting across them.
    const Placed heap[] = {
        {-0.45f, 0.0f, 0.08f, 0, 5, 0},     {0.45f, 0.0f, -0.05f, 0, -5, 40}, {0.0f, 0.0f, 0.45f, -4, 0, 80},
        {-0.08f, 1.0f, -0.32f, -12, 3, 20}, {0.2f, 1.5f, 0.08f, 4, 11, 60},
    };
    Engine::MeshComposer m;
    for (const Placed& p : heap) {
        m.Append(slice, {p.x * radius, p.y * t, p.z * radius},
                 Engine::Quaternion::Euler(p.tiltX, p.yaw, p.tiltZ));
    }
    m.FitHeight(height);
    return m.Build();
}

GameObject& Part(GameObject& parent, const std::string& name, std::shared_ptr<const Mesh> mesh,
                 const Color& color, const Vector3& at,
                 const Engine::Quaternion& rotation = Engine::Quaternion::Identity()) {
    GameObject& part = GameObject::Create(name, parent.GetTransform());
    part.GetTransform().SetLocalPosition(at);
    part.GetTransform().SetLocalRotation(rotation);
    part.AddComponent<Engine::MeshRenderer>(std::move(mesh), color);
    return part;
}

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
            GameObject& s =
                Part(seeds, "Seed", seed, seedColor, {rr * std::cos(angle), y, rr * std::sin(angle)},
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
    // One case a kind, and no default: a kind left without its drawing is a warning here (an error in a
    // build with warnings as errors), and the tests that walk the table of kinds find it drawn as nothing.
    switch (type) {
        case IngredientType::Bun:
            DressBun(visual, r, h, color);
            break;
        case IngredientType::Lettuce:
            visual.AddComponent<Engine::MeshRenderer>(DrawnAs(LettuceLeaf(r, h, color, Drawn.sheetMiddle),
                                                              LettuceLeaf(r, h, color, Measured.sheetMiddle)),
                                                      Color::White());
            break;
        case IngredientType::Patty: {
            // The crust hides the top's flat cap wherever it is as wide as the cap (a patty no wider
            // than 3.2 times its height).
            auto patty = MeshBuilder::Cylinder(r, h, h * 0.45f, RoundSegments);
            visual.AddComponent<Engine::MeshRenderer>(
                0.86f * r >= r - 0.45f * h ? WithoutTopCap(patty) : patty, color);
            // A darker seared top.
            Part(visual, "Crust", MeshBuilder::Disc(r * 0.86f, 0, RoundSegments), Shade(color, 0.7f),
                 {0, h * 0.51f, 0});
            break;
        }
        case IngredientType::Egg:
            visual.AddComponent<Engine::MeshRenderer>(
                DrawnAs(FriedEgg(r, h, color, Drawn), FriedEgg(r, h, color, Measured)), Color::White());
            break;
        case IngredientType::Tomato: {
            // Two slices side by side; each shows its lighter flesh on top.
            const float sr = r * 0.6f;
            visual.AddComponent<Engine::MeshRenderer>(MeshBuilder::Cylinder(sr, h, h * 0.3f, SliceSegments),
                                                      color);
            GameObject& other =
                Part(visual, "Slice", MeshBuilder::Cylinder(sr, h * 0.94f, h * 0.3f, SliceSegments),
                     Shade(color, 0.95f), {r * 0.7f, -0.03f * h, r * 0.12f});
            const Color flesh = Tint(color, Color(1, 0.55f, 0.45f), 0.45f);
            auto face = MeshBuilder::Disc(sr * 0.78f, 0, SliceSegments);
            Part(visual, "Flesh", face, flesh, {0, h * 0.51f, 0});
            Part(other, "Flesh", face, flesh, {0, h * 0.48f, 0});
            visual.GetTransform().SetLocalPosition(visual.GetTransform().LocalPosition() +
                                                   Vector3(-r * 0.35f, 0, 0));
            break;
        }
        case IngredientType::Cheese:
            visual.AddComponent<Engine::MeshRenderer>(
                DrawnAs(CheeseSlice(r, h, Drawn.cheese, Drawn.sheetMiddle),
                        CheeseSlice(r, h, Measured.cheese, Measured.sheetMiddle)),
                color);
            break;
        case IngredientType::Gherkin:
            visual.AddComponent<Engine::MeshRenderer>(GherkinSlices(r, h, color), Color::White());
            break;
    }
}

namespace {

/// The soft shadow's disc, each ring coloured `colorAt(alpha)`. Two bands carry the fade: the
/// alpha is nothing at the rim, 0.73 at seven tenths of the radius and full in the middle, which
/// follows a finer four-ring fall-off to within 0.06 everywhere, so no ring shows, at under half
/// the triangles of a finer profile (each one blended over what is behind it).
std::shared_ptr<const Mesh> ShadowDisc(float radius, int segments, auto&& colorAt) {
    const ProfilePoint profile[] = {{radius, 0}, {0.7f * radius, 0}, {0, 0}};
    const Color rings[] = {colorAt(0.0f), colorAt(0.73f), colorAt(1.0f)};
    return MeshBuilder::Lathe(profile, segments, rings);
}

/// A soft shadow that never moves on a flat face of one colour: drawn opaque, each ring already
/// mixed with the face behind it. The face and the disc share a normal, so they are lit alike and
/// the mix is the blend's own result, but the pixels are drawn once, without reading what is behind.
std::shared_ptr<const Mesh> ShadowOnFace(float radius, float darkness, int segments, const Color& shade,
                                         const Color& face) {
    return ShadowDisc(radius, segments, [&](float alpha) {
        Color c = Color::Lerp(face, shade, alpha * darkness);
        c.a = 1.0f;
        return c;
    });
}

}  // namespace

std::shared_ptr<const Mesh> IngredientVisuals::SoftShadow(float radius, float darkness, int segments) {
    // Dark in the middle, fading smoothly to nothing at its rim, so its outline never shows.
    return ShadowDisc(radius, segments, [&](float alpha) { return Color(1, 1, 1, alpha * darkness); });
}

void IngredientVisuals::DressTable(GameObject& plate, float plateBottom, float plateRadius) {
    // A wooden table on a terrace: the floor runs back to a low stone wall with the sky above it. Under
    // the table's front edge the camera, looking down, sees past the legs to the foot of the wall, in the
    // table's shade; at every window shape the table stands in a place, not in the sky.
    const float thickness = 0.3f, width = 4.6f, front = -2.1f, back = 3.0f, floorY = -3.4f;
    const float wallZ = 4.2f, wallTop = -0.3f;
    const float top = plateBottom, depth = back - front;
    const Color wood = Color::FromBytes(176, 112, 66), woodDark = Color::FromBytes(120, 72, 40);
    // The room is the scene's backdrop, ordered back to front as the camera sees it from the front and
    // above: the wall and what lies on it, the floor, the back legs, the apron, the front legs (nearer
    // than the apron, whose ends they overlap), the table's top and what lies on it: the plate's shade,
    // then the plate. Everything in play stands on the plate, in front of it all.
    enum Layer {
        WallLayer,
        CopingLayer,
        WallShadeLayer,
        FloorLayer,
        BackLegLayer,
        ApronLayer,
        FrontLegLayer,
        TopLayer,
        PlateShadeLayer,
        PlateLayer
    };
    auto backdrop = [](GameObject& object, Layer layer) {
        object.GetComponent<Engine::MeshRenderer>()->SetBackdropOrder(layer);
    };
    GameObject& table = GameObject::Create("Table");
    table.GetTransform().SetPosition({0, top - thickness * 0.5f, 0.5f * (front + back)});
    table.AddComponent<Engine::MeshRenderer>(MeshBuilder::Box({width, thickness, depth}), wood);
    backdrop(table, TopLayer);
    // The apron under the top's front edge and the four legs.
    backdrop(Part(table, "Apron", MeshBuilder::Box({width - 0.5f, 0.35f, 0.1f}), woodDark,
                  {0, -thickness * 0.5f - 0.17f, -0.5f * depth + 0.3f}),
             ApronLayer);
    const float legHeight = top - thickness - floorY;
    auto leg = MeshBuilder::Box({0.26f, legHeight, 0.26f});
    for (float x : {-1.0f, 1.0f}) {
        for (float z : {-0.5f * depth + 0.3f, 0.5f * depth - 0.3f}) {
            backdrop(Part(table, "Leg", leg, woodDark,
                          {x * (0.5f * width - 0.3f), -thickness * 0.5f - 0.5f * legHeight, z}),
                     z < 0 ? FrontLegLayer : BackLegLayer);
        }
    }
    GameObject& floor = GameObject::Create("Floor");
    floor.GetTransform().SetPosition({0, floorY - 0.05f, wallZ - 10.0f});
    floor.AddComponent<Engine::MeshRenderer>(MeshBuilder::Box({60.0f, 0.1f, 20.0f}),
                                             Color::FromBytes(200, 164, 128));
    backdrop(floor, FloorLayer);
    GameObject& wall = GameObject::Create("Wall");
    wall.GetTransform().SetPosition({0, 0.5f * (floorY + wallTop), wallZ + 0.5f});
    const Color wallColor = Color::FromBytes(210, 220, 190);
    wall.AddComponent<Engine::MeshRenderer>(MeshBuilder::Box({60.0f, wallTop - floorY, 1.0f}), wallColor);
    backdrop(wall, WallLayer);
    backdrop(Part(wall, "Coping", MeshBuilder::Box({60.0f, 0.16f, 1.2f}), Color::FromBytes(150, 166, 136),
                  {0, 0.5f * (wallTop - floorY) + 0.08f, -0.05f}),
             CopingLayer);
    // The table's shade on the wall's foot behind it, and the plate's on the table, a little towards
    // the back right, away from the light. Both lie still on a flat face of one colour, so each is
    // drawn opaque, mixed with that face beforehand (see ShadowOnFace).
    GameObject& underShadow = GameObject::Create("TableShadow");
    underShadow.GetTransform().SetPosition({0.4f, floorY + 0.9f, wallZ - 0.01f});
    underShadow.GetTransform().SetRotation(Engine::Quaternion::Euler(-90, 0, 0));
    underShadow.GetTransform().SetLocalScale({0.62f * width, 1, 1.6f});
    underShadow.AddComponent<Engine::MeshRenderer>(
        ShadowOnFace(1.0f, 0.5f, 16, Color(0.2f, 0.12f, 0.05f), wallColor), Color::White());
    backdrop(underShadow, WallShadeLayer);
    GameObject& shadow = GameObject::Create("Shadow");
    shadow.GetTransform().SetPosition({0.18f, plateBottom + 0.005f, 0.12f});
    shadow.AddComponent<Engine::MeshRenderer>(
        ShadowOnFace(1.35f * plateRadius, 0.65f, 16, Color(0.25f, 0.12f, 0.05f), wood), Color::White());
    backdrop(shadow, PlateShadeLayer);
    backdrop(plate, PlateLayer);
}
