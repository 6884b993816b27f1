/*
 * Collects start-up functions in one shared list, in registration order.
 */
#include "platform/engine/StartupInitializer.h"

namespace Engine {

namespace {
// The function-local static is built on first use, so registrations from other files' static
// constructors find it ready.
std::vector<std::function<void()>>& Registry() {
    static std::vector<std::function<void()>> all;
    return all;
}
}  // namespace

StartupInitializer::StartupInitializer(std::function<void()> initializer) {
    Registry().push_back(std::move(initializer));
}

const std::vector<std::function<void()>>& StartupInitializer::All() {
    return Registry();
}

}  // namespace Engine
