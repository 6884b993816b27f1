// UI layout: anchors, pivot, offsets and scale resolved against the screen and against parent rectangles.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using Engine::GameObject;
using Engine::Rect;
using Engine::RectTransform;
using Engine::Vector2;
using Layout = RectTransform::Layout;

// The tolerance of a thousandth of a unit absorbs float rounding, for instance in the anchor at
// two thirds of the height. EXPECT rather than ASSERT lets a wrong rectangle report all its wrong
// fields at once, with the context naming the case.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& context) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << context;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << context;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << context;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << context;
}

class RectTransformTest : public testing::Test {
protected:
    TestSupport::HeadlessEngine engine;
    void SetUp() override { engine.Step(1); }

    // The size only changes in the backend, so a frame is stepped before the caller reads a
    // rectangle.
    void UseScreen(Vector2 size) {
        engine.Backend().SetScreenSize(size);
        engine.Step(1);
    }
};

TEST_F(RectTransformTest, LayoutFollowsTheScreenSize) {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    // The canvas's own values do not matter: a root canvas covers the screen.
    canvas.AddComponent<RectTransform>(Layout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {7, 7}, {10, 10}});

    // The expected rectangle is a function of the screen size, so one case can be checked at every
    // size. Rectangles are given by their lower-left corner, with y growing upwards.
    struct Case {
        std::string name;
        Layout layout;
        std::function<Rect(float w, float h)> expected;
    };
    // A layout lists the two anchors, the pivot, the offset and the size added to the anchored
    // span. For the bottom bar on a 540 wide screen the span is 540, so the width is 540 - 40 =
    // 500; its pivot sits at 270, which puts the left edge at 270 - 250 = 20.
    const std::vector<Case> cases = {
        {"stretch", Layout::Stretch(), [](float w, float h) { return Rect(0, 0, w, h); }},
        {"fixed size centred", Layout{},
         [](float w, float h) { return Rect(w / 2 - 50, h / 2 - 50, 100, 100); }},
        {"top-right corner, inset", Layout{{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}},
         [](float w, float h) { return Rect(w - 110, h - 70, 100, 50); }},
        {"bottom bar with margins", Layout{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-40, 80}},
         [](float w, float) { return Rect(20, 0, w - 40, 80); }},
        {"upper third, pivot offset", Layout{{0, 2.0f / 3}, {1, 1}, {0, 0}, {5, 0}, {0, 0}},
         [](float w, float h) { return Rect(5, h * 2 / 3, w, h / 3); }},
    };
    // The elements are made once, before the first resize, so the loop below also shows that
    // existing rectangles follow a new screen size. Their order matches that of the cases, which
    // are paired with them by index.
    std::vector<RectTransform*> elements;
    for (const Case& c : cases) {
        elements.push_back(
            &GameObject::Create(c.name, canvas.GetTransform()).AddComponent<RectTransform>(c.layout));
    }
    // Two portrait sizes of the same shape and one landscape size, so width and height also change
    // independently of each other.
    for (Vector2 screen : {Vector2{540, 960}, Vector2{1080, 1920}, Vector2{800, 600}}) {
        UseScreen(screen);
        ExpectRect(canvas.GetComponent<RectTransform>()->ScreenRect(), Rect(0, 0, screen.x, screen.y),
                   "canvas");
        for (std::size_t i = 0; i < cases.size(); ++i) {
            ExpectRect(elements[i]->ScreenRect(), cases[i].expected(screen.x, screen.y),
                       cases[i].name + " @" + std::to_string(screen.x));
        }
    }
}

TEST_F(RectTransformTest, ChildrenLayOutInTheirParentRectangleAndObjectsWithoutOneAreSkipped) {
    UseScreen({600, 800});
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    GameObject& panel = GameObject::Create("Panel", canvas.GetTransform());
    panel.AddComponent<RectTransform>(Layout{{0, 0}, {0, 0}, {0, 0}, {100, 200}, {200, 400}});
    // A plain object between panel and child does not change the parent rectangle.
    GameObject& group = GameObject::Create("Group", panel.GetTransform());
    // Half of the 200 x 400 panel is 100 x 200. The central pivot lies at (50, 100) inside the
    // panel, so the element starts at the panel's own corner, (100, 200).
    auto& quarter =
        GameObject::Create("Quarter", group.GetTransform())
            .AddComponent<RectTransform>(Layout{{0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    ExpectRect(quarter.ScreenRect(), Rect(100, 200, 100, 200), "quarter");
}

TEST_F(RectTransformTest, ScaleAppliesAboutThePivotToTheElementAndEverythingBelowIt) {
    UseScreen({600, 800});
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    GameObject& panel = GameObject::Create("Panel", canvas.GetTransform());
    auto& panelRect =
        panel.AddComponent<RectTransform>(Layout{{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}});
    panel.GetTransform().SetLocalScale({2, 3, 1});
    auto& inner = GameObject::Create("Inner", panel.GetTransform())
                      .AddComponent<RectTransform>(Layout{{1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 20}});
    // Pivot at the lower-left corner (100, 100): the panel grows up and to the right from there.
    ExpectRect(panelRect.ScreenRect(), Rect(100, 100, 400, 300), "panel");
    // Unscaled, the element spans (150, 80) to (200, 100) inside the panel. Multiplied by (2, 3)
    // and moved by the panel's pivot at (100, 100), that becomes (400, 340) to (500, 400).
    ExpectRect(inner.ScreenRect(), Rect(400, 340, 100, 60), "inner");
    // The element has no scale set itself, so this is what it takes over from the panel.
    EXPECT_EQ(inner.ScreenScale(), Vector2(2, 3));
}

}  // namespace
