/*
 * Demangles type names through the C++ ABI, whose malloc'd buffer is copied into a string and then
 * freed.
 */
#include "platform/engine/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace Engine {

std::string ReadableTypeName(std::type_index type) {
    int status = 0;
    char* text = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    if (status != 0 || !text) return type.name();
    std::string result(text);
    std::free(text);
    return result;
}

}  // namespace Engine
