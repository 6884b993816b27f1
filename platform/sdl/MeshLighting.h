#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/sdl/MeshBatch.h"
#include "platform/sdl/WorldPose.h"

namespace Engine {

/// Places meshes in the world and lights them per vertex, on the CPU: one directional light from the
/// upper left, in front of the scene, turning with the camera, plus ambient, a highlight and a faint rim.
/// Faces turned away from the camera are left out before their corners are lit. Its buffers are kept,
/// so lighting a mesh no bigger than the last allocates nothing. Main thread only.
class MeshLighting {
public:
    /// Turns the light and the view with a camera turned by `cameraRotation`.
    void Aim(const Quaternion& cameraRotation);
    /// Whether a mesh of `color`, its corners tinted by `colors`, is blended over what lies behind it.
    static bool SeeThrough(const Color& color, std::span<const Color> colors);
    /// Places the mesh by `pose`, lights and culls it, appending its corners to `vertices` and its faces
    /// to `faces` (indices counted from the start of `vertices`), coloured `color` times `colors` when
    /// there is one per corner. Whether it is see-through. With `sources`, the index in `positions` of
    /// each corner appended is appended to it (what a textured mesh takes its coordinates by).
    bool Light(std::span<const Vector3> positions, std::span<const Vector3> normals,
               std::span<const std::uint32_t> indices, const WorldPose& pose, const Color& color,
               std::span<const Color> colors, std::vector<MeshVertex>& vertices,
               std::vector<std::uint32_t>& faces, std::vector<std::uint32_t>* sources = nullptr);

private:
    Vector3 light_, view_, half_;       // unit vectors in world space
    Vector3 forward_;                   // the camera's forward axis in world space
    std::vector<Vector3> placed_;       // the mesh being lit, in world space
    std::vector<std::uint32_t> remap_;  // its vertex index -> the batch's, once a face that shows uses it
};

}  // namespace Engine
