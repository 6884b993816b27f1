// tall-order: the game's executable. Parses the command line (a page's query string in the browser),
// creates the engine on the chosen backend and runs the game's build list until the player quits.
// What differs in a browser (who drives the frames, how the program ends) is the host's part.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "app/AppIcon.h"
#include "app/AttributionKeyValue.generated.h"
#include "app/AutoplayBot.h"
#include "app/CardWriter.h"
#include "app/GameReporter.h"
#include "app/GameTrace.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "app/ReplayCode.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/ScriptedTapBackend.h"
#include "app/TraceWriter.h"
#include "framework/services/AttributionKey.h"
#include "game/GameBuildList.h"
#include "game/flow/DailyBurger.h"
#include "game/flow/DailyDate.h"
#include "game/scene/GameScene.h"
#include "game/scene/PauseMenu.h"
#include "platform/adnet/AdService.h"
#include "platform/adnet/ServeSettings.h"
#include "platform/engine/Application.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/QuitSignals.h"
#include "platform/engine/Runtime.h"
#include "platform/host/Host.h"
#include "platform/sdl/SdlBackend.h"

namespace {

// What a write to a closed or full output does must never end the program before it has saved:
// SIGPIPE (a reader gone) and SIGXFSZ (past `ulimit -f`) become failed writes, which are reported. This
// runs first, before anything is written, a bad option's message included.
void TurnWriteSignalsIntoErrors() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

// A standard stream started closed (`>&-`) keeps its number taken by /dev/null opened for reading, so
// that writing to it still fails (and the game lines' failure is reported), and the first file the
// program opens does not become its standard output by accident.
void HoldClosedStandardStreams() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) != -1) continue;
        const int held = ::open("/dev/null", O_RDONLY);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
}

// Empty when `dir` can serve as the data folder: it is one, or it can be made (a folder closed to this
// user is left to the engine, which plays without saving after one warning). Otherwise, why not.
std::string DataDirectoryProblem(const std::filesystem::path& dir) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? "" : "it is not a directory";
    if (errno == ENOENT || errno == EACCES) return "";
    if (errno == ENOTDIR) return "a part of it is not a directory";
    return std::strerror(errno);
}

}  // namespace

