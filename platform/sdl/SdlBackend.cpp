#include "platform/sdl/SdlBackend.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/sdl/AudioMixer.h"
#include "platform/sdl/DisplayDensity.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/PngWriter.h"
#if defined(__EMSCRIPTEN__)
#include "platform/web/BrowserInput.h"
#endif
#include "platform/sdl/WindowPlacement.h"

namespace Engine {

namespace {

// Sound is queued this far ahead of the device: enough to ride out a slow frame, short enough that a
// tap and its sound feel like one event (unit: s).
constexpr float AudioLead = 0.06f;
constexpr int MixBufferSamples = AudioClip::SampleRate / 4;

// The browser build has no threads (starting one takes the page down) and loads no libraries (dlopen
// aborts the page): there the font loads when the renderer asks for it, and there is no ALSA to quieten.
// Nor may a page wait on the GL (WebGL refuses a blocking wait); the browser paces its frames itself.
// A page starts sound only after a gesture, and its first audio context costs the start-up tens of
// milliseconds: there the device opens at the first press, and the sounds before it (the music) run on
// unheard, so that the press comes in on them where they are. A desktop opens it at the first sound.
#if defined(__EMSCRIPTEN__)
constexpr std::launch FontLoadPolicy = std::launch::deferred;
constexpr bool LoadsLibraries = false;
constexpr bool WaitsForFrames = false;
constexpr bool SoundWaitsForAPress = true;
#else
constexpr std::launch FontLoadPolicy = std::launch::async;
constexpr bool LoadsLibraries = true;
constexpr bool WaitsForFrames = true;
constexpr bool SoundWaitsForAPress = false;
#endif

int ButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

std::runtime_error OpenError(const std::string& what) {
    return std::runtime_error("cannot open the window: " + what + ": " + SDL_GetError());
}

// A round of frames whose intervals tell whether the swap waits for the display, and how many of them
// must come well within the refresh for the swap to count as not waiting.
constexpr int PacingProbeFrames = 30;
constexpr int PacingFastFrames = 20;

// ALSA prints its own complaints to standard error when there is no sound card ("ALSA lib ... cannot find
// card '0'"). SDL loads the library at run time; give it a handler that says nothing before SDL does, so
// the game's own one line is all the player sees.
extern "C" void QuietAlsaHandler(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
    if constexpr (LoadsLibraries) {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa) return;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
            set(&QuietAlsaHandler);
        // Kept loaded: the handler must stay in place for as long as SDL uses the library.
    }
}

/// Records what a key that went down means: a tap, the pause, or nothing.
void MapKey(SDL_Keycode key, InputState& p) {
    switch (key) {
        case SDLK_SPACE:
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_UP:
            p.tapKeyDown = true;
            break;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            p.pauseKeyDown = true;
            break;
        default:
            break;
    }
}

}  // namespace

struct SdlBackend::Impl {
    SdlSettings settings;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SDL_AudioDeviceID audio = 0;
    bool audioTried = false;         // muted, or opened (or refused) already
    std::int64_t silentSamples = 0;  // samples run before the device opened
    bool controllersOpen = false;
    bool controllersTried = false;
    std::vector<SDL_GameController*> controllers;
    std::unique_ptr<GlRenderer> renderer;
    AudioMixer mixer;
    std::vector<float> mixBuffer = std::vector<float>(MixBufferSamples);

    Uint64 start = 0;
    Uint64 last = 0;
    double frequency = 1;

    // Input gathered between polls.
    InputState pending;
    SDL_FingerID primaryFinger = 0;
    bool fingerDown = false;
    bool paused = false;
    bool reportedPaused = false;
    bool quit = false;

    int drawableWidth = 0;
    int drawableHeight = 0;
    float pixelsPerInch = InputState::NominalPixelsPerInch;  // of the drawable, on the window's display
    bool primaryInputIsTouch = false;                        // asked once: a device keeps its kind
    long framesDrawn = 0;

    // Pacing: the refresh period (unit: s), whether frames are paced by the clock, the current probe round.
    double refreshPeriod = 1.0 / 60.0;
    bool pacing = false;
    int probedFrames = 0;
    int fastFrames = 0;
    double lastSwap = -1.0;
    double nextFrameAt = 0.0;

