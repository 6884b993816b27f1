#pragma once

#include <string>
#include <typeindex>

namespace Engine {

/// The C++ name of a type as its source spells it ("Keld::UI::UiCanvas"), for messages; the compiler's
/// own (mangled) name where it cannot be turned back.
std::string ReadableTypeName(std::type_index type);

}  // namespace Engine