int main(int argc, char** argv) {
    TurnWriteSignalsIntoErrors();
    HoldClosedStandardStreams();
    // The engine knows no game: the name it files preferences, errors and the window under is ours.
    Engine::Application::SetIdentity({"tall-order", "Tall Order", TALL_ORDER_VERSION});
    Keld::ThirdPartySupport::AttributionKey::SetBuildKey(Generated::AttributionKeyValue);
    std::string argumentError;
    const std::vector<std::string> arguments =
        Engine::Host::Arguments(argc, argv, QueryOptions(), argumentError);
    const ParseResult parsed =
        argumentError.empty() ? ParseOptions(arguments) : ParseResult{{}, argumentError};
    if (!parsed.error.empty()) {
        Engine::Host::ReportError(parsed.error);
        std::cerr << Usage();
        return 2;
    }
    Options options = parsed.options;
    // The player's own setting for less motion, where the system has one, counts as --reduce-motion.
    if (Engine::Host::PrefersReducedMotion()) options.reduceMotion = true;
    // Information lines are for developers; players see warnings and errors.
    Engine::Log::SetConsoleLevel(options.verbose ? Engine::LogLevel::Info : Engine::LogLevel::Warning);
    if (options.help) {
        std::cout << Usage();
        return 0;
    }
    if (options.version) {
        std::cout << "tall-order " << TALL_ORDER_VERSION << "\n";
        return 0;
    }

    // A replay comes from the command line, or in a page from the address's fragment. A code that cannot
    // be read is one line and the ordinary start screen (headless, where nothing else would show, it ends
    // the run).
    if (options.replay.empty()) options.replay = Engine::Host::ReplayFromAddress();
    std::optional<Replay> replay;
    if (!options.replay.empty()) {
        ReplayCode::Decoded decoded = ReplayCode::Decode(options.replay);
        if (!decoded.replay) {
            // A page says so beside the game, which goes on to its start screen.
            if (Engine::Host::RunsInPage())
                Engine::Host::NotifyPage("replayRefused", decoded.error);
            else
                Engine::Host::ReportError("cannot play the replay: " + decoded.error);
            if (options.headless) return 2;
        } else {
            replay = std::move(decoded.replay);
            const std::string game =
                replay->mode == Replay::Mode::Daily
                    ? "the daily burger of " + DailyDate::FromDaysSinceEpoch(replay->day).ToString()
                    : std::string("a game");
            Engine::Log::Info("replaying " + game + " of " + std::to_string(replay->taps.size()) +
                              " taps and score " + std::to_string(replay->score));
        }
    }
    if (!options.taps.empty()) {
        replay = Replay{};
        replay->taps = options.tapTicks;
    }
    // A replayed game must not touch the player's own best score and tutorial: without a folder of its
    // own it keeps its preferences in memory only.
    const bool replayOnly = replay && !options.replay.empty() && options.dataDirectory.empty();
    if (!options.dataDirectory.empty()) {
        if (const std::string problem = DataDirectoryProblem(options.dataDirectory); !problem.empty()) {
            Engine::Host::ReportError("option --data-dir: cannot keep preferences in " +
                                      options.dataDirectory.string() + ": " + problem);
            return 2;
        }
    }

    // The first game waits on the start screen as ever; a tap there starts the chosen day's burger.
    DailyBurger::Choose(options.daily);
    // A daily run is as reproducible as a seeded one: the bot and the scripted network follow the day.
    std::optional<std::uint32_t> runSeed = options.seed;
    if (options.daily) runSeed = options.daily->Seed();

    GameScene::Settings scene;
    scene.motion = options.reduceMotion ? MotionPreference::Reduced : MotionPreference::Full;
    Engine::RuntimeSettings settings;
    settings.buildList = GameBuildList(scene);
    settings.dataDirectory = options.dataDirectory;
    settings.resourceDirectory = Engine::Host::ResourceDirectory();
    settings.editor = options.editor;
    settings.seed = options.seed;

    std::unique_ptr<Engine::Backend> backend;
    Engine::SdlBackend* window = nullptr;
    if (!options.headless) {
        const bool screenshot = !options.screenshot.empty();
        // A screenshot needs no display: SDL's offscreen driver draws just the same.
        if (screenshot && !Engine::SdlBackend::NoDisplayReason().empty())
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Engine::SdlSettings sdl;
        sdl.width = options.width;
        sdl.height = options.height;
        sdl.fullscreen = options.fullscreen;
        sdl.mute = options.mute || screenshot;
        sdl.vsync = !screenshot;
        sdl.multisampleInSoftware = options.antialias;
        // Frame N of a screenshot run, and every frame of a seeded one, is the same moment of play on any
        // machine and in any browser.
        if (screenshot || options.seed || (options.daily && options.autoplay))
            sdl.fixedFrameTime = 1.0f / 60.0f;
        sdl.icon = AppIcon::Paint(64);
        // Without a window, a run that asked for nothing in particular would show nothing at all: the bot
        // plays a few games headless instead, and the line says how to see the game.
        const bool showInstead = !options.frames && !options.games;
        const char* instead =
            showInstead ? "; running headless, the bot plays three games" : "; running headless";
        const char* hint =
            "; to see the game here, try SDL_VIDEODRIVER=offscreen with --screenshot FILE --frames N, "
            "or the browser build";
        if (const std::string reason = Engine::SdlBackend::NoDisplayReason(); !reason.empty()) {
            std::cerr << "tall-order: " << reason << hint << instead << "\n";
            if (showInstead) {
                options.autoplay = true;
                options.games = 3;
            }
        } else {
            try {
                auto sdlBackend = std::make_unique<Engine::SdlBackend>(sdl);
                window = sdlBackend.get();
                backend = std::move(sdlBackend);
            } catch (const Engine::SdlBackend::WindowTooLarge& e) {
                std::cerr << "tall-order: options --width and --height: " << e.what() << "\n" << Usage();
                return 2;
            } catch (const std::runtime_error& e) {
                if (screenshot) {
                    Engine::Host::ReportError(e.what());
                    return 1;
                }
                Engine::Host::ReportError(e.what() + std::string(instead));
                if (showInstead) {
                    options.autoplay = true;
                    options.games = 3;
                }
            }
        }
        if (window && screenshot) window->ScheduleScreenshot(options.screenshot, *options.frames);
    }
    // Without a window only the bot can press anything: games nobody plays never end (the first one
    // waits for its tap), so with no frame limit either the run would never stop.
    if (!backend && options.games && !options.autoplay && !replay && !options.frames) {
        Engine::Host::ReportError("option --games needs --autoplay when there is no window to play in");
        return 2;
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

    // The bot's games are not the player's: without a folder of their own, they keep no preferences, and
    // start from none, so that they neither read nor overwrite the player's best and tutorial.
    settings.savePreferences = !replayOnly && !(options.autoplay && options.dataDirectory.empty() &&
                                                Engine::Host::BotGamesKeepNoPreferences());
    AdNetwork::AdService::Instance().UseProfile(options.ads);
    auto runtime = std::make_unique<Engine::Runtime>(std::move(settings), std::move(backend));

    std::unique_ptr<TraceWriter> trace;
    if (!options.traceFile.empty()) {
        trace = std::make_unique<TraceWriter>(options.traceFile, Engine::PlayerPrefs::FilePath());
        if (!trace->IsOpen()) {
            Engine::Host::ReportError("cannot write the trace file " + options.traceFile.string() + ": " +
                                      trace->OpenError());
            return 1;
        }
    }

    std::unique_ptr<std::ofstream> record;
    if (!options.recordFile.empty()) {
        record = std::make_unique<std::ofstream>(options.recordFile, std::ios::trunc);
        if (!*record) {
            Engine::Host::ReportError("cannot write the replay file " + options.recordFile.string());
            return 1;
        }
    }
    // The observers listen before the first scene loads, so they see it.
    if (trace) runtime->GetModule<GameTrace>().Attach(std::move(trace));
    if (options.autoplay || options.games)
        runtime->GetModule<GameReporter>().Attach(std::cout, options.games);
    // Every game is recorded, whoever plays it: its code goes to the file asked for and to the page's
    // Share.
    ReplayRecorder::Settings recording;
    recording.onCode = [file = record.get()](const std::string& code) {
        if (file) *file << code << std::endl;
        Engine::Host::NotifyPage("gameCode", code);
    };
    runtime->GetModule<ReplayRecorder>().Attach(std::move(recording));
    const bool checkReplay = replay && !options.replay.empty() && !window;
    if (replay) {
        ReplayPlayer::Settings playing;
        playing.replay = *replay;
        playing.restoreState = !options.replay.empty();
        playing.quitAtEnd = checkReplay;
        playing.onEnded = [](std::int32_t score) {
            Engine::Host::NotifyPage("replayEnded", std::to_string(score));
        };
        ReplayPlayer& player = runtime->GetModule<ReplayPlayer>();
        player.Attach(std::move(playing));
        Engine::Host::SetSkipAction([] {
            if (!Engine::Runtime::Exists()) return;
            if (ReplayPlayer* p = Engine::Runtime::Current().FindModule<ReplayPlayer>()) p->SkipToEnd();
        });
    }
    runtime->GetModule<CardWriter>().Attach(options.cardFile);
    if (options.autoplay) {
        AutoplayBot::Settings bot;
        bot.seed = runSeed ? *runSeed : std::random_device{}();
        if (runSeed) {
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
    // SIGTERM, SIGINT and SIGHUP end the run as closing the window does, in every mode (installed after
    // the window, so they replace SDL's own handlers).
    Engine::QuitSignals::Install();
    // Headless without a frame limit would spin forever with nobody to close it, unless a number of
    // games ends the run.
    std::optional<long> limit = options.frames;
    // Scripted taps end their game for certain, the pieces falling once the taps run out.
    if (!limit && !window && replay)
        limit = static_cast<long>(runtime->GetModule<ReplayPlayer>().TickBound());
    if (!limit && !window && !options.games) limit = 600;
    const bool screenshot = window && !options.screenshot.empty();
    // Nobody at the controls (the bot, a replay being watched): the game goes on when the focus moves.
    const bool autoplay = options.autoplay || replay.has_value();
    // The pause overlay belongs to the window; a bot playing on its own goes on when the focus moves.
    auto started = [window, autoplay] {
        if (!window) return;
        PauseMenu::Settings pause;
        pause.pauseOnFocusLoss = !autoplay;
        PauseMenu::Create(pause);
    };
    const std::optional<std::uint32_t> recorded =
        checkReplay ? std::optional<std::uint32_t>(replay->score) : std::nullopt;
    auto finished = [window, screenshot, recorded](Engine::Runtime& runtime) {
        const bool traced = runtime.GetModule<GameTrace>().Finish();
        if (const int signal = Engine::QuitSignals::Received()) {
            // The quit notice has gone out and the preferences are saved; the status still tells a caller
            // that the run was stopped from outside, as a shell expects of a signal.
            Engine::Log::Info(std::string("stopped by ") + Engine::QuitSignals::Name(signal));
            return 128 + signal;
        }
        if (!traced || !runtime.GetModule<CardWriter>().CardsWritten()) return 1;
        if (const GameReporter* reporter = runtime.FindModule<GameReporter>(); reporter && reporter->Failed())
            return 1;
        if (screenshot && !window->ScreenshotWritten()) return 1;
        if (recorded) {
            // The check of a replay: its score on stdout when it holds, one line and status 3 when not.
            const ReplayPlayer& player = runtime.GetModule<ReplayPlayer>();
            if (!player.Finished()) {
                Engine::Host::ReportError("the replay's game did not end");
                return 3;
            }
            if (player.FinalScore() != static_cast<std::int32_t>(*recorded)) {
                Engine::Host::ReportError("the replay ended on score " + std::to_string(player.FinalScore()) +
                                          ", but its code recorded " + std::to_string(*recorded));
                return 3;
            }
            std::cout << "score " << player.FinalScore() << std::endl;
        }
        return 0;
    };
    return Engine::Host::Run(std::move(runtime), limit, std::move(started), std::move(finished));
}