    // The frame before the last one submitted, until the driver has drawn it.
    GLsync previousFrame = nullptr;

    std::filesystem::path screenshotFile;
    long screenshotFrame = 0;
    bool screenshotWritten = false;
    bool captureFrames = false;
    FrameImage captured;

    void UpdateDrawableSize() { SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight); }
    void UpdateDensity() { pixelsPerInch = DisplayDensity::DrawablePixelsPerInch(window); }
    float UnitsPerMillimetre() const { return DisplayDensity::UnitsPerMillimetre(pixelsPerInch, Scale()); }
    /// A page asks the browser; a desktop counts as touch only with a touch screen attached (one that
    /// touches the screen itself: a touchpad moves a pointer like a mouse).
    static bool PrimaryInputIsTouch() {
#if defined(__EMSCRIPTEN__)
        return Web::PrimaryInputIsTouch();
#else
        for (int i = 0; i < SDL_GetNumTouchDevices(); ++i) {
            if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
        }
        return false;
#endif
    }

    /// Screen units per drawable pixel: the screen is `referenceHeight` units tall.
    float Scale() const {
        return settings.referenceHeight > 0
                   ? static_cast<float>(std::max(drawableHeight, 1)) / settings.referenceHeight
                   : 1.0f;
    }
    Vector2 ScreenSize() const {
        return Vector2(static_cast<float>(drawableWidth), static_cast<float>(drawableHeight)) / Scale();
    }
    /// Window points to screen units, origin bottom left.
    Vector2 ToScreen(int x, int y) const {
        int w = 1, h = 1;
        SDL_GetWindowSize(window, &w, &h);
        const Vector2 size = ScreenSize();
        return {x * size.x / std::max(w, 1), size.y - y * size.y / std::max(h, 1)};
    }
    /// A finger position (0..1 from the top left) to screen units.
    Vector2 FingerToScreen(float x, float y) const {
        const Vector2 size = ScreenSize();
        return {x * size.x, (1.0f - y) * size.y};
    }

    double Seconds() const {
        return static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
    }

    /// Called after each swap. Where the swap does not wait for the display, sleeps until the next
    /// refresh is due, so the frame rate is the display's, not as many frames as the machine can draw.
    void PaceFrame() {
        if (!settings.vsync || settings.fixedFrameTime > 0.0f) return;
        const double now = Seconds();
        // Probed in rounds for as long as frames are not paced: a swap that waits for the display never
        // comes much quicker than the refresh, while slow frames (heavy drawing) need no pacing yet.
        if (!pacing) {
            if (lastSwap >= 0.0) {
                ++probedFrames;
                if (now - lastSwap < refreshPeriod * 0.7) ++fastFrames;
                if (fastFrames >= PacingFastFrames) {
                    pacing = true;
                    Log::Info("the display does not pace frames; pacing them at " +
                              std::to_string(static_cast<int>(1.0 / refreshPeriod + 0.5)) + " Hz");
                } else if (probedFrames == PacingProbeFrames) {
                    probedFrames = fastFrames = 0;
                }
            }
            lastSwap = now;
        }
        if (!pacing) return;
        // A frame that came late starts the timeline afresh rather than hurrying the next ones.
        if (nextFrameAt < now - refreshPeriod) nextFrameAt = now;
        nextFrameAt += refreshPeriod;
        if (nextFrameAt > now) std::this_thread::sleep_for(std::chrono::duration<double>(nextFrameAt - now));
    }

    /// Game controllers are looked for once the first frame is out: scanning the devices costs the way
    /// there a couple of milliseconds, and a controller present at start still arrives as a connection
    /// event, a frame later.
    void StartControllers() {
        if (controllersTried || framesDrawn == 0) return;
        controllersTried = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
            controllersOpen = true;
        } else {
            Log::Info(std::string("no game controllers: ") + SDL_GetError());
        }
    }

    void OpenController(int deviceIndex) {
        if (!SDL_IsGameController(deviceIndex)) return;
        SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
        if (!c) return;
        if (std::find(controllers.begin(), controllers.end(), c) != controllers.end()) {
            SDL_GameControllerClose(c);  // open already: SDL counted a second reference
            return;
        }
        controllers.push_back(c);
        Log::Info(std::string("game controller connected: ") +
                  (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?"));
    }

    void CloseController(SDL_JoystickID instance) {
        SDL_GameController* c = SDL_GameControllerFromInstanceID(instance);
        const auto it = std::find(controllers.begin(), controllers.end(), c);
        if (!c || it == controllers.end()) return;
        controllers.erase(it);
        SDL_GameControllerClose(c);
    }

    /// Opens the sound device, once: a device that cannot open is not asked again.
    void OpenAudio() {
        if (audioTried) return;
        audioTried = true;
        QuietAlsa();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning(std::string("no audio available, playing without sound: ") + SDL_GetError());
            return;
        }
        SDL_AudioSpec want{};
        want.freq = AudioClip::SampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 512;
        SDL_AudioSpec have{};
        audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!audio) {
            Log::Warning(std::string("no audio device, playing without sound: ") + SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        SDL_PauseAudioDevice(audio, 0);
    }

    /// Before the device opens (a page waiting for a press), the sounds go on in time without it.
    void RunAudioSilently() {
        if (audioTried) return;
        const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
        const auto due = static_cast<std::int64_t>(elapsed * AudioClip::SampleRate) - silentSamples;
        // A long wait (a page hidden): a second of it is enough to let every sound but the music end.
        std::int64_t left = std::min<std::int64_t>(due, AudioClip::SampleRate);
        silentSamples += due;
        while (left > 0) {
            const int n = static_cast<int>(std::min<std::int64_t>(left, MixBufferSamples));
            mixer.Mix(mixBuffer.data(), n);
            left -= n;
        }
    }

    void FeedAudio() {
        if (!audio) {
            RunAudioSilently();
            return;
        }
        const int queued = static_cast<int>(SDL_GetQueuedAudioSize(audio) / sizeof(float));
        const int wanted =
            std::min(static_cast<int>(AudioLead * AudioClip::SampleRate) - queued, MixBufferSamples);
        if (wanted <= 0) return;
        mixer.Mix(mixBuffer.data(), wanted);
        SDL_QueueAudio(audio, mixBuffer.data(), static_cast<Uint32>(wanted * sizeof(float)));
    }
};

namespace {

/// Keeps Mesa's libraries in the process until it exits. Closing the GL context unloads the driver,
/// and what the driver still held (a few kilobytes, the same every run) then looks leaked to
/// LeakSanitizer, failing every drawn run of an instrumented build; loaded, it is reachable from the
/// driver's own data, so only leaks of ours are reported. Named by library, nothing else is kept.
void KeepGlDriverLoaded() {
    if constexpr (LoadsLibraries) {
        dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void*) {
                const char* name = info->dlpi_name;
                if (!name || !*name) return 0;
                for (const char* mesa : {"/dri/", "libLLVM", "libEGL_mesa", "libgbm", "libglapi"}) {
                    if (std::strstr(name, mesa)) {
                        dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                        break;
                    }
                }
                return 0;
            },
            nullptr);
    }
}

}  // namespace

