/*
 * Runs a real engine on the SDL window backend and checks it from outside: synthetic events go
 * into SDL's queue, and the results are read back through the engine's input, audio and clipboard
 * calls or the captured frame. Frame() sends events the whole way to the game, while Poll() reads
 * the backend alone, below the layer that turns keys into presses. A test that needs other
 * settings destroys the runtime, changes settings_ and calls SetUp() again, in that order. The
 * runtime owns the backend, so backend_ is good only while that runtime lives.
 */
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Clipboard.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/sdl/DisplayDensity.h"
#include "platform/sdl/SdlBackend.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

// The window backend on SDL's offscreen driver (the test environment sets SDL_VIDEODRIVER=offscreen).
class SdlBackendTest : public ::testing::Test {
protected:
    // Called by the test framework before each test, and again by tests that restart the engine.
    // Those reset runtime_ first: the assignment below builds the new runtime before it lets go of
    // the old one, so without the reset two would exist at once.
    void SetUp() override {
        // The final 0 keeps a driver already named in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // One tick a frame, whatever the offscreen driver's speed: each Frame() is read by the game.
        settings_.fixedFrameTime = realClock_ ? 0.0f : 1.0f / 60.0f;
        auto backend = std::make_unique<Engine::SdlBackend>(settings_);
        // Taken before the move below, which leaves the local pointer empty.
        backend_ = backend.get();
        Engine::RuntimeSettings s;
        s.dataDirectory = data_.Path();
        runtime_ = std::make_unique<Engine::Runtime>(std::move(s), std::move(backend));
        runtime_->Start();
        Frame();  // the window's own start-up events
    }

    void Frame() { runtime_->RunFrame(); }

    /// Polls the backend directly: what the next frame would read.
    std::pair<Engine::InputState, Engine::BackendEvents> Poll() {
        // Both start from their defaults, so what a test reads was written by this one poll. An
        // edge taken here is gone for the next poll or frame.
        Engine::InputState input;
        Engine::BackendEvents events;
        backend_->PollInput(input, events);
        return {input, events};
    }

    // SDL copies the event, so a local one will do. SDL_PushEvent gives 1 when the event is
    // queued, 0 when a filter drops it and a negative number on failure. A failed ASSERT leaves
    // only this helper, not the test that called it.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Coordinates are the window's, counted from its top left corner, unlike the engine's, which
    // count from the bottom left.
    static void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        // An ordinary mouse: SDL gives SDL_TOUCH_MOUSEID to the mouse events it makes out of
        // touches.
        e.button.which = 0;
        Push(e);
    }
    // Positions are fractions of the window from 0 to 1, counted from the top left.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    static void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        Push(e);
    }
    // Only the press, with a repeat count of 0; no release follows it.
    static void Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        Push(e);
    }

    // Handed to the backend in SetUp(), so a test changes it between runtime_.reset() and the next
    // SetUp().
    Engine::SdlSettings settings_;
    bool realClock_ = false;  // frames on the real clock: the pacing of the swap, not ticks, is under test
    // Declared before runtime_, and so destroyed after it: the runtime never outlives its data
    // directory. Runtimes restarted within one test share it.
    TestSupport::TempDirectory data_;
    // Borrowed from runtime_, and dangling from runtime_.reset() until SetUp() sets it again.
    Engine::SdlBackend* backend_ = nullptr;
    std::unique_ptr<Engine::Runtime> runtime_;
};

TEST_F(SdlBackendTest, TheScreenIsTheDrawableInPixels) {
    EXPECT_EQ(backend_->DrawableSize(), Engine::Vector2(540, 960));
    EXPECT_EQ(Engine::Input::ScreenSize(), Engine::Vector2(540, 960));
}

