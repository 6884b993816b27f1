#include <iostream>

#include "platform/engine/Application.h"
#include "platform/engine/Runtime.h"
#include "platform/host/Host.h"

namespace Engine::Host {

std::vector<std::string> Arguments(int argc, char** argv, const std::vector<QueryOption>&,
                                   std::string& error) {
    error.clear();
    return std::vector<std::string>(argv + 1, argv + argc);
}

bool PrefersReducedMotion() {
    return false;
}

std::filesystem::path ResourceDirectory() {
    return {};
}

bool BotGamesKeepNoPreferences() {
    return true;
}

void ReportError(const std::string& message) {
    std::cerr << Application::Name() << ": " << message << "\n";
}

int Run(std::unique_ptr<Runtime> runtime, std::optional<long> maxFrames, std::function<void()> started,
        std::function<int(Runtime&)> finished) {
    runtime->Start();
    started();
    runtime->Run(maxFrames);
    const int status = finished(*runtime);
    runtime.reset();
    return status;
}

}  // namespace Engine::Host