std::string SdlBackend::NoDisplayReason() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return {};
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(x11 && *x11) && !(wayland && *wayland))
        return "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)";
    // A display named where no server answers (a stale DISPLAY): SDL would fall back to its offscreen
    // driver, and the game would run in a window nobody can see until it is killed.
    const bool sdlWasIdle = SDL_WasInit(0) == 0;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {};  // the window's own opening says what failed
    const char* chosen = SDL_GetCurrentVideoDriver();
    const bool unseen =
        chosen && (std::strcmp(chosen, "offscreen") == 0 || std::strcmp(chosen, "dummy") == 0);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // What the look started (SDL's D-Bus connection among it) ends with it, when nothing else runs.
    if (sdlWasIdle) SDL_Quit();
    if (!unseen) return {};
    std::string named = x11 && *x11 ? std::string("DISPLAY is ") + x11 : "";
    if (wayland && *wayland)
        named += (named.empty() ? "WAYLAND_DISPLAY is " : " and WAYLAND_DISPLAY is ") + std::string(wayland);
    return "no display to open a window on (" + named + ", but no display server answers there)";
}

namespace {

/// Whether the context draws on the processor (Mesa's llvmpipe or softpipe) rather than a graphics chip.
bool SoftwareRenderer(SDL_Window* window, SDL_GLContext context) {
    if (SDL_GL_MakeCurrent(window, context) != 0) return false;
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name) return false;
    const std::string renderer(name);
    return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;
}

