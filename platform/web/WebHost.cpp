// The browser build's host: a page (or node, for headless runs) drives the frame loop instead of a
// loop of our own, options come from the page's query string, and preference storage lives in the
// browser's IndexedDB.

// Emscripten's inline JavaScript names its arguments $0, $1, ...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <system_error>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/host/Host.h"
#include "platform/web/QueryArguments.h"

namespace Engine::Host {

namespace {

/// Headless frames run in batches of about this long between two turns of the event loop, so that
/// queued work (the ad network's) still gets its turn (unit: ms).
constexpr double HeadlessBatch = 10.0;
/// The most device pixels the page draws per CSS pixel (see CapPixelRatio).
constexpr double MostPixelRatio = 2.0;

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
    /// What that folder held when it was last stored back.
    std::string stored;
    /// Something in the file system was written, renamed or removed since the folder was last looked at.
    bool changed = false;
    bool storing = false;
    /// The page's pixel ratio at the last frame; 0 before the first.
    double pixelRatio = 0;
};

WebLoop* loop = nullptr;  // from Run to the end of the program

bool InPage() {
    // The script inside EM_ASM is C++ tokens until the preprocessor turns it into text, and the
    // formatter spaces them as C++ ("!==" would become "!= ="): plain != and == only.
    return EM_ASM_INT({ return (typeof window != 'undefined' && typeof document != 'undefined') ? 1 : 0; }) !=
           0;
}

/// Draws at a pixel ratio of at most 2: a phone's 2.625 would shade 1.7 times the pixels of 2 for a
/// picture the eye tells from it only side by side, and the browser scales the canvas up to the screen.
/// The window backend sizes the canvas, and works out the display's density, from the ratio the page
/// reports, so capping it there keeps the canvas, the density and the UI's scale in step.
void CapPixelRatio() {
    EM_ASM(
        {
            var own = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio');
            var read = own || Object.getOwnPropertyDescriptor(Window.prototype, 'devicePixelRatio');
            if (!read || !read.get) return;
            var capped = function() {
                return Math.min($0, read.get.call(window));
            };
            Object.defineProperty(window, 'devicePixelRatio', {configurable : true, get : capped});
        },
        MostPixelRatio);
}

/// Names, identities, sizes and times of the folder's files: any write (the atomic rename of a
/// preference save, a damaged file set aside) changes it.
std::string Signature(const std::filesystem::path& folder) {
    std::string signature;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        struct stat s {};
        if (::stat(entry.path().c_str(), &s) != 0) continue;
        signature += entry.path().filename().string() + ':' + std::to_string(s.st_ino) + ':' +
                     std::to_string(s.st_size) + ':' + std::to_string(s.st_mtim.tv_sec) + '.' +
                     std::to_string(s.st_mtim.tv_nsec) + '\n';
    }
    return signature;
}

void StoreBack() {
    // A store under way looks again when it is done: what changed meanwhile stays marked.
    if (!loop || loop->storage.empty() || !loop->changed || loop->storing) return;
    loop->changed = false;
    std::string now = Signature(loop->storage);
    if (now == loop->stored) return;
    loop->storing = true;
    loop->stored = std::move(now);
    EM_ASM({
        FS.syncfs(
            false, function(err) {
                if (err) console.warn('tall-order: cannot store preferences in the browser: ' + err);
                Module['_TallOrderStorageStored']();
            });
    });
}

void End() {
    loop->running = false;
    emscripten_cancel_main_loop();
    loop->runtime->Quit();
    const int status = loop->finished(*loop->runtime);
    loop->runtime.reset();
    StoreBack();
    if (loop->page) {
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
        if (!Step()) return;
        if (loop->frames == 1)
            EM_ASM({
                if (Module['onFirstFrame']) Module['onFirstFrame']();
            });
        StoreBack();
        return;
    }
    const double until = emscripten_get_now() + HeadlessBatch;
    while (Step() && emscripten_get_now() < until) {
    }
}

/// A hidden page gets no animation frames, so the frame that reports the pause (and saves) runs here,
/// at once; the window backend has already queued the visibility change.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent*, void*) {
    if (Step()) StoreBack();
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

