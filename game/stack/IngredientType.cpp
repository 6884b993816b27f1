#include "game/stack/IngredientType.h"

#include <string>

std::string_view IngredientTypeName(IngredientType type) {
    const auto index = static_cast<std::int32_t>(type);
    if (index >= 0 && index < static_cast<std::int32_t>(IngredientTypeNames.size())) {
        return IngredientTypeNames[static_cast<std::size_t>(index)];
    }
    // Out-of-range values are rare (a bad cast); keep their text alive for the caller.
    thread_local std::string text;
    text = std::to_string(index);
    return text;
}
