/*
 * Keeps the registered reset functions in one list, created on first use so that static objects in
 * other source files can register during start-up.
 */
#include "platform/engine/ProcessStateReset.h"

#include <vector>

namespace Engine {

namespace {
std::vector<std::function<void()>>& Registry() {
    static std::vector<std::function<void()>> all;
    return all;
}
}  // namespace

ProcessStateReset::ProcessStateReset(std::function<void()> resetForTests) {
    Registry().push_back(std::move(resetForTests));
}

void ProcessStateReset::ResetAllForTests() {
    for (const auto& reset : Registry()) reset();
}

}  // namespace Engine