TEST_F(SdlBackendTest, MouseButtonsGiveEdgesOncePointerOriginBottomLeft) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 60);
    Frame();
    EXPECT_TRUE(Engine::Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Engine::Input::GetMouseButton(0));
    // The y axis is turned over: 60 down from the top of 960 is 900 up from the bottom.
    EXPECT_EQ(Engine::Input::MousePosition(), Engine::Vector2(10, 900));
    Frame();
    // No event came in between: the edge is gone after one frame, while the held state stays until
    // the release.
    EXPECT_FALSE(Engine::Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Engine::Input::GetMouseButton(0));
    Mouse(SDL_MOUSEBUTTONUP, 10, 60);
    Frame();
    EXPECT_TRUE(Engine::Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Engine::Input::GetMouseButton(0));

    // A click quicker than a frame still shows its press.
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT);
    Mouse(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_RIGHT);
    Frame();
    // SDL's right button is the engine's button 1. Both edges are reported for the frame, and the
    // held state is the one it ended with.
    EXPECT_TRUE(Engine::Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Engine::Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Engine::Input::GetMouseButton(1));
    EXPECT_FALSE(Engine::Input::GetMouseButtonDown(0));
}

TEST_F(SdlBackendTest, TheFirstFingerIsThePrimaryPointer) {
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger is not the pointer
    Frame();
    EXPECT_TRUE(Engine::Input::GetMouseButtonDown(0));
    // Half of 540 is 270; a quarter down from the top leaves three quarters of 960, which is 720.
    EXPECT_EQ(Engine::Input::MousePosition(), Engine::Vector2(270, 720));
    Finger(SDL_FINGERUP, 8, 0.9f, 0.9f);
    Frame();
    EXPECT_TRUE(Engine::Input::GetMouseButton(0));
    EXPECT_FALSE(Engine::Input::GetMouseButtonUp(0));
    // The finger is lifted at another place than it landed, to show that the release moves the
    // pointer too: half of 960 is 480.
    Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    Frame();
    EXPECT_TRUE(Engine::Input::GetMouseButtonUp(0));
    EXPECT_EQ(Engine::Input::MousePosition(), Engine::Vector2(270, 480));
    Finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f);  // any finger may be the next primary one
    Frame();
    EXPECT_TRUE(Engine::Input::GetMouseButtonDown(0));
}

TEST_F(SdlBackendTest, FocusAndMinimisingReportPauseOnlyOnChange) {
    struct Step {
        std::vector<Uint8> events;
        bool changed;
        bool paused;
    } steps[] = {
        {{SDL_WINDOWEVENT_FOCUS_LOST}, true, true},
        {{SDL_WINDOWEVENT_MINIMIZED}, false, true},  // already paused
        {{SDL_WINDOWEVENT_RESTORED}, true, false},
        {{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, false, false},  // back within one frame
        {{}, false, false},
    };
    // The steps share one backend and run in order, each starting from the pause state the last
    // one left. The restore in the third step ends a pause that began with the lost focus, and no
    // focus event is needed for it.
    for (const Step& s : steps) {
        for (Uint8 e : s.events) Window(e);
        const auto [input, events] = Poll();
        EXPECT_EQ(events.pauseChanged, s.changed);
        // The paused flag has a meaning only together with a change, so it is not checked
        // otherwise.
        if (s.changed) {
            EXPECT_EQ(events.paused, s.paused);
        }
        EXPECT_FALSE(events.quitRequested);
    }
}

TEST_F(SdlBackendTest, ClosingTheWindowRequestsQuitEscapeDoesNot) {
    Key(SDLK_ESCAPE);
    Frame();
    EXPECT_FALSE(runtime_->QuitRequested()) << "Esc pauses";
    SDL_Event e{};
    e.type = SDL_QUIT;
    Push(e);
    Frame();
    EXPECT_TRUE(runtime_->QuitRequested());
}

TEST_F(SdlBackendTest, TapKeysAndThePauseKeyFromTheKeyboardAndTheGamepad) {
    struct Case {
        const char* name;
        SDL_Event event;
        bool tap;
        bool pause;
    };
    // These build events without pushing them, so that the table can hold them and the loop can
    // push one at a time.
    const auto key = [](SDL_Keycode k, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.repeat = repeat;
        return e;
    };
    const auto pad = [](Uint8 button, Uint32 type = SDL_CONTROLLERBUTTONDOWN) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.button = button;
        return e;
    };
    const Case cases[] = {
        {"Space", key(SDLK_SPACE), true, false},
        {"Return", key(SDLK_RETURN), true, false},
        {"keypad Enter", key(SDLK_KP_ENTER), true, false},
        {"Up", key(SDLK_UP), true, false},
        {"Esc", key(SDLK_ESCAPE), false, true},
        {"gamepad A", pad(SDL_CONTROLLER_BUTTON_A), true, false},
        {"gamepad Start", pad(SDL_CONTROLLER_BUTTON_START), false, true},
        {"a held key repeating", key(SDLK_SPACE, 1), false, false},
        {"another key", key(SDLK_a), false, false},
        {"gamepad B", pad(SDL_CONTROLLER_BUTTON_B), false, false},
        {"gamepad A released", pad(SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLERBUTTONUP), false, false},
    };
    for (const Case& c : cases) {
        Push(c.event);
        const auto [input, events] = Poll();
        EXPECT_EQ(input.tapKeyDown, c.tap) << c.name;
        EXPECT_EQ(input.pauseKeyDown, c.pause) << c.name;
        EXPECT_FALSE(input.down[0]) << c.name << ": the window reports the key, the UI layer makes the press";
        // Nothing was pushed since, not even a release, so an edge seen here would be left over
        // from the poll before.
        const auto [next, unused] = Poll();
        EXPECT_FALSE(next.tapKeyDown || next.pauseKeyDown) << c.name << ": an edge lasts one frame";
    }
}

