#pragma once

#include <array>
#include <cstdint>
#include <string_view>

/// The kinds of ingredient, stored as a 32-bit signed integer.
enum class IngredientType : std::int32_t {
    Bun = 0,
    Lettuce = 1,
    Patty = 2,
    Egg = 3,
    Tomato = 4,
    Cheese = 5,
    Gherkin = 6,
};

/// The names of the enumeration, in value order. The number of kinds is the number of names here, so a
/// kind added to the enumeration and named here takes part in every random draw.
inline constexpr std::array<std::string_view, 7> IngredientTypeNames{"Bun",    "Lettuce", "Patty",  "Egg",
                                                                     "Tomato", "Cheese",  "Gherkin"};

/// The name of a kind ("Bun"), or its number as text for a value outside the enumeration.
std::string_view IngredientTypeName(IngredientType type);
