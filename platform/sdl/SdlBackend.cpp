#include "platform/sdl/SdlBackend.h"

#include <SDL2/SDL.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <stdexcept>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/sdl/AudioMixer.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/PngWriter.h"

namespace Engine {

namespace {

// Sound is queued this far ahead of the device: enough to ride out a slow frame, short enough that a
// tap and its sound feel like one event (unit: s).
constexpr float AudioLead = 0.06f;
constexpr int MixBufferSamples = AudioClip::SampleRate / 4;

// The browser build has no threads (starting one takes the page down): there the font loads when the
// renderer asks for it.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr std::launch FontLoadPolicy = std::launch::deferred;
#else
constexpr std::launch FontLoadPolicy = std::launch::async;
#endif

int ButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

std::runtime_error OpenError(const std::string& what) {
    return std::runtime_error("cannot open the window: " + what + ": " + SDL_GetError());
}

}  // namespace

struct SdlBackend::Impl {
    SdlSettings settings;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SDL_AudioDeviceID audio = 0;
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
    long framesDrawn = 0;

    std::filesystem::path screenshotFile;
    long screenshotFrame = 0;
    bool screenshotWritten = false;
    bool captureFrames = false;
    FrameImage captured;

    void UpdateDrawableSize() { SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight); }

    /// Screen units per drawable pixel: the screen is `referenceHeight` units tall.
    float Scale() const {
        return settings.referenceHeight > 0 ? static_cast<float>(std::max(drawableHeight, 1)) / settings.referenceHeight : 1.0f;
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

    void FeedAudio() {
        if (!audio) return;
        const int queued = static_cast<int>(SDL_GetQueuedAudioSize(audio) / sizeof(float));
        const int wanted = std::min(static_cast<int>(AudioLead * AudioClip::SampleRate) - queued, MixBufferSamples);
        if (wanted <= 0) return;
        mixer.Mix(mixBuffer.data(), wanted);
        SDL_QueueAudio(audio, mixBuffer.data(), static_cast<Uint32>(wanted * sizeof(float)));
    }
};

std::string SdlBackend::NoDisplayReason() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return {};
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x11 && *x11) || (wayland && *wayland)) return {};
    return "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)";
}

SdlBackend::SdlBackend(SdlSettings settings) : impl_(std::make_unique<Impl>()) {
    // The font atlas takes about as long to build as the window and its GL context take to open: build
    // it meanwhile. The font is looked up here, where the environment is read.
    std::future<GlRenderer::FontLoad> font =
        std::async(FontLoadPolicy, &GlRenderer::LoadFont, GlyphAtlas::FindDefaultFont());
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
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (m.settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int w = std::max(m.settings.width, 1), h = std::max(m.settings.height, 1);
    m.window = SDL_CreateWindow(m.settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (m.window) m.context = SDL_GL_CreateContext(m.window);
    if (!m.context) {
        // Not every driver offers multisampling; edges are then a little rougher.
        if (m.window) SDL_DestroyWindow(m.window);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        m.window = SDL_CreateWindow(m.settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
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
    if (m.settings.vsync) SDL_GL_SetSwapInterval(1);
    m.UpdateDrawableSize();
    m.pending.screenSize = m.ScreenSize();
    m.renderer = std::make_unique<GlRenderer>(font.get());

    if (m.settings.mute) {
        Log::Info("sound is muted");
    } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("no audio available, playing without sound: ") + SDL_GetError());
    } else {
        SDL_AudioSpec want{};
        want.freq = AudioClip::SampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 512;
        SDL_AudioSpec have{};
        m.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!m.audio) {
            Log::Info(std::string("no audio device, playing without sound: ") + SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        } else {
            SDL_PauseAudioDevice(m.audio, 0);
        }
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
    InputState& p = m.pending;
    p.ClearEdges();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: m.quit = true; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: m.paused = true; break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN: m.paused = false; break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: m.UpdateDrawableSize(); break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_ESCAPE) m.quit = true;
                if (e.key.keysym.sym == SDLK_F11) SetFullscreen(!IsFullscreen());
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
            default: break;
        }
    }
    p.screenSize = m.ScreenSize();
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
    if (impl_->audio) impl_->mixer.Play(clip, volume, pitch);
}

void SdlBackend::ScheduleScreenshot(std::filesystem::path file, long frame) {
    impl_->screenshotFile = std::move(file);
    impl_->screenshotFrame = frame;
    impl_->screenshotWritten = false;
}
bool SdlBackend::ScreenshotWritten() const { return impl_->screenshotWritten; }
void SdlBackend::SetCaptureFrames(bool capture) { impl_->captureFrames = capture; }
const FrameImage& SdlBackend::CapturedFrame() const { return impl_->captured; }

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

bool SdlBackend::HasAudio() const { return impl_->audio != 0; }
long SdlBackend::FramesDrawn() const { return impl_->framesDrawn; }

}  // namespace Engine