/// Whether the system has no graphics device a driver could draw with, so any GL context is a software
/// one. Linux lists its drawing devices as render nodes under /dev/dri; elsewhere this cannot tell.
bool NoGraphicsDevice() {
#ifdef __linux__
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return false;
    }
    return true;
#else
    return false;
#endif
}

}  // namespace

SdlBackend::SdlBackend(SdlSettings settings) : impl_(std::make_unique<Impl>()) {
    // Looking the font up (fontconfig reads its whole configuration) and building its atlas take half as
    // long as the window and its GL context take to open: both happen meanwhile. Nothing here changes the
    // environment that fontconfig reads; a caller that does (the offscreen driver for a screenshot) has
    // done so before the window is asked for.
    std::future<GlRenderer::FontLoad> font = std::async(FontLoadPolicy, [file = settings.font] {
        if (file.empty()) return GlRenderer::LoadFont(GlyphAtlas::FindDefaultFont());
        GlRenderer::FontLoad chosen = GlRenderer::LoadFont(file);
        if (chosen.atlas) return chosen;
        // The game's own font failing is no reason to show no text at all.
        GlRenderer::FontLoad fallback = GlRenderer::LoadFont(GlyphAtlas::FindDefaultFont());
        fallback.error = "font " + file.string() + " not loaded (" + chosen.error +
                         "); using the default font" + (fallback.error.empty() ? "" : "; " + fallback.error);
        return fallback;
    });
    Impl& m = *impl_;
    m.settings = std::move(settings);
    // Touches arrive as finger events; SDL's mouse copies of them would double every tap.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw OpenError("video");

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Opening a context is a good part of start-up: where it can only be a software one, do not open a
    // multisampled one first only to find that out (see below).
    if (m.settings.multisample && !m.settings.multisampleInSoftware && NoGraphicsDevice()) {
        Log::Info("no multisampling on a software renderer");
        m.settings.multisample = false;
    }
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, m.settings.multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, m.settings.multisample ? 4 : 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (m.settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The window opens whole inside the screen's usable area, shrunk in its proportions where the screen
    // is too small (WindowPlacement). The offscreen driver has no screen to fit: a screenshot keeps the
    // size asked for.
    const char* videoDriver = SDL_GetCurrentVideoDriver();
    const bool onScreen = !m.settings.fullscreen && videoDriver &&
                          std::strcmp(videoDriver, "offscreen") != 0 &&
                          std::strcmp(videoDriver, "dummy") != 0;
    SDL_Rect usableBounds{};
    const bool fitted = onScreen && SDL_GetDisplayUsableBounds(0, &usableBounds) == 0 && usableBounds.w > 0 &&
                        usableBounds.h > 0;
    const WindowPlacement::Rect usable{usableBounds.x, usableBounds.y, usableBounds.w, usableBounds.h};
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int w = std::max(m.settings.width, 1), h = std::max(m.settings.height, 1);
    if (fitted) {
        const WindowPlacement::Rect r = WindowPlacement::Fit(w, h, usable);
        x = r.x;
        y = r.y;
        w = r.width;
        h = r.height;
    }
    if (m.settings.title.empty()) m.settings.title = Application::DisplayName();
    m.window = SDL_CreateWindow(m.settings.title.c_str(), x, y, w, h, flags);
    if (m.window) m.context = SDL_GL_CreateContext(m.window);
    if (m.context && m.settings.multisample && !m.settings.multisampleInSoftware &&
        SoftwareRenderer(m.window, m.context)) {
        // A software rasteriser shades and stores every sample: four samples cost the frame about four
        // times over. Its edges stay a little rougher instead.
        Log::Info("no multisampling on a software renderer");
        SDL_GL_DeleteContext(m.context);
        m.context = nullptr;
        SDL_ClearError();
    }
    if (!m.context) {
        // Not every driver offers multisampling; edges are then a little rougher.
        if (m.settings.multisample && *SDL_GetError())
            Log::Info(std::string("no multisampling: ") + SDL_GetError());
        if (m.window) SDL_DestroyWindow(m.window);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        m.window = SDL_CreateWindow(m.settings.title.c_str(), x, y, w, h, flags);
        if (!m.window) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            throw OpenError("window");
        }
        m.context = SDL_GL_CreateContext(m.window);
        if (!m.context) {
            SDL_DestroyWindow(m.window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            throw OpenError("OpenGL ES 3.0 context");
        }
    }
    SDL_GL_MakeCurrent(m.window, m.context);
    WindowPlacement::Frame frame;
    if (fitted &&
        SDL_GetWindowBordersSize(m.window, &frame.top, &frame.left, &frame.bottom, &frame.right) == 0 &&
        (frame.top || frame.left || frame.bottom || frame.right)) {
        // The title bar and borders, known once the window exists, must fit too.
        const WindowPlacement::Rect r = WindowPlacement::Fit(std::max(m.settings.width, 1),
                                                             std::max(m.settings.height, 1), usable, frame);
        SDL_SetWindowSize(m.window, r.width, r.height);
        SDL_SetWindowPosition(m.window, r.x, r.y);
    }
    if (fitted) {
        int wx = 0, wy = 0, ww = 0, wh = 0;
        SDL_GetWindowPosition(m.window, &wx, &wy);
        SDL_GetWindowSize(m.window, &ww, &wh);
        Log::Info("window: " + std::to_string(ww) + " x " + std::to_string(wh) + " at " + std::to_string(wx) +
                  ", " + std::to_string(wy) + " in a usable area of " + std::to_string(usable.width) + " x " +
                  std::to_string(usable.height));
    }
    if (!m.settings.icon.Empty()) {
        FrameImage& icon = m.settings.icon;
        if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
                icon.rgba.data(), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32)) {
            SDL_SetWindowIcon(m.window, surface);
            SDL_FreeSurface(surface);
        }
    }
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(std::max(SDL_GetWindowDisplayIndex(m.window), 0), &mode) == 0 &&
        mode.refresh_rate > 0) {
        m.refreshPeriod = 1.0 / mode.refresh_rate;
    }
    // A driver that refuses the swap interval will not wait either: pace from the first frame.
    if (m.settings.vsync && SDL_GL_SetSwapInterval(1) != 0) m.pacing = true;
    m.UpdateDrawableSize();
    KeepGlDriverLoaded();
    // A surface past what the driver can draw into fails later, or is drawn in software at great cost.
    GLint maxRenderbuffer = 0;
    GLint maxViewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
    const int largest = std::min({maxRenderbuffer, maxViewport[0], maxViewport[1]});
    if (largest > 0 && (m.drawableWidth > largest || m.drawableHeight > largest)) {
        const std::string size = std::to_string(m.drawableWidth) + " x " + std::to_string(m.drawableHeight);
        SDL_GL_DeleteContext(m.context);
        SDL_DestroyWindow(m.window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw WindowTooLarge("a window of " + size + " pixels is larger than the GL driver can draw (" +
                             std::to_string(largest) + " on either side)");
    }
    m.UpdateDensity();
    Log::Info("display: " + std::to_string(static_cast<int>(std::lround(m.pixelsPerInch))) +
              " drawable pixels per inch");
    m.pending.screenSize = m.ScreenSize();
    m.pending.unitsPerMillimetre = m.UnitsPerMillimetre();
    m.primaryInputIsTouch = Impl::PrimaryInputIsTouch();
    m.pending.primaryInputIsTouch = m.primaryInputIsTouch;
    Log::Info(std::string("primary input: ") + (m.primaryInputIsTouch ? "touch screen" : "pointer and keys"));
    m.renderer = std::make_unique<GlRenderer>(font.get());
    // Mesa's software renderer keeps a window's depth and colour buffers from one frame to the next.
    const bool software = SoftwareRenderer(m.window, m.context);
    m.renderer->KeepDepthBetweenFrames(software);
    m.renderer->KeepFrameBetweenFrames(software);

    // The sound device opens at the first sound or press (`OpenAudio`): a page's first audio context
    // costs its start-up tens of milliseconds, and a browser starts sound only after a gesture anyway.
    if (m.settings.mute) {
        Log::Info("sound is muted");
        m.audioTried = true;
    }

    m.frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    m.start = m.last = SDL_GetPerformanceCounter();
}

