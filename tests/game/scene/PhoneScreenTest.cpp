// The game scene on the screens of phones, laid out headless: what the start screen says, what covers
// the burger at the end, how large the words are, and where the pieces travel.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/GameBuildList.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SceneSearch.h"

namespace {

using Engine::GameObject;

// A touch device is told to tap; a desktop, which has a keyboard to hand, also hears of Space.
TEST(PhoneScreenTest, TheStartScreenSpeaksOfKeysOnlyWithoutATouchScreen) {
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch screen" : "desktop");
        TestSupport::HeadlessEngine engine(GameBuildList());
        engine.Backend().SetPrimaryInputIsTouch(touch);
        engine.Step();
        const GameObject* space = TestSupport::FindNamed("SpaceToStartText");
        EXPECT_EQ(space != nullptr && space->ActiveInHierarchy(), !touch);
        const GameObject* tap = TestSupport::FindNamed("TapToStartText");
        ASSERT_NE(tap, nullptr);
        EXPECT_TRUE(tap->ActiveInHierarchy());
        if (touch) {
            // Alone on its panel, the prompt sits in its middle.
            const Engine::Rect text = tap->GetComponent<Engine::RectTransform>()->ScreenRect();
            const Engine::Rect panel =
                TestSupport::FindNamed("TapToStart")->GetComponent<Engine::RectTransform>()->ScreenRect();
            EXPECT_NEAR(text.Center().y, panel.Center().y, 1.0f);
        }
    }
}

}  // namespace
