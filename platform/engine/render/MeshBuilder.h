#pragma once

#include <memory>
#include <span>

#include "platform/engine/Color.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/render/Mesh.h"

namespace Engine {

/// Procedural meshes: solids of revolution, discs, boxes, flat quads, rounded cylinders, domes, spheres.
/// Every mesh is centred on its origin horizontally; the vertical placement is given per builder. `segments`
/// counts the steps around the y axis (at least 3).
class MeshBuilder {
public:
    /// A surface of revolution about y. `profile` holds (radius, y) points running from the bottom
    /// upwards; the side to the right of the walk is outside, so a profile from the bottom centre out and
    /// up to the top centre makes a closed solid. Points on the axis (radius 0) become poles. Normals
    /// follow the profile's direction at each point (duplicate a point for a sharp edge). `rowColors`,
    /// when given, colours each profile point's ring (one per point). No vertex is repeated: the seam
    /// shares its columns and a flat pole is one vertex. Throws std::invalid_argument for fewer than 2
    /// points or 3 segments, or a colour count other than the points'.
    static std::shared_ptr<const Mesh> Lathe(std::span<const Vector2> profile, int segments = 32,
                                             std::span<const Color> rowColors = {});
    /// A flat ring at y = 0 facing up, from `innerRadius` to `outerRadius` (inner 0: a full disc). For
    /// faces laid on other shapes and shadows: only its top side is ever drawn.
    static std::shared_ptr<const Mesh> Disc(float outerRadius, float innerRadius = 0.0f, int segments = 32);
    /// A box of the given full sizes, centred on the origin (slabs, tiles, walls). Each face holds a
    /// whole texture, upright on the side faces.
    static std::shared_ptr<const Mesh> Box(const Vector3& size);
    /// A flat rectangle of `size` (x by y) at z = 0, facing -z (a camera that looks along +z sees its
    /// front), with texture coordinates from (0, 0) at its bottom left to (1, 1) at its top right: a
    /// picture in the world, a sign, a card.
    static std::shared_ptr<const Mesh> Quad(const Vector2& size);
    /// A cylinder standing on local y, centred on the origin, whose top and bottom edges are rounded with
    /// `rimRadius` (0: sharp edges; at most half the height and the radius).
    static std::shared_ptr<const Mesh> Cylinder(float radius, float height, float rimRadius,
                                                int segments = 32);
    /// A half-ellipsoid dome: a flat base of `radius` at y = 0 rising to `height`.
    static std::shared_ptr<const Mesh> Dome(float radius, float height, int segments = 32, int rings = 8);
    /// A disc of `thickness` centred on the origin whose rim waves `waves` times around, in and out by
    /// `amplitude` times the radius and up and down by the same height (a leaf, a frill).
    static std::shared_ptr<const Mesh> WavyDisc(float radius, float thickness, int waves, float amplitude,
                                                int segments = 64);
    /// A sphere centred on the origin.
    static std::shared_ptr<const Mesh> Sphere(float radius, int segments = 24, int rings = 12);
};

}  // namespace Engine
