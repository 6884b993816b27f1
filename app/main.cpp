// tall-order: the game's executable. Parses the command line, creates the engine on the chosen backend
// and runs the game's build list until the player quits.

#include <cstdio>
#include <iostream>
#include <memory>

#include "app/Options.h"
#include "game/GameBuildList.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/Runtime.h"

int main(int argc, char** argv) {
    const ParseResult parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "tall-order: " << parsed.error << "\n" << Usage();
        return 2;
    }
    const Options& options = parsed.options;
    if (options.help) {
        std::cout << Usage();
        return 0;
    }
    if (options.version) {
        std::cout << "tall-order " << TALL_ORDER_VERSION << "\n";
        return 0;
    }

    Engine::RuntimeSettings settings;
    settings.buildList = GameBuildList();
    settings.dataDirectory = options.dataDirectory;
    settings.editor = options.editor;
    settings.seed = options.seed;

    if (!options.headless) {
        std::cerr << "tall-order: the window is not available in this build; running headless\n";
    }
    auto runtime = std::make_unique<Engine::Runtime>(std::move(settings), std::make_unique<Engine::HeadlessBackend>());
    runtime->Start();
    // Headless without a frame limit would spin forever with nobody to close it.
    runtime->Run(options.frames ? options.frames : std::optional<long>(600));
    return 0;
}
