#pragma once

namespace Engine {

/// Single: the new scene replaces every loaded scene except the persistent one. Additive: it joins them.
enum class LoadSceneMode { Single, Additive };

}  // namespace Engine