TEST_F(SdlBackendTest, AKeyOrTheGamepadPressesForTheGameOnceUnlessTheScreenIsCovered) {
    struct Watcher : Engine::Behaviour {
        int presses = 0;
        std::unique_ptr<Engine::Component> Clone() const override { return nullptr; }
        // Counts the ticks that see the press edge. With one tick a frame, a single press adds
        // exactly one.
        void Update() override { presses += Engine::Input::GetMouseButtonDown(0) ? 1 : 0; }
    };
    Watcher& game = Engine::GameObject::Create("Game").AddComponent<Watcher>();
    Key(SDLK_SPACE);
    Frame();
    // A second frame without a release: the key must not count again.
    Frame();
    EXPECT_EQ(game.presses, 1);
    SDL_Event a{};
    a.type = SDL_CONTROLLERBUTTONDOWN;
    a.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    Push(a);
    Frame();
    EXPECT_EQ(game.presses, 2);

    Engine::GameObject& menu = Engine::GameObject::Create("Menu");
    // A canvas with an image stretched over the whole screen: it stands between the keys and the
    // game. The key and the gamepad button are both tried against it in one frame.
    menu.AddComponent<Engine::Canvas>(10);
    menu.AddComponent<Engine::RectTransform>(Engine::RectTransform::Layout::Stretch());
    menu.AddComponent<Engine::Image>();
    Key(SDLK_RETURN);
    Push(a);
    Frame();
    EXPECT_EQ(game.presses, 2) << "keys do not reach the game under a menu";
}

TEST_F(SdlBackendTest, AGamepadPluggedInWhileRunningIsOpenedAndItsButtonsTap) {
    // The offscreen window never has the focus, and SDL drops a gamepad's buttons while no window has it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Controllers are looked for once the first frame is out.
    Frame();
    Frame();
    // A virtual controller with six axes, every standard button and no hats. The call gives a
    // device index, which is not the instance id that an open joystick is found by.
    const int index =
        SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    Frame();  // the connection event
    ASSERT_EQ(backend_->ControllerCount(), 1);
    // SDL finds a joystick by its instance id only once it has been opened. The test opens none
    // itself, so a result here shows that the backend did.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joystick, nullptr);
    // The new state is picked up when SDL next updates its joysticks, which happens as the poll
    // below gathers events.
    ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED), 0)
        << SDL_GetError();
    const auto [input, events] = Poll();
    EXPECT_TRUE(input.tapKeyDown);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    // Both changes fall into the same poll: letting go of A gives no tap, and Start gives the
    // pause key.
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
    const auto [later, unused] = Poll();
    EXPECT_FALSE(later.tapKeyDown);
    EXPECT_TRUE(later.pauseKeyDown);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    Frame();
    EXPECT_EQ(backend_->ControllerCount(), 0);
    // Hints belong to the whole process, so this one would otherwise carry over into later tests.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, nullptr);
}

