#pragma once

#include <functional>

namespace Engine {

/// Support for test binaries that run many tests in one process. A class whose state lives for the
/// whole process (flags, class-wide callback lists, singletons) registers here how to put that state
/// back as it is when the process starts, keeping the reset itself private (a private static member
/// of the class, initialised in its source file, may name a private function):
///
///     const Engine::ProcessStateReset SceneLoader::resetForTests_{&SceneLoader::ResetForTests};
///
/// A test binary calls `ResetAllForTests` before each test, so that tests run in one process see
/// neither one another's launches nor their subscriptions; a game and the framework never call it.
/// Resets run in no guaranteed order and must not depend on one another. Main thread, no engine
/// running.
class ProcessStateReset {
public:
    explicit ProcessStateReset(std::function<void()> resetForTests);

    /// Runs every registered reset.
    static void ResetAllForTests();
};

}  // namespace Engine