std::vector<std::string> Arguments(int argc, char** argv, const std::vector<QueryOption>& queryOptions,
                                   std::string& error) {
    error.clear();
    if (!InPage()) return std::vector<std::string>(argv + 1, argv + argc);
    // The page's canvas is the display the window backend opens.
    setenv("SDL_VIDEODRIVER", "emscripten", 1);
    CapPixelRatio();
    const int length = EM_ASM_INT({ return lengthBytesUTF8(location.search) + 1; });
    std::string query(static_cast<std::size_t>(length), '\0');
    EM_ASM({ stringToUTF8(location.search, $0, $1); }, query.data(), length);
    query.resize(static_cast<std::size_t>(length - 1));
    Web::QueryArguments parsed = Web::QueryArguments::Parse(query, queryOptions);
    error = std::move(parsed.error);
    if (!parsed.ignored.empty()) {
        std::string names;
        for (const std::string& name : parsed.ignored) names += (names.empty() ? "" : ", ") + name;
        // The names come from whoever made the link: one short line, whatever the address holds.
        std::replace_if(
            names.begin(), names.end(), [](char c) { return c >= 0 && c < ' '; }, '?');
        constexpr std::size_t Longest = 200;
        if (names.size() > Longest) {
            names.resize(Longest);
            names += "...";
        }
        Log::Warning("the page's address holds parameters that are no option, ignored: " + names);
    }
    return std::move(parsed.words);
}

bool PrefersReducedMotion() {
    if (!InPage()) return false;
    return EM_ASM_INT({
        return typeof matchMedia == 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches ? 1
                                                                                                         : 0;
    });
}

std::filesystem::path ResourceDirectory() {
    return "/resources";
}

bool BotGamesKeepNoPreferences() {
    return false;
}

void ReportError(const std::string& message) {
    std::cerr << Application::Name() << ": " << message << std::endl;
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
    // Every frame may end in a store back, but reading the folder every frame costs the page a walk of
    // the file system each time, for something that changes about once a game: the file system's own
    // changes (a file written and closed, a rename, a removal) say when to look.
    EM_ASM(
        {
            var folder = UTF8ToString($0);
            try {
                FS.mkdirTree(folder);
                FS.mount(IDBFS, {}, folder);
            } catch (e) {
                console.warn('tall-order: cannot keep preferences in the browser: ' + e);
                Module['_TallOrderStorageLoaded'](0);
                return;
            }
            var changed = Module['_TallOrderStorageChanged'];
            var watch = function(name, writes) {
                var original = FS[name];
                FS[name] = function() {
                    var result = original.apply(FS, arguments);
                    if (writes(arguments[0])) changed();
                    return result;
                };
            };
            watch(
                'close', function(stream) { return (stream.flags & 3) != 0; });
            'rename unlink rmdir mkdir symlink truncate ftruncate'.split(' ').forEach(function(name) {
                watch(
                    name, function() { return true; });
            });
            FS.syncfs(
                true, function(err) {
                    if (err) console.warn('tall-order: cannot read preferences kept in the browser: ' + err);
                    Module['_TallOrderStorageLoaded'](err ? 0 : 1);
                });
        },
        loop->storage.c_str());
    return 0;
}

}  // namespace Engine::Host

extern "C" {

EMSCRIPTEN_KEEPALIVE void TallOrderStorageLoaded(int kept) {
    using Engine::Host::loop;
    if (!kept) {
        Engine::Log::Warning("preferences are not kept in this browser; play goes on without them");
        loop->storage.clear();
    } else {
        loop->stored = Engine::Host::Signature(loop->storage);
    }
    Engine::Host::StartLoop();
}

EMSCRIPTEN_KEEPALIVE void TallOrderStorageChanged() {
    Engine::Host::loop->changed = true;
}

EMSCRIPTEN_KEEPALIVE void TallOrderStorageStored() {
    Engine::Host::loop->storing = false;
    Engine::Host::StoreBack();
}
}
