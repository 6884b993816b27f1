#pragma once

#include <memory>
#include <utility>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/render/Bounds.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/ui/Sprite.h"

namespace Engine {

/// Draws a mesh with one flat material colour, or a texture tinted by it, at its object's pose. The window
/// backend draws every active, enabled renderer; headless, nothing is drawn but the bounds still hold.
///
/// Copies made by `Instantiate` share the mesh and the texture and keep the colour.
class MeshRenderer final : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<const Mesh> mesh, const Color& color = Color::White());
    MeshRenderer(const MeshRenderer&) = default;

    const std::shared_ptr<const Mesh>& GetMesh() const { return mesh_; }
    /// Counts as a change of the scene's structure: what draws the scene keeps the meshes it found.
    void SetMesh(std::shared_ptr<const Mesh> mesh);
    /// The material colour (linear RGBA, 0..1).
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    /// The picture laid on the mesh by its texture coordinates (see `Mesh::Uvs`, `SpriteFile::Load`),
    /// tinted by the colour; null, or a mesh without texture coordinates, draws the plain colour.
    /// Textured meshes are drawn after the others, blended by the picture's alpha, each with a draw call
    /// of its own; not as part of the backdrop.
    const std::shared_ptr<const Sprite>& GetTexture() const { return texture_; }
    void SetTexture(std::shared_ptr<const Sprite> texture) { texture_ = std::move(texture); }

    /// Part of the scene's back (a room's wall, floor, table): -1 (the default) for an ordinary mesh.
    /// The backdrop is drawn before the other meshes, lowest order first, each one painted over those
    /// before it; wherever no other mesh could lie behind a backdrop mesh it is drawn without the depth
    /// test, which a software rasteriser fills much faster. So orders must run back to front as the
    /// camera sees the parts, and a backdrop mesh should be opaque (a see-through one is drawn as any
    /// other). Counts as a change of the scene's structure.
    int BackdropOrder() const { return backdropOrder_; }
    void SetBackdropOrder(int order);

    /// The world-space axis-aligned box around the mesh as posed now (position, rotation and scale of
    /// the object and its parents). Without a mesh: an empty box at the object's position.
    Engine::Bounds Bounds() const;

    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

private:
    std::shared_ptr<const Mesh> mesh_;
    Color color_ = Color::White();
    std::shared_ptr<const Sprite> texture_;
    int backdropOrder_ = -1;
};

}  // namespace Engine
