#pragma once

#include <memory>

#include "game/stack/IngredientType.h"
#include "platform/engine/Color.h"
#include "platform/engine/render/Mesh.h"

namespace Engine {
class GameObject;
}

/// How each ingredient kind is drawn, built from procedural meshes; its size and colour come from its
/// row of `IngredientKinds`. The kind's main body sits on the
/// visual object itself, exactly `height` tall and centred on it (a composed mesh is fitted to it), so
/// the renderer bounds the game measures give the kind's height whatever the shape: a drooping cheese
/// slice, a heap of gherkin slices, a ruffled leaf, an egg with its yolk are each one mesh coloured per
/// vertex. Small details (a bun's seeds, a patty's crust, the tomato's second slice) are children.
class IngredientVisuals {
public:
    /// Adds the renderers of `type` to `visual`. `radius` and `height` are the kind's size, `color` its
    /// main colour (unit: world units).
    static void Dress(Engine::GameObject& visual, IngredientType type, float radius, float height,
                      const Engine::Color& color);
    /// A flat disc at y = 0 facing up whose alpha is `darkness` in the middle and fades to 0 at `radius`:
    /// drawn in a dark colour, a soft shadow.
    static std::shared_ptr<const Engine::Mesh> SoftShadow(float radius, float darkness, int segments);
    /// The table under the plate on its floor, with the plate's soft shadow on it; `plateBottom` is the
    /// plate's lowest point's height and `plateRadius` its size (unit: world units). The room and the
    /// `plate` (its renderer) become the scene's backdrop, the plate last.
    static void DressTable(Engine::GameObject& plate, float plateBottom, float plateRadius);
};
