#include <gtest/gtest.h>

#include <limits>

#include "framework/ui/TouchTarget.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using Engine::Vector2;
using Keld::UI::TouchTarget;

TEST(TouchTargetTest, ATargetGrowsOnlyWhereTheDisplayMakesItSmallerThanAThumb) {
    struct Case {
        Vector2 laidOut;
        float unitsPerMm;
        Vector2 expected;
    } cases[] = {
        {{60, 60}, 10.0f, {90, 90}},      // both sides grow
        {{340, 60}, 10.0f, {340, 90}},    // only the short side
        {{340, 120}, 10.0f, {340, 120}},  // already large enough
        {{60, 60}, 0.0f, {60, 60}},       // a density nobody reported
        {{60, 60}, -3.0f, {60, 60}},     {{60, 60}, std::numeric_limits<float>::quiet_NaN(), {60, 60}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TouchTarget::SizeFor(c.laidOut, TouchTarget::ThumbMillimetres, c.unitsPerMm), c.expected)
            << c.laidOut.x << "x" << c.laidOut.y << " at " << c.unitsPerMm;
    }
}

TEST(TouchTargetTest, TheTargetFollowsTheDisplayBothWaysFromItsLaidOutSize) {
    TestSupport::HeadlessEngine engine(TestSupport::EmptyScene());
    engine.Step();
    Engine::GameObject& button = Engine::GameObject::Create("Button");
    Engine::RectTransform::Layout layout;
    layout.sizeDelta = {200, 60};
    auto& rect = button.AddComponent<Engine::RectTransform>(layout);
    button.AddComponent<TouchTarget>();
    // A dense small screen, then back to one where the laid-out size is plenty.
    engine.Backend().SetUnitsPerMillimetre(12.0f);
    engine.Step();
    EXPECT_EQ(rect.SizeDelta(), Vector2(200, 108));
    engine.Backend().SetUnitsPerMillimetre(3.0f);
    engine.Step();
    EXPECT_EQ(rect.SizeDelta(), Vector2(200, 60));
    // Shown only later (the end of a game): sized before its first frame.
    button.SetActive(false);
    engine.Backend().SetUnitsPerMillimetre(12.0f);
    engine.Step();
    button.SetActive(true);
    EXPECT_EQ(rect.SizeDelta(), Vector2(200, 108));
}

}  // namespace