SdlBackend::~SdlBackend() {
    Impl& m = *impl_;
    if (m.audio) {
        SDL_CloseAudioDevice(m.audio);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    for (SDL_GameController* c : m.controllers) SDL_GameControllerClose(c);
    if (m.controllersOpen) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (m.previousFrame) glDeleteSync(m.previousFrame);
    m.renderer.reset();  // its GL objects need the context
    SDL_GL_DeleteContext(m.context);
    SDL_DestroyWindow(m.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

float SdlBackend::NextFrameDelta() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double delta = static_cast<double>(now - impl_->last) / impl_->frequency;
    impl_->last = now;
    if (impl_->settings.fixedFrameTime > 0.0f) return impl_->settings.fixedFrameTime;
    return static_cast<float>(delta);
}

double SdlBackend::RealTimeNow() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - impl_->start) / impl_->frequency;
}

void SdlBackend::PollInput(InputState& input, BackendEvents& events) {
    Impl& m = *impl_;
    m.StartControllers();
    InputState& p = m.pending;
    p.ClearEdges();
    bool pressed = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN ||
            e.type == SDL_CONTROLLERBUTTONDOWN)
            pressed = true;
        switch (e.type) {
            case SDL_QUIT:
                m.quit = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        m.paused = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        m.paused = false;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                        m.UpdateDrawableSize();
                        m.UpdateDensity();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) SetFullscreen(!IsFullscreen());
                MapKey(e.key.keysym.sym, p);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                m.OpenController(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                m.CloseController(e.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) p.tapKeyDown = true;
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) p.pauseKeyDown = true;
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) p.pointer = m.ToScreen(e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const int b = ButtonIndex(e.button.button);
                if (b < 0 || e.button.which == SDL_TOUCH_MOUSEID) break;
                p.pointer = m.ToScreen(e.button.x, e.button.y);
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                if (down && !p.held[b]) p.down[b] = true;
                if (!down && p.held[b]) p.up[b] = true;
                p.held[b] = down;
                break;
            }
            case SDL_FINGERDOWN:
                if (m.fingerDown) break;  // only the first finger is the pointer
                m.fingerDown = true;
                m.primaryFinger = e.tfinger.fingerId;
                p.pointer = m.FingerToScreen(e.tfinger.x, e.tfinger.y);
                if (!p.held[0]) p.down[0] = true;
                p.held[0] = true;
                break;
            case SDL_FINGERMOTION:
                if (m.fingerDown && e.tfinger.fingerId == m.primaryFinger) {
                    p.pointer = m.FingerToScreen(e.tfinger.x, e.tfinger.y);
                }
                break;
            case SDL_FINGERUP:
                if (!m.fingerDown || e.tfinger.fingerId != m.primaryFinger) break;
                m.fingerDown = false;
                p.pointer = m.FingerToScreen(e.tfinger.x, e.tfinger.y);
                if (p.held[0]) p.up[0] = true;
                p.held[0] = false;
                break;
            default:
                break;
        }
    }
    // Before the frame's updates: the sound that answers the player's first press finds the device open.
    if (pressed) m.OpenAudio();
    p.screenSize = m.ScreenSize();
    p.unitsPerMillimetre = m.UnitsPerMillimetre();
    p.primaryInputIsTouch = m.primaryInputIsTouch;
    input = p;
    events = {};
    events.quitRequested = m.quit;
    if (m.paused != m.reportedPaused) {
        events.pauseChanged = true;
        events.paused = m.paused;
        m.reportedPaused = m.paused;
    }
}

