#pragma once

#include <cstdint>
#include <string_view>

/// The kinds of ingredient, stored as a 32-bit signed integer. Each has a row in `IngredientKinds`, which
/// says everything else about it (its name, size, colours and sound) and how many kinds there are.
enum class IngredientType : std::int32_t {
    Bun = 0,
    Lettuce = 1,
    Patty = 2,
    Egg = 3,
    Tomato = 4,
    Cheese = 5,
    Gherkin = 6,
};

/// The last value of the enumeration: the table of kinds must have a row for each value up to it (checked
/// where the table is compiled). A new kind moves it.
inline constexpr IngredientType LastIngredientType = IngredientType::Gherkin;

/// The name of a kind ("Bun"), from its row of `IngredientKinds`, or its number as text for a value
/// outside the enumeration.
std::string_view IngredientTypeName(IngredientType type);
