#pragma once

#include <functional>
#include <vector>

namespace Engine {

/// Registers a function that the engine runs once after it has been created and before the first scene
/// loads. Declare one at namespace scope in the file of the class it sets up:
///
///     static const Engine::StartupInitializer registration{&SceneLoader::Initialize};
///
/// Initialisers run in no guaranteed order; an exception escaping one is logged and the rest still run.
class StartupInitializer {
public:
    explicit StartupInitializer(std::function<void()> initializer);

    /// Engine use: every registered initialiser.
    static const std::vector<std::function<void()>>& All();
};

}  // namespace Engine
