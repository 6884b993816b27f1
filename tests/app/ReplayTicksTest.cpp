// The same taps at the same ticks make the same game, however the drawn frames fall: at 30, 60 and 144
// frames a second, at frame times that vary at random, through a pause and through a stall. The
// recorder's code is the whole game (its start, its taps as the game read them, its score), so equal
// codes are equal games.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/ReplayCode.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "game/GameBuildList.h"
#include "platform/engine/Application.h"
#include "platform/engine/ProcessStateReset.h"
#include "platform/engine/RandomGenerator.h"
#include "platform/engine/Time.h"
#include "tests/support/HeadlessEngine.h"

namespace {

// A first game: the tutorial holds the first piece, then the taps stack nine more.
const std::vector<std::uint32_t> Taps = {139, 252, 356, 465, 570, 693, 813, 924, 1037};

struct Played {
    std::string code;
    int endTick = 0;
};

/// Plays `Taps` from the seed on a fresh launch, each drawn frame `frameTime(i)` long; `between` runs
/// after each frame.
Played Play(const std::function<float(int)>& frameTime,
            const std::function<void(TestSupport::HeadlessEngine&, int)>& between = {}) {
    Engine::ProcessStateReset::ResetAllForTests();
    TestSupport::HeadlessEngine::Options o;
    o.frameTime = frameTime(0);
    o.tickLength = 1.0f / 60.0f;
    o.seed = 7;
    TestSupport::HeadlessEngine engine(GameBuildList(), o);
    Played played;
    ReplayRecorder::Settings recording;
    recording.onCode = [&played](const std::string& code) { played.code = code; };
    engine.Runtime().GetModule<ReplayRecorder>().Attach(recording);
    ReplayPlayer::Settings playing;
    playing.replay.taps = Taps;
    playing.restoreState = false;
    ReplayPlayer& player = engine.Runtime().GetModule<ReplayPlayer>();
    player.Attach(playing);
    for (int i = 0; i < 20000 && !player.Finished(); ++i) {
        engine.Backend().SetFrameTime(frameTime(i));
        engine.Step();
        if (between) between(engine, i);
        if (player.Finished()) played.endTick = Engine::Time::FrameCount();
    }
    return played;
}

TEST(ReplayTicksTest, TheSameTapTicksMakeTheSameGameAtAnyFrameRate) {
    const Played reference = Play([](int) { return 1.0f / 60.0f; });
    ASSERT_FALSE(reference.code.empty()) << "the game did not end";
    const ReplayCode::Decoded game = ReplayCode::Decode(reference.code);
    ASSERT_TRUE(game.replay);
    EXPECT_EQ(game.replay->taps, Taps);
    EXPECT_GT(game.replay->score, 5u);

    Engine::RandomGenerator jitter(3);
    struct Case {
        const char* name;
        std::function<float(int)> frameTime;
    };
    const Case cases[] = {
        {"30 Hz", [](int) { return 1.0f / 30.0f; }},
        {"144 Hz", [](int) { return 1.0f / 144.0f; }},
        {"90 Hz", [](int) { return 1.0f / 90.0f; }},
        {"varying", [&jitter](int) { return static_cast<float>(0.004 + 0.06 * jitter.Unit()); }},
    };
    for (const Case& c : cases) {
        const Played p = Play(c.frameTime);
        EXPECT_EQ(p.code, reference.code) << c.name;
        // The game ends in the same tick; a frame covering several ticks may end a little later.
        EXPECT_NEAR(p.endTick, reference.endTick, 4) << c.name;
    }
}

TEST(ReplayTicksTest, APauseOrAStallDoesNotChangeTheGame) {
    const Played reference = Play([](int) { return 1.0f / 60.0f; });
    // The game's own pause (the pause menu) for two seconds in the middle of play.
    const Played paused = Play([](int) { return 1.0f / 60.0f; },
                               [](TestSupport::HeadlessEngine&, int frame) {
                                   if (frame == 700) Engine::Application::SetPaused(true);
                                   if (frame == 820) Engine::Application::SetPaused(false);
                               });
    EXPECT_EQ(paused.code, reference.code);
    EXPECT_GT(paused.endTick, reference.endTick + 100);
    // A frame of three seconds (the page hidden, a stall) in the middle of play.
    const Played stalled = Play([](int frame) { return frame == 600 ? 3.0f : 1.0f / 60.0f; });
    EXPECT_EQ(stalled.code, reference.code);
}

}  // namespace
