#include "platform/engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/engine/Mathf.h"

namespace Engine {

namespace {

// Steps of a rounded rim's quarter arc: the rims are small on screen and shaded smoothly.
constexpr int RimSteps = 1;

void CheckSegments(int segments) {
    if (segments < 3) throw std::invalid_argument("a round mesh needs at least 3 segments");
}

// A quarter arc of the profile around (cr, cy) from angle `from` to `to` (radians), end points included.
void Arc(std::vector<Vector2>& profile, float cr, float cy, float radius, float from, float to, int steps) {
    for (int k = 0; k <= steps; ++k) {
        const float a = from + (to - from) * static_cast<float>(k) / static_cast<float>(steps);
        profile.push_back({cr + radius * std::cos(a), cy + radius * std::sin(a)});
    }
}

}  // namespace

std::shared_ptr<const Mesh> MeshBuilder::Lathe(std::span<const Vector2> profile, int segments,
                                               std::span<const Color> rowColors) {
    CheckSegments(segments);
    if (profile.size() < 2) throw std::invalid_argument("a lathe profile needs at least 2 points");
    if (!rowColors.empty() && rowColors.size() != profile.size())
        throw std::invalid_argument("a lathe needs one colour per profile point");
    const std::size_t rows = profile.size();
    const auto columns = static_cast<std::uint32_t>(segments);
    // A point within rounding of the axis (the end of an arc at cos(pi/2)) is a pole.
    float widest = 0;
    for (const Vector2& p : profile) widest = std::max(widest, std::abs(p.x));
    auto onAxis = [&](std::size_t i) { return std::abs(profile[i].x) <= widest * 1e-6f; };
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    vertices.reserve(rows * columns);
    normals.reserve(rows * columns);
    // Every vertex is shaded and uploaded each time it is drawn, so none is repeated: the seam's last
    // column is its first, and a pole whose normal points along the axis is one vertex for all columns.
    std::vector<std::uint32_t> rowStart(rows);
    std::vector<bool> single(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        const Vector2& before = profile[i == 0 ? 0 : i - 1];
        const Vector2& after = profile[i + 1 < rows ? i + 1 : i];
        float nr = after.y - before.y;
        float ny = -(after.x - before.x);
        const float length = std::sqrt(nr * nr + ny * ny);
        if (length > 0) {
            nr /= length;
            ny /= length;
        }
        // A flat face's pole: its normal along the axis to within rounding.
        single[i] = onAxis(i) && std::abs(nr) <= 1e-6f;
        if (single[i]) nr = 0;
        rowStart[i] = static_cast<std::uint32_t>(vertices.size());
        for (std::uint32_t j = 0; j < (single[i] ? 1u : columns); ++j) {
            const float angle = 2.0f * Mathf::Pi * static_cast<float>(j) / static_cast<float>(segments);
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            const float r = onAxis(i) ? 0.0f : profile[i].x;
            vertices.push_back({r * c, profile[i].y, r * s});
            normals.push_back({nr * c, ny, nr * s});
            if (!rowColors.empty()) colors.push_back(rowColors[i]);
        }
    }
    auto at = [&](std::size_t i, std::uint32_t j) {
        return single[i] ? rowStart[i] : rowStart[i] + j % columns;
    };
    std::vector<std::uint32_t> indices;
    indices.reserve((rows - 1) * columns * 6);
    for (std::size_t i = 0; i + 1 < rows; ++i) {
        // A point repeated for a sharp edge spans no surface; a row on the axis is a single point, so of
        // each quad touching it only one triangle has an area.
        if (profile[i].x == profile[i + 1].x && profile[i].y == profile[i + 1].y) continue;
        const bool poleBelow = onAxis(i), poleAbove = onAxis(i + 1);
        for (std::uint32_t j = 0; j < columns; ++j) {
            const std::uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            if (!poleBelow) indices.insert(indices.end(), {a, b, d});
            if (!poleAbove) indices.insert(indices.end(), {b, c, d});
        }
    }
    return std::make_shared<const Mesh>(std::move(vertices), std::move(normals), std::move(indices),
                                        std::move(colors));
}

std::shared_ptr<const Mesh> MeshBuilder::Disc(float outerRadius, float innerRadius, int segments) {
    const Vector2 profile[] = {{outerRadius, 0}, {std::clamp(innerRadius, 0.0f, outerRadius), 0}};
    return Lathe(profile, segments);
}

std::shared_ptr<const Mesh> MeshBuilder::Box(const Vector3& size) {
    const Vector3 h = size * 0.5f;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<std::uint32_t> indices;
    std::vector<Vector2> uvs;
    // Each face: its normal and two in-face axes whose cross product is the normal (counter-clockwise).
    const Vector3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        const Vector3& n = f[0];
        const Vector3& u = f[1];
        const Vector3& v = f[2];
        const float su[4] = {-1, 1, 1, -1};
        const float sv[4] = {-1, -1, 1, 1};
        for (int k = 0; k < 4; ++k) {
            vertices.push_back(Vector3::Scale(n + u * su[k] + v * sv[k], h));
            normals.push_back(n);
            // The camera sees +x to its right looking along +z, so each face's u axis runs against its
            // texture's: mirrored back, a picture reads the right way round from outside.
            uvs.push_back({(1 - su[k]) * 0.5f, (sv[k] + 1) * 0.5f});
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return std::make_shared<const Mesh>(std::move(vertices), std::move(normals), std::move(indices),
                                        std::vector<Color>{}, std::move(uvs));
}

std::shared_ptr<const Mesh> MeshBuilder::Quad(const Vector2& size) {
    const Vector2 h = size * 0.5f;
    std::vector<Vector3> vertices = {{-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}};
    std::vector<Vector3> normals(4, Vector3(0, 0, -1));
    std::vector<Vector2> uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Counter-clockwise seen from -z, where a camera looking along +z sees it from.
    std::vector<std::uint32_t> indices = {0, 2, 1, 0, 3, 2};
    return std::make_shared<const Mesh>(std::move(vertices), std::move(normals), std::move(indices),
                                        std::vector<Color>{}, std::move(uvs));
}

std::shared_ptr<const Mesh> MeshBuilder::Cylinder(float radius, float height, float rimRadius, int segments) {
    const float half = height * 0.5f;
    const float rim = std::clamp(rimRadius, 0.0f, std::min(radius, half));
    const float pi = Mathf::Pi;
    std::vector<Vector2> profile;
    profile.push_back({0, -half});
    if (rim > 0) {
        Arc(profile, radius - rim, -half + rim, rim, -pi / 2, 0, RimSteps);
        Arc(profile, radius - rim, half - rim, rim, 0, pi / 2, RimSteps);
    } else {
        // Sharp edges: each corner twice, so the flat faces and the side keep their own normals.
        profile.insert(profile.end(), {{radius, -half}, {radius, -half}, {radius, half}, {radius, half}});
    }
    profile.push_back({0, half});
    return Lathe(profile, segments);
}

std::shared_ptr<const Mesh> MeshBuilder::Dome(float radius, float height, int segments, int rings) {
    std::vector<Vector2> profile;
    profile.push_back({0, 0});
    profile.push_back({radius, 0});
    const int steps = std::max(rings, 1);
    for (int k = 0; k <= steps; ++k) {
        const float a = 0.5f * Mathf::Pi * static_cast<float>(k) / static_cast<float>(steps);
        profile.push_back({radius * std::cos(a), height * std::sin(a)});
    }
    return Lathe(profile, segments);
}

std::shared_ptr<const Mesh> MeshBuilder::Sphere(float radius, int segments, int rings) {
    std::vector<Vector2> profile;
    const int steps = std::max(rings, 2);
    for (int k = 0; k <= steps; ++k) {
        const float a = -0.5f * Mathf::Pi + Mathf::Pi * static_cast<float>(k) / static_cast<float>(steps);
        profile.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return Lathe(profile, segments);
}

std::shared_ptr<const Mesh> MeshBuilder::WavyDisc(float radius, float thickness, int waves, float amplitude,
                                                  int segments) {
    CheckSegments(segments);
    const float half = thickness * 0.5f;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<std::uint32_t> indices;
    const auto columns = static_cast<std::uint32_t>(segments) + 1;
    // Rows: top centre, top rim, top rim (side normal), bottom rim (side normal), bottom rim, bottom centre.
    for (int row = 0; row < 6; ++row) {
        for (std::uint32_t j = 0; j < columns; ++j) {
            const float angle = 2.0f * Mathf::Pi * static_cast<float>(j) / static_cast<float>(segments);
            const float wave = std::sin(static_cast<float>(waves) * angle);
            const float r = row == 0 || row == 5 ? 0.0f : radius * (1.0f + amplitude * wave);
            const float lift = radius * amplitude * wave;
            const float y = (row < 3 ? half : -half) + (row == 0 || row == 5 ? 0.0f : lift);
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            vertices.push_back({r * c, y, r * s});
            if (row == 2 || row == 3) {
                normals.push_back({c, 0, s});
            } else {
                normals.push_back({0, row < 3 ? 1.0f : -1.0f, 0});
            }
        }
    }
    // Rows are laid out from the top down, so the winding is the lathe's reversed.
    for (std::uint32_t row = 0; row < 5; ++row) {
        if (row == 1 || row == 3) continue;  // the doubled rims are not joined to themselves
        for (std::uint32_t j = 0; j + 1 < columns; ++j) {
            const std::uint32_t a = row * columns + j;
            const std::uint32_t b = (row + 1) * columns + j;
            const std::uint32_t c = (row + 1) * columns + j + 1;
            const std::uint32_t d = row * columns + j + 1;
            // The centre rows are single points: of each quad touching one only one triangle has an area.
            if (row != 0) indices.insert(indices.end(), {a, d, b});
            if (row != 4) indices.insert(indices.end(), {b, d, c});
        }
    }
    return std::make_shared<const Mesh>(std::move(vertices), std::move(normals), std::move(indices));
}

}  // namespace Engine