void SdlBackend::Present(Runtime& runtime) {
    Impl& m = *impl_;
    m.UpdateDrawableSize();
    m.renderer->Draw(runtime, m.drawableWidth, m.drawableHeight, m.Scale());
    // No more than two frames in flight: the one being drawn and the one just submitted. Left alone, the
    // driver queues several, and a software one keeps every triangle it binned for each: the drawn run's
    // peak memory was a quarter higher (130 MB, 102 MB now), for no quicker frames.
    if constexpr (WaitsForFrames) {
        if (m.previousFrame) {
            glClientWaitSync(m.previousFrame, 0, GL_TIMEOUT_IGNORED);
            glDeleteSync(m.previousFrame);
        }
        m.previousFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    }
    ++m.framesDrawn;
    if (m.captureFrames) m.renderer->ReadPixels(m.captured);
    if (!m.screenshotFile.empty() && m.framesDrawn == m.screenshotFrame) {
        FrameImage shot;
        m.renderer->ReadPixels(shot);
        m.screenshotWritten = PngWriter::Write(m.screenshotFile, shot);
        if (m.screenshotWritten) {
            Log::Info("screenshot written to " + m.screenshotFile.string());
        } else {
            Log::Error("cannot write the screenshot to " + m.screenshotFile.string());
        }
    }
    SDL_GL_SwapWindow(m.window);
    m.FeedAudio();
    m.PaceFrame();
}

