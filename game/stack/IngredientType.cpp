#include "game/stack/IngredientType.h"

#include <string>

#include "game/stack/IngredientKinds.h"

std::string_view IngredientTypeName(IngredientType type) {
    if (const IngredientKinds::Kind* kind = IngredientKinds::Find(type)) return kind->name;
    // Out-of-range values are rare (a bad cast); keep their text alive for the caller.
    thread_local std::string text;
    text = std::to_string(static_cast<std::int32_t>(type));
    return text;
}