TEST_F(SdlBackendTest, WhereTheSwapDoesNotWaitFramesArePacedButNotWithoutVsync) {
    // The offscreen driver's swap returns at once, as on a virtual display. A small window draws quickly
    // even on a busy machine, where a frame slower than the refresh would need no pacing.
    runtime_.reset();
    settings_.width = settings_.height = 64;
    realClock_ = true;
    SetUp();
    // No exact frame is expected for pacing to begin: the loop stops at the first paced one and
    // gives up after 300.
    for (int i = 0; i < 300 && !backend_->IsPacingFrames(); ++i) Frame();
    EXPECT_TRUE(backend_->IsPacingFrames());
    runtime_.reset();
    // The small window and the real clock stay as they were, so vsync is all that differs from the
    // run above.
    settings_.vsync = false;
    SetUp();
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_FALSE(backend_->IsPacingFrames());
}

TEST_F(SdlBackendTest, MultisamplingIsAskedForAndCanBeLeftOff) {
    // A software rasteriser pays for every sample, so there it is left off even when asked for.
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const bool software =
        renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;
    EXPECT_EQ(backend_->Multisamples(), software ? 0 : 4) << renderer;
    runtime_.reset();
    settings_.multisample = false;
    SetUp();
    EXPECT_EQ(backend_->Multisamples(), 0);
    EXPECT_FALSE(backend_->DrawableSize().x == 0);
}

// A box turned on the screen, red on a grey background: how many pixels of the captured frame lie
// between the two colours, as only edges drawn with partial coverage leave them.
int BlendedEdgePixels(Engine::Runtime& runtime, Engine::SdlBackend& backend) {
    Engine::Camera::Settings cs;
    cs.orthographicSize = 4.8f;
    cs.backgroundColor = Engine::Color(0.5f, 0.5f, 0.5f);
    Engine::GameObject::Create("Camera").AddComponent<Engine::Camera>(cs);
    Engine::GameObject& box = Engine::GameObject::Create("Box");
    box.GetTransform().SetPosition({0, 0, 10});
    // Turned, so that the edges cut across pixels. An upright edge could fall exactly between two
    // columns and leave nothing mixed even with multisampling.
    box.GetTransform().SetRotation(Engine::Quaternion::Euler(0, 0, 30));
    box.AddComponent<Engine::MeshRenderer>(Engine::MeshBuilder::Box({3, 3, 1}),
                                           Engine::Color(0.9f, 0.05f, 0.05f));
    // Must come before the frame is run, as the picture is read back from that frame.
    backend.SetCaptureFrames(true);
    runtime.RunFrame();
    const Engine::FrameImage& f = backend.CapturedFrame();
    int blended = 0;
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            // The grey has red and green alike, the lit box almost no green: a mix has some of both.
            const Engine::Color c = f.Pixel(x, y);
            // Adds 1 where both conditions hold. Leaving light aside, an even mix is (0.7, 0.275,
            // 0.275): red leads by 0.425 and green is above 0.1, so it counts. Plain grey fails
            // the first condition with a lead of 0, and the plain box the second with a green of
            // 0.05.
            blended += c.r - c.g > 0.1f && c.g > 0.1f;
        }
    }
    return blended;
}

TEST_F(SdlBackendTest, MultisampledEdgesShowInTheCapturedFrame) {
    const int samples = backend_->Multisamples();
    const int edges = BlendedEdgePixels(*runtime_, *backend_);
    // Without samples an edge pixel is the box's or the background's; with them the box's outline,
    // about 1,400 pixels long, is mostly mixed.
    if (samples == 0) {
        EXPECT_LT(edges, 50);
    } else {
        EXPECT_GT(edges, 600);
    }
    runtime_.reset();
    // Asks for samples even from a software rasteriser, so the mixed edges are checked on every
    // machine, including those that took the first branch above.
    settings_.multisampleInSoftware = true;
    SetUp();
    ASSERT_EQ(backend_->Multisamples(), 4);
    EXPECT_GT(BlendedEdgePixels(*runtime_, *backend_), 600);
}

