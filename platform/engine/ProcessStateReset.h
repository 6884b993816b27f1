#pragma once

#include <functional>

namespace Engine {

/// Test-only. A class whose state lives for the whole process (flags, class-wide callback lists,
/// singletons) registers here how to put that state back as it is when the process starts:
///
///     static const Engine::ProcessStateReset resetForTests{&SceneLoader::ResetForTests};
///
/// A test binary runs every registered reset before each test, so that tests run in one process see
/// neither one another's launches nor their subscriptions; the game and the framework never call it.
/// Resets run in no guaranteed order and must not depend on one another. Main thread, no engine
/// running.
class ProcessStateReset {
public:
    explicit ProcessStateReset(std::function<void()> resetForTests);

    /// Runs every registered reset.
    static void ResetAllForTests();
};

}  // namespace Engine
