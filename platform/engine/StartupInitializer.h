#pragma once

#include <functional>
#include <vector>

namespace Engine {

class Runtime;

/// Registers a function that the engine runs once after it has been created and before the first scene
/// loads. Declare one at namespace scope in the file of the class it sets up:
///
///     static const Engine::StartupInitializer registration{&SceneLoader::Initialize};
///
/// Initialisers run in no guaranteed order; an exception escaping one is logged and the rest still run.
/// They are static objects nothing else refers to, which a linker keeps only from archives it links
/// whole: a program gets them by linking the package's Keld::Keld or Keld::Sdl, which link it so.
class StartupInitializer {
public:
    explicit StartupInitializer(std::function<void()> initializer);

private:
    friend class Runtime;  // runs them in Start

    /// Every registered initialiser.
    static const std::vector<std::function<void()>>& All();
};

}  // namespace Engine
