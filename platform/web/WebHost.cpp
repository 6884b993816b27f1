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

#include "platform/engine/Application.h"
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

bool RunsInPage() {
    return InPage();
}

void NotifyPage(const std::string& event, const std::string& value) {
    if (!InPage()) return;
    EM_ASM(
        {
            if (Module['onGameEvent']) Module['onGameEvent'](UTF8ToString($0), UTF8ToString($1));
        },
        event.c_str(), value.c_str());
}

std::function<void()>& SkipAction() {
    static std::function<void()> action;
    return action;
}

void SetSkipAction(std::function<void()> action) {
    SkipAction() = std::move(action);
}

std::string ReplayFromAddress() {
    if (!InPage()) return {};
    // Plain string calls: the script is C++ tokens to the preprocessor, where a regular expression's
    // characters do not survive. A fragment longer than any code is no code, and is not copied.
    const int length = EM_ASM_INT({
        var hash = String(location.hash);
        if (hash.indexOf("#replay=") != 0) return 0;
        var code = hash.substring(8);
        var end = code.indexOf("&");
        if (end >= 0) code = code.substring(0, end);
        return code.length > 8192 ? -1 : lengthBytesUTF8(code) + 1;
    });
    if (length == 0) return {};
    if (length < 0) return std::string(8193, '?');
    std::string code(static_cast<std::size_t>(length), '\0');
    EM_ASM(
        {
            var code = String(location.hash).substring(8);
            var end = code.indexOf("&");
            if (end >= 0) code = code.substring(0, end);
            stringToUTF8(code, $0, $1);
        },
        code.data(), length);
    code.resize(static_cast<std::size_t>(length - 1));
    return code;
}

std::string ReplayLink(const std::string& code) {
    if (!InPage()) return {};
    const int length = EM_ASM_INT(
        {
            if (typeof Module['replayLink'] != 'function') return 0;
            Module['tallOrderLink'] = String(Module['replayLink'](UTF8ToString($0)));
            return lengthBytesUTF8(Module['tallOrderLink']) + 1;
        },
        code.c_str());
    if (length <= 1) return {};
    std::string link(static_cast<std::size_t>(length), '\0');
    EM_ASM(
        {
            stringToUTF8(Module['tallOrderLink'], $0, $1);
            delete Module['tallOrderLink'];
        },
        link.data(), length);
    link.resize(static_cast<std::size_t>(length - 1));
    return link;
}

ShareOutcome ShareText(const std::string& text) {
    if (!InPage()) return ShareOutcome::NotTaken;
    // Both answer later; the press that asked is what lets the browser open the sheet or write.
    const int outcome = EM_ASM_INT(
        {
            var text = UTF8ToString($0);
            if (navigator.share) {
                navigator.share({text : text}).catch(function(){});
                return 1;
            }
            if (navigator.clipboard && navigator.clipboard.writeText) {
                navigator.clipboard.writeText(text).catch(function(){});
                return 2;
            }
            return 0;
        },
        text.c_str());
    return outcome == 1   ? ShareOutcome::SheetOpened
           : outcome == 2 ? ShareOutcome::Copied
                          : ShareOutcome::NotTaken;
}

std::string SavePicture(const std::filesystem::path& file, const std::string& fileName,
                        const std::filesystem::path&) {
    if (!InPage()) return {};
    EM_ASM(
        {
            var path = UTF8ToString($0);
            var name = UTF8ToString($1);
            var bytes = FS.readFile(path);
            FS.unlink(path);
            var blob = new Blob([bytes], {
                type:
                    'image/png'
            });
            var file = typeof File == 'function' ? new File([blob], name,
                                                            {
                                                                type:
                                                                    'image/png'
                                                            })
                                                 : null;
            if (file && navigator.canShare && navigator.canShare({files : [file]})) {
                navigator.share({files : [file]}).catch(function(){});
                return;
            }
            var link = document.createElement('a');
            link.href = URL.createObjectURL(blob);
            link.download = name;
            document.body.appendChild(link);
            link.click();
            link.remove();
            setTimeout(
                function() { URL.revokeObjectURL(link.href); }, 10000);
        },
        file.c_str(), fileName.c_str());
    return {};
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
    // A run that keeps no preferences (a replay's, which must not touch the player's best score or
    // tutorial) leaves the browser's storage alone.
    if (!loop->runtime->Settings().savePreferences) {
        loop->storage.clear();
        StartLoop();
        return 0;
    }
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

EMSCRIPTEN_KEEPALIVE void TallOrderSkip() {
    // From the page's control, between frames.
    if (Engine::Host::SkipAction()) Engine::Host::SkipAction()();
}

EMSCRIPTEN_KEEPALIVE void TallOrderPageLeaving() {
    Engine::Host::SavePreferences(true);
}
}
