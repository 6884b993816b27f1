#include "platform/sdl/MeshLighting.h"

#include <algorithm>

#include "platform/sdl/VertexColor.h"

namespace Engine {

void MeshLighting::Aim(const Quaternion& cameraRotation) {
    light_ = (cameraRotation * Vector3(-0.45f, 0.75f, -0.5f)).Normalized();
    view_ = cameraRotation * Vector3(0, 0, -1);
    half_ = (light_ + view_).Normalized();
    forward_ = cameraRotation * Vector3::Forward();
}

bool MeshLighting::SeeThrough(const Color& color, std::span<const Color> colors) {
    return color.a < 1.0f ||
           std::any_of(colors.begin(), colors.end(), [](const Color& c) { return c.a < 1.0f; });
}

bool MeshLighting::Light(std::span<const Vector3> positions, std::span<const Vector3> normals,
                         std::span<const std::uint32_t> indices, const WorldPose& pose, const Color& color,
                         std::span<const Color> colors, std::vector<MeshVertex>& vertices,
                         std::vector<std::uint32_t>& faces, std::vector<std::uint32_t>* sources) {
    if (colors.size() != positions.size()) colors = {};
    const bool seeThrough = SeeThrough(color, colors);
    if (positions.empty() || indices.empty() || color.a <= 0.0f) return seeThrough;
    const Vector3& position = pose.position;
    const Quaternion& rotation = pose.rotation;
    const Vector3& scale = pose.scale;
    const Vector3 inverseScale{scale.x != 0 ? 1 / scale.x : 0, scale.y != 0 ? 1 / scale.y : 0,
                               scale.z != 0 ? 1 / scale.z : 0};
    const auto count = static_cast<std::uint32_t>(positions.size());
    placed_.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        placed_[i] = position + rotation * Vector3::Scale(scale, positions[i]);
    constexpr std::uint32_t unused = ~std::uint32_t{0};
    remap_.assign(count, unused);
    // A corner is lit and copied the first time a face that shows uses it: corners of hidden faces only
    // cost their placing.
    auto corner = [&](std::uint32_t i) {
        std::uint32_t& at = remap_[i];
        if (at != unused) return at;
        at = static_cast<std::uint32_t>(vertices.size());
        if (sources) sources->push_back(i);
        const Vector3& p = placed_[i];
        // Normals take the inverse scale so squashed shapes still light correctly.
        const Vector3 local = i < normals.size() ? normals[i] : Vector3::Up();
        const Vector3 n = (rotation * Vector3::Scale(inverseScale, local)).Normalized();
        // Ambient and diffuse, a highlight (the half-vector cosine to the 24th power, by squaring), and a
        // faint rim so dark ingredients keep their outline against the background. Lit here, per
        // vertex: a software rasteriser pays for every shader operation at each covered pixel, and the
        // shapes have vertices close enough for smooth shading.
        const float diffuse = std::max(Vector3::Dot(n, light_), 0.0f);
        float s2 = std::max(Vector3::Dot(n, half_), 0.0f);
        s2 *= s2;
        float s8 = s2 * s2;
        s8 *= s8;
        const float highlight = s8 * s8 * s8 * 0.18f;
        const float r = 1.0f - std::max(Vector3::Dot(n, view_), 0.0f);
        const float lift = highlight + r * r * r * 0.12f, shade = 0.5f + 0.6f * diffuse;
        const Color c = colors.empty() ? color : color * colors[i];
        vertices.push_back(
            {p.x, p.y, p.z, VertexColor(c.r * shade + lift, c.g * shade + lift, c.b * shade + lift, c.a)});
        return at;
    };
    // Faces turned away from the camera are culled by the driver too, but only after it has fetched,
    // shaded and clip-tested their corners on the main thread while its rasteriser threads wait: about
    // half of every closed shape. The view is orthographic, so a face's screen winding is the sign of
    // its world normal along the view axis; one that is edge-on, or too close to call in float, is left
    // for the driver to decide, so the picture stays exactly the same.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t i0 = indices[t] < count ? indices[t] : 0;
        const std::uint32_t i1 = indices[t + 1] < count ? indices[t + 1] : 0;
        const std::uint32_t i2 = indices[t + 2] < count ? indices[t + 2] : 0;
        const Vector3 e1 = placed_[i1] - placed_[i0], e2 = placed_[i2] - placed_[i0];
        // Wound counter-clockwise from outside, a face turned away has its edges' cross product along
        // the view direction.
        const float facing = Vector3::Dot(Vector3::Cross(e1, e2), forward_);
        const float scale2 = Vector3::Dot(e1, e1) * Vector3::Dot(e2, e2);
        if (facing > 0 && facing * facing > 1e-6f * scale2) continue;
        const std::uint32_t a = corner(i0), b = corner(i1), c = corner(i2);
        faces.insert(faces.end(), {a, b, c});
    }
    return seeThrough;
}

}  // namespace Engine