TEST_F(SdlBackendTest, F11TogglesFullscreen) {
    EXPECT_FALSE(backend_->IsFullscreen());
    Key(SDLK_F11);
    Frame();
    EXPECT_TRUE(backend_->IsFullscreen());
    Key(SDLK_F11);
    Frame();
    EXPECT_FALSE(backend_->IsFullscreen());
}

TEST_F(SdlBackendTest, ClipboardRoundTrip) {
    Engine::Clipboard::SetText("best 42");
    EXPECT_EQ(Engine::Clipboard::GetText(), "best 42");
}

TEST_F(SdlBackendTest, FramesAreCapturedAndWrittenAsPng) {
    backend_->SetCaptureFrames(true);
    const auto file = data_.Path() / "frame.png";
    // Counted from the frames already drawn, since SetUp() has run one. The first Frame() below
    // reaches only +1 and must write nothing; the second reaches +2 and writes the file.
    backend_->ScheduleScreenshot(file, backend_->FramesDrawn() + 2);
    Frame();
    EXPECT_FALSE(backend_->ScreenshotWritten());
    Frame();
    EXPECT_TRUE(backend_->ScreenshotWritten());
    EXPECT_GT(std::filesystem::file_size(file), 100u);
    const Engine::FrameImage& frame = backend_->CapturedFrame();
    ASSERT_EQ(frame.width, 540);
    ASSERT_EQ(frame.height, 960);
    // A scene with no camera shows a default camera's background.
    const Engine::Color background = Engine::Camera::Settings{}.backgroundColor;
    // One row near each end of the picture, in the middle column.
    for (const int y : {10, 950}) {
        const Engine::Color p = frame.Pixel(270, y);
        // Allows one step of an 8-bit channel for rounding.
        EXPECT_NEAR(p.r, background.r, 1.0f / 255) << y;
        EXPECT_NEAR(p.g, background.g, 1.0f / 255) << y;
        EXPECT_NEAR(p.b, background.b, 1.0f / 255) << y;
    }
}

TEST_F(SdlBackendTest, AnUnwritableScreenshotIsAnErrorNotACrash) {
    TestSupport::LogCapture log;
    // The directories in this path do not exist, so the file cannot be opened for writing; +1 is
    // the very next frame.
    backend_->ScheduleScreenshot(data_.Path() / "missing/dir/x.png", backend_->FramesDrawn() + 1);
    Frame();
    EXPECT_FALSE(backend_->ScreenshotWritten());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "cannot write the screenshot"), 1);
}

TEST_F(SdlBackendTest, SoundsPlayWithOrWithoutADevice) {
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->samples.assign(1000, 0.1f);
    // Opening a device costs a page its start-up: it opens at the first sound (or press) instead.
    Frame();
    EXPECT_FALSE(backend_->HasAudio());
    Engine::Audio::Play(clip);
    // Checked before any frame runs: Play() itself opens the device.
    EXPECT_TRUE(backend_->HasAudio());  // the dummy driver is a device
    Frame();
    runtime_.reset();
    settings_.mute = true;
    SetUp();
    EXPECT_FALSE(backend_->HasAudio());
    // Nothing to compare afterwards: playing while muted just has to get through a frame.
    Engine::Audio::Play(clip);
    Frame();
}

