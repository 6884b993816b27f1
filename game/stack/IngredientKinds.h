#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/stack/IngredientType.h"
#include "platform/engine/Color.h"
#include "platform/engine/Vector3.h"

/// Every kind of ingredient, one row a kind in the order of `IngredientType`: its name, its size, its
/// colour, its crumbs and contact shadow, and the pitch of its knock. The number of kinds is the number
/// of rows: the spawner draws from all of them, the scene builds a visual for each, and the effects and
/// the sounds look a kind up here. How each kind is drawn is `IngredientVisuals::Dress`, one case a kind.
/// A new kind is a value of the enumeration, a row here and its drawing there.
class IngredientKinds {
public:
    IngredientKinds() = delete;

    struct Kind {
        IngredientType type;
        /// The name of the kind's visual object and of the kind in logs and traces ("Bun").
        std::string_view name;
        /// The drawn kind's radius; its crumbs fly from just inside it and its contact shadow on the piece
        /// below is this wide (unit: world units).
        float radius;
        /// The drawn kind's height, which is what the game measures a landed piece by (unit: world units).
        float height;
        /// The kind's main colour, which its crumbs take too.
        Engine::Color color;
        /// The pitch its knock plays at when it strikes something after the stack's fall: soft things low
        /// and dull, thin crisp ones higher (unit: fraction of normal pitch).
        float knockPitch;
    };

    /// The one collider every kind shares, a slab (unit: world units). Flat boxes stack without the
    /// jitter that lets round colliders walk off a loose stack; the drawn heights average its height, so
    /// the mover's path keeps its clearance over a tall stack.
    static constexpr Engine::Vector3 ColliderSize{1.7f, 0.3f, 1.7f};

    /// One row a kind, in the order of the enumeration; every size distinct.
    static constexpr auto Rows = std::to_array<Kind>({
        {IngredientType::Bun, "Bun", 1.0f, 0.34f, Engine::Color::FromBytes(214, 150, 72), 0.9f},
        {IngredientType::Lettuce, "Lettuce", 1.1f, 0.26f, Engine::Color::FromBytes(98, 178, 64), 1.15f},
        {IngredientType::Patty, "Patty", 0.95f, 0.36f, Engine::Color::FromBytes(110, 62, 38), 0.8f},
        {IngredientType::Egg, "Egg", 0.8f, 0.28f, Engine::Color::FromBytes(246, 236, 210), 1.05f},
        {IngredientType::Tomato, "Tomato", 0.85f, 0.30f, Engine::Color::FromBytes(214, 48, 40), 1.0f},
        {IngredientType::Cheese, "Cheese", 1.05f, 0.24f, Engine::Color::FromBytes(250, 196, 40), 1.2f},
        {IngredientType::Gherkin, "Gherkin", 0.7f, 0.32f, Engine::Color::FromBytes(70, 120, 40), 1.1f},
    });

    /// The number of kinds.
    static constexpr std::size_t Count = Rows.size();

    /// The row of `type`, or null for a value outside the enumeration.
    static constexpr const Kind* Find(IngredientType type) {
        const auto index = static_cast<std::int32_t>(type);
        return index >= 0 && static_cast<std::size_t>(index) < Count ? &Rows[static_cast<std::size_t>(index)]
                                                                     : nullptr;
    }
};

static_assert(
    [] {
        for (std::size_t i = 0; i < IngredientKinds::Count; ++i) {
            if (static_cast<std::size_t>(IngredientKinds::Rows[i].type) != i) return false;
        }
        return true;
    }(),
    "the rows of IngredientKinds must follow the order of IngredientType");
static_assert(
    IngredientKinds::Count == static_cast<std::size_t>(LastIngredientType) + 1,
    "every IngredientType up to LastIngredientType needs a row in IngredientKinds, and every row a value");
