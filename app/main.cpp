// tall-order: the game's executable. Parses the command line, creates the engine on the chosen backend
// and runs the game's build list until the player quits.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "app/Options.h"
#include "game/GameBuildList.h"
#include "platform/adnet/AdService.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/Runtime.h"
#include "platform/sdl/SdlBackend.h"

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

    std::unique_ptr<Engine::Backend> backend;
    Engine::SdlBackend* window = nullptr;
    if (!options.headless) {
        const bool screenshot = !options.screenshot.empty();
        // A screenshot needs no display: SDL's offscreen driver draws just the same.
        if (screenshot && !Engine::SdlBackend::NoDisplayReason().empty()) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Engine::SdlSettings sdl;
        sdl.width = options.width;
        sdl.height = options.height;
        sdl.fullscreen = options.fullscreen;
        sdl.mute = options.mute || screenshot;
        sdl.vsync = !screenshot;
        if (const std::string reason = Engine::SdlBackend::NoDisplayReason(); !reason.empty()) {
            std::cerr << "tall-order: " << reason << "; running headless\n";
        } else {
            try {
                auto sdlBackend = std::make_unique<Engine::SdlBackend>(sdl);
                window = sdlBackend.get();
                backend = std::move(sdlBackend);
            } catch (const std::runtime_error& e) {
                if (screenshot) {
                    std::cerr << "tall-order: " << e.what() << "\n";
                    return 1;
                }
                std::cerr << "tall-order: " << e.what() << "; running headless\n";
            }
        }
        if (window && screenshot) window->ScheduleScreenshot(options.screenshot, *options.frames);
    }
    if (!backend) backend = std::make_unique<Engine::HeadlessBackend>();

    AdNetwork::AdService::Instance().UseProfile(options.ads);
    auto runtime = std::make_unique<Engine::Runtime>(std::move(settings), std::move(backend));
    runtime->Start();
    // Headless without a frame limit would spin forever with nobody to close it.
    const std::optional<long> limit = options.frames ? options.frames : (window ? std::nullopt : std::optional<long>(600));
    runtime->Run(limit);
    if (window && !options.screenshot.empty() && !window->ScreenshotWritten()) return 1;
    return 0;
}
