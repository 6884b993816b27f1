#pragma once

#include <string_view>

namespace Engine {
class GameObject;
}

namespace TestSupport {

/// The first object named `name` in `object`'s tree (itself included), depth first; inactive objects
/// count. Null when there is none.
Engine::GameObject* FindNamed(Engine::GameObject& object, std::string_view name);

/// The same over the active scene's roots, in their order.
Engine::GameObject* FindNamed(std::string_view name);

}  // namespace TestSupport