void SdlBackend::SetClipboardText(const std::string& text) {
    // Keep our own copy too: some drivers (offscreen) have no clipboard of their own.
    Backend::SetClipboardText(text);
    SDL_SetClipboardText(text.c_str());
}

std::string SdlBackend::GetClipboardText() const {
    if (SDL_HasClipboardText()) {
        char* text = SDL_GetClipboardText();
        std::string result = text ? text : "";
        SDL_free(text);
        return result;
    }
    return Backend::GetClipboardText();
}

void SdlBackend::PlayAudio(const std::shared_ptr<const AudioClip>& clip, float volume, float pitch) {
    Impl& m = *impl_;
    if constexpr (!SoundWaitsForAPress) m.OpenAudio();
    // Until the device opens the mixer runs silently; once it is muted or refused, sounds are dropped.
    if (m.audio || !m.audioTried) m.mixer.Play(clip, volume, pitch);
}

void SdlBackend::ScheduleScreenshot(std::filesystem::path file, long frame) {
    impl_->screenshotFile = std::move(file);
    impl_->screenshotFrame = frame;
    impl_->screenshotWritten = false;
}
bool SdlBackend::ScreenshotWritten() const {
    return impl_->screenshotWritten;
}
void SdlBackend::SetCaptureFrames(bool capture) {
    impl_->captureFrames = capture;
}
const FrameImage& SdlBackend::CapturedFrame() const {
    return impl_->captured;
}

Vector2 SdlBackend::DrawableSize() const {
    return {static_cast<float>(impl_->drawableWidth), static_cast<float>(impl_->drawableHeight)};
}

bool SdlBackend::IsFullscreen() const {
    return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlBackend::SetFullscreen(bool fullscreen) {
    SDL_SetWindowFullscreen(impl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    impl_->UpdateDrawableSize();
}

bool SdlBackend::HasAudio() const {
    return impl_->audio != 0;
}
bool SdlBackend::IsPacingFrames() const {
    return impl_->pacing;
}
int SdlBackend::Multisamples() const {
    int samples = 0;
    if (SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples) != 0) return 0;
    return samples;
}
int SdlBackend::ControllerCount() const {
    return static_cast<int>(impl_->controllers.size());
}
long SdlBackend::FramesDrawn() const {
    return impl_->framesDrawn;
}

void SdlBackend::ForgetDrawnFrame() {
    impl_->renderer->ForgetFrame();
}

}  // namespace Engine
