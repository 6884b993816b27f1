// The browser build's host: a page (or node, for headless runs) drives the frame loop instead of a
// loop of our own, options come from the page's query string, and preference storage lives in the
// browser's IndexedDB.

// Emscripten's inline JavaScript names its arguments $0, $1, ...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Runtime.h"
#include "platform/host/Host.h"
#include "platform/web/PageMirror.h"
#include "platform/web/QueryArguments.h"

// platform/web/BrowserStorage.js
extern "C" {
void TallOrderStorageMount(const char* folder);
void TallOrderStorageStore(int now);
}

namespace Engine::Host {

namespace {

/// Headless frames run in batches of about this long between two turns of the event loop, so that
/// queued work (the ad network's) still gets its turn (unit: ms).
constexpr double HeadlessBatch = 10.0;

struct WebLoop {
    std::unique_ptr<Runtime> runtime;
    std::optional<long> maxFrames;
    std::function<void()> started;
    std::function<int(Runtime&)> finished;
    long frames = 0;
    bool page = false;
    bool running = false;
    /// The folder of preference storage, mounted on IndexedDB; empty when the browser keeps none.
    std::filesystem::path storage;
    /// The page's pixel ratio at the last frame; 0 before the first.
    double pixelRatio = 0;
    /// The UI as page elements, for screen readers.
    Web::PageMirror mirror;
};

WebLoop* loop = nullptr;  // from Run to the end of the program

bool InPage() {
    // The script inside EM_ASM is C++ tokens until the preprocessor turns it into text, and the
    // formatter spaces them as C++ ("!==" would become "!= ="): plain != and == only.
    return EM_ASM_INT({ return (typeof window != 'undefined' && typeof document != 'undefined') ? 1 : 0; }) !=
           0;
}

/// A page can be closed, reloaded or killed at any moment, with no quit to save on: what changed in
/// the preferences is written the frame it changes, and stored in the browser within the same call.
/// `leaving`: the page is hidden or going, and may never run again.
void SavePreferences(bool leaving = false) {
    if (!loop || loop->storage.empty()) return;
    if (loop->runtime) Engine::PlayerPrefs::Save();
    TallOrderStorageStore(leaving ? 1 : 0);
}

void End() {
    loop->running = false;
    emscripten_cancel_main_loop();
    loop->runtime->Quit();
    const int status = loop->finished(*loop->runtime);
    loop->runtime.reset();
    SavePreferences(true);
    if (loop->page) {
        loop->mirror.Clear();
        EM_ASM(
            {
                if (Module['onGameExit']) Module['onGameExit']($0);
            },
            status);
    } else {
        emscripten_force_exit(status);
    }
}

/// One frame; false once the run has ended.
bool Step() {
    if (!loop->running) return false;
    if (loop->runtime->QuitRequested() || (loop->maxFrames && loop->frames >= *loop->maxFrames)) {
        End();
        return false;
    }
    loop->runtime->RunFrame();
    ++loop->frames;
    return true;
}

/// A change of the pixel ratio alone (the window moved to a screen of another density, a zoom that keeps
/// the page's CSS size) comes with no resize event, and the canvas would stay at the old ratio's size,
/// blurred or cut: the window backend is told as if a resize had come, and sizes it anew.
void FollowPixelRatio() {
    const double ratio = emscripten_get_device_pixel_ratio();
    if (ratio == loop->pixelRatio) return;
    const bool first = loop->pixelRatio == 0;
    loop->pixelRatio = ratio;
    if (!first) EM_ASM({ window.dispatchEvent(new Event('resize')); });
}

void Frame() {
    if (loop->page) {
        FollowPixelRatio();
        loop->mirror.DeliverClicks();
        if (!Step()) return;
        loop->mirror.Update();
        if (loop->frames == 1)
            EM_ASM({
                if (Module['onFirstFrame']) Module['onFirstFrame']();
            });
        SavePreferences();
        return;
    }
    const double until = emscripten_get_now() + HeadlessBatch;
    while (Step() && emscripten_get_now() < until) {
    }
}

/// A hidden page gets no animation frames, so the frame that reports the pause (and saves) runs here,
/// at once; the window backend has already queued the visibility change. A hidden page may never run
/// again: what is pending is stored before this returns.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent*, void*) {
    Step();
    SavePreferences(true);
    return EM_FALSE;
}

void StartLoop() {
    loop->running = true;
    loop->runtime->Start();
    loop->started();
    if (loop->page) {
        emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
        emscripten_set_main_loop(Frame, 0, 0);
    } else {
        emscripten_set_main_loop(Frame, 0, 0);
        emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    }
}

}  // namespace

std::vector<std::string> Arguments(int argc, char** argv, std::string& error) {
    error.clear();
    if (!InPage()) return std::vector<std::string>(argv + 1, argv + argc);
    // The page's canvas is the display the window backend opens.
    setenv("SDL_VIDEODRIVER", "emscripten", 1);
    const int length = EM_ASM_INT({ return lengthBytesUTF8(location.search) + 1; });
    std::string query(static_cast<std::size_t>(length), '\0');
    EM_ASM({ stringToUTF8(location.search, $0, $1); }, query.data(), length);
    query.resize(static_cast<std::size_t>(length - 1));
    Web::QueryArguments parsed = Web::QueryArguments::Parse(query);
    error = std::move(parsed.error);
    // The player's own setting for less motion, as the browser reports it, counts as --reduce-motion.
    const bool lessMotion = EM_ASM_INT({
        return typeof matchMedia == 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches ? 1
                                                                                                         : 0;
    });
    if (lessMotion &&
        std::find(parsed.words.begin(), parsed.words.end(), "--reduce-motion") == parsed.words.end())
        parsed.words.push_back("--reduce-motion");
    return std::move(parsed.words);
}

std::filesystem::path ResourceDirectory() {
    return "/resources";
}

void ReportError(const std::string& message) {
    std::cerr << "tall-order: " << message << std::endl;
    EM_ASM(
        {
            if (Module['showError']) Module['showError'](UTF8ToString($0));
        },
        message.c_str());
}

int Run(std::unique_ptr<Runtime> runtime, std::optional<long> maxFrames, std::function<void()> started,
        std::function<int(Runtime&)> finished) {
    loop = new WebLoop();
    loop->runtime = std::move(runtime);
    loop->maxFrames = maxFrames;
    loop->started = std::move(started);
    loop->finished = std::move(finished);
    loop->page = InPage();
    if (!loop->page) {
        StartLoop();
        return 0;
    }
    loop->storage = loop->runtime->Settings().dataDirectory;
    TallOrderStorageMount(loop->storage.c_str());
    return 0;
}

}  // namespace Engine::Host

extern "C" {

EMSCRIPTEN_KEEPALIVE void TallOrderStorageLoaded(int kept) {
    using Engine::Host::loop;
    if (!kept) {
        Engine::Log::Warning("preferences are not kept in this browser; play goes on without them");
        loop->storage.clear();
    }
    Engine::Host::StartLoop();
}

EMSCRIPTEN_KEEPALIVE void TallOrderMirrorPress(std::uintptr_t key) {
    Engine::Host::loop->mirror.Press(key);
}

EMSCRIPTEN_KEEPALIVE void TallOrderPageLeaving() {
    Engine::Host::SavePreferences(true);
}
}
