// tall-order: the game's executable. Parses the command line (a page's query string in the browser),
// creates the engine on the chosen backend and runs the game's build list until the player quits.
// What differs in a browser (who drives the frames, how the program ends) is the host's part.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <stdexcept>

#include "app/AutoplayBot.h"
#include "app/GameReporter.h"
#include "app/GameTrace.h"
#include "app/Options.h"
#include "app/ScriptedTapBackend.h"
#include "app/TraceWriter.h"
#include "game/GameBuildList.h"
#include "platform/adnet/AdService.h"
#include "platform/adnet/ServeSettings.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/Runtime.h"
#include "platform/host/Host.h"
#include "platform/sdl/SdlBackend.h"

int main(int argc, char** argv) {
    std::string argumentError;
    const std::vector<std::string> arguments = Engine::Host::Arguments(argc, argv, argumentError);
    const ParseResult parsed = argumentError.empty() ? ParseOptions(arguments) : ParseResult{{}, argumentError};
    if (!parsed.error.empty()) {
        Engine::Host::ReportError(parsed.error);
        std::cerr << Usage();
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
    settings.resourceDirectory = Engine::Host::ResourceDirectory();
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
        // Frame N of a screenshot run, and every frame of a seeded one, is the same moment of play on any
        // machine and in any browser.
        if (screenshot || options.seed) sdl.fixedFrameTime = 1.0f / 60.0f;
        if (const std::string reason = Engine::SdlBackend::NoDisplayReason(); !reason.empty()) {
            std::cerr << "tall-order: " << reason << "; running headless\n";
        } else {
            try {
                auto sdlBackend = std::make_unique<Engine::SdlBackend>(sdl);
                window = sdlBackend.get();
                backend = std::move(sdlBackend);
            } catch (const std::runtime_error& e) {
                if (screenshot) {
                    Engine::Host::ReportError(e.what());
                    return 1;
                }
                Engine::Host::ReportError(std::string(e.what()) + "; running headless");
            }
        }
        if (window && screenshot) window->ScheduleScreenshot(options.screenshot, *options.frames);
    }
    Engine::HeadlessBackend* headless = nullptr;
    if (!backend) {
        auto headlessBackend = std::make_unique<Engine::HeadlessBackend>();
        headless = headlessBackend.get();
        backend = std::move(headlessBackend);
    }
    AutoplayBot::TapAction tap;
    if (options.autoplay) {
        if (headless) {
            tap = [headless](Engine::Vector2 at) { headless->Tap(at); };
        } else {
            auto scripted = std::make_unique<ScriptedTapBackend>(std::move(backend));
            ScriptedTapBackend* taps = scripted.get();
            tap = [taps](Engine::Vector2 at) { taps->Tap(at); };
            backend = std::move(scripted);
        }
    }

    std::unique_ptr<TraceWriter> trace;
    if (!options.traceFile.empty()) {
        trace = std::make_unique<TraceWriter>(options.traceFile);
        if (!trace->IsOpen()) {
            Engine::Host::ReportError("cannot write the trace file " + options.traceFile.string());
            return 1;
        }
    }

    AdNetwork::AdService::Instance().UseProfile(options.ads);
    auto runtime = std::make_unique<Engine::Runtime>(std::move(settings), std::move(backend));
    // The observers listen before the first scene loads, so they see it.
    if (trace) runtime->GetModule<GameTrace>().Attach(std::move(trace));
    if (options.autoplay || options.games) runtime->GetModule<GameReporter>().Attach(std::cout, options.games);
    if (options.autoplay) {
        AutoplayBot::Settings bot;
        bot.seed = options.seed ? *options.seed : std::random_device{}();
        if (options.seed) {
            // A seeded run must not hang on when the network's thread answers: the bot serves the
            // network's outcomes itself, frame by frame, with the chosen profile's fill rate.
            AdNetwork::ServeSettings serving = AdNetwork::AdService::Instance().Settings();
            bot.fillRate = serving.FillRate;
            bot.failureMessage = serving.FailureMessage;
            serving.Scripted = true;
            AdNetwork::AdService::Instance().Configure(serving);
            bot.driveAdNetwork = true;
        }
        runtime->GetModule<AutoplayBot>().Attach(std::move(tap), bot);
    }
    // Headless without a frame limit would spin forever with nobody to close it, unless a number of
    // games ends the run.
    std::optional<long> limit = options.frames;
    if (!limit && !window && !options.games) limit = 600;
    const bool screenshot = window && !options.screenshot.empty();
    return Engine::Host::Run(std::move(runtime), limit,
                             [window, screenshot] { return screenshot && !window->ScreenshotWritten() ? 1 : 0; });
}
