#pragma once

#include "game/stack/IngredientType.h"
#include "platform/engine/Color.h"

namespace Engine {
class GameObject;
}

/// What each ingredient kind looks like, built from procedural meshes. The kind's main body sits on the
/// visual object itself, exactly `height` tall and centred on it, so the renderer bounds the game
/// measures give the kind's height; details (seeds, yolk, more slices, drooping corners) are children
/// that stay within that height or hang below it.
class IngredientVisuals {
public:
    /// Adds the renderers of `type` to `visual`. `radius` and `height` are the kind's size, `color` its
    /// main colour (unit: world units).
    static void Dress(Engine::GameObject& visual, IngredientType type, float radius, float height,
                      const Engine::Color& color);
    /// The table under the plate, with a soft shadow of the stack on it; `plateTop` is the plate's
    /// lowest point's height and `plateRadius` its size (unit: world units).
    static void DressTable(float plateBottom, float plateRadius);
};