TEST_F(SdlBackendTest, TheFirstPressOpensTheSoundDeviceUnlessMuted) {
    struct Case {
        const char* what;
        std::function<void()> press;
    };
    // The event helpers are static, so these need to capture nothing.
    const Case cases[] = {
        {"mouse", [] { Mouse(SDL_MOUSEBUTTONDOWN, 10, 10); }},
        {"finger", [] { Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f); }},
        {"key", [] { Key(SDLK_SPACE); }},
    };
    for (const bool mute : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (mute ? ", muted" : ""));
            // Each case needs a new backend, as a device opened by one press would hide whether
            // the next press opens it.
            runtime_.reset();
            settings_.mute = mute;
            SetUp();
            // Takes the start-up events out of the way, so that the press is what the second poll
            // answers to.
            Poll();
            EXPECT_FALSE(backend_->HasAudio());
            c.press();
            Poll();
            EXPECT_EQ(backend_->HasAudio(), !mute);
        }
    }
}

TEST(SdlBackendDisplayTest, NoDisplayIsReportedUnlessADriverIsNamedOrADisplayAnswers) {
    struct Case {
        const char* driver;
        const char* display;
        bool available;
    } cases[] = {
        {nullptr, nullptr, false},
        // A display named where no display server answers is no display either.
        {nullptr, ":4242", false},
        {"offscreen", nullptr, true},
    };
    TestSupport::ScopedEnvironment environment;
    for (const Case& c : cases) {
        if (c.driver) {
            environment.Set("SDL_VIDEODRIVER", c.driver);
        } else {
            environment.Unset("SDL_VIDEODRIVER");
        }
        if (c.display) {
            environment.Set("DISPLAY", c.display);
        } else {
            environment.Unset("DISPLAY");
        }
        // Cleared in every case, or a Wayland session on the developer's machine could answer in
        // place of the display under test.
        environment.Unset("WAYLAND_DISPLAY");
        EXPECT_EQ(Engine::SdlBackend::NoDisplayReason().empty(), c.available) << (c.driver ? c.driver : "-");
    }
}

}  // namespace

namespace {

TEST_F(SdlBackendTest, ScreenUnitsKeepTheReferenceHeightAtAnyWindowSize) {
    struct Case {
        int width, height;
        float reference;
        Engine::Vector2 screen;
    } cases[] = {
        {270, 480, 960, {540, 960}},
        {1080, 1920, 960, {540, 960}},
        {600, 600, 960, {960, 960}},
        {270, 480, 0, {270, 480}},  // raw pixels
    };
    // The display's own pixels per millimetre, whatever the window makes of them: the same in each case.
    std::vector<float> pixelsPerMm;
    // The screen keeps the reference height and its width follows the window's shape: 600 x 600 at
    // 960 gives 600 * 960 / 600 = 960 across. A reference of 0 turns scaling off.
    for (const Case& c : cases) {
        runtime_.reset();
        settings_.width = c.width;
        settings_.height = c.height;
        settings_.referenceHeight = c.reference;
        SetUp();
        EXPECT_EQ(backend_->DrawableSize(), Engine::Vector2(c.width, c.height));
        EXPECT_EQ(Engine::Input::ScreenSize(), c.screen) << c.width;
        // Turns units back into pixels. In a window 480 high with a 960-unit screen a pixel is two
        // units, so the units per millimetre are halved.
        pixelsPerMm.push_back(Engine::Input::UnitsPerMillimetre() * static_cast<float>(c.height) /
                              c.screen.y);
        EXPECT_NEAR(pixelsPerMm.back(), pixelsPerMm.front(), 1e-3f) << c.width;
        // The limits are in dots per inch, and an inch is 25.4 millimetres.
        EXPECT_GE(pixelsPerMm.back(), Engine::DisplayDensity::Lowest / 25.4f) << c.width;
        EXPECT_LE(pixelsPerMm.back(), Engine::DisplayDensity::Highest / 25.4f) << c.width;
        // A quarter down from the top is three quarters up: in the 270 x 480 window the click at
        // (135, 120) becomes (270, 720) in screen units.
        Mouse(SDL_MOUSEBUTTONDOWN, c.width / 2, c.height / 4);
        Frame();
        EXPECT_EQ(Engine::Input::MousePosition(), Engine::Vector2(c.screen.x / 2, c.screen.y * 3 / 4))
            << c.width;
        Mouse(SDL_MOUSEBUTTONUP, 0, 0);
    }
}

}  // namespace
