// The UI input layer: which element lies on top under the pointer, which elements take clicks, and when
// a button click is delivered.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/LogLevel.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using Engine::Button;
using Engine::Canvas;
using Engine::EventSystem;
using Engine::GameObject;
using Engine::Graphic;
using Engine::Image;
using Engine::RectTransform;
using Engine::Vector2;
using Layout = RectTransform::Layout;

constexpr Vector2 Centre{270, 480};  // of the default 540 x 960 screen
// Lies outside the 200 by 200 boxes placed at (170, 380), so tests use it as the point beside a
// popup or button.
constexpr Vector2 Corner{10, 10};

// The rectangle is measured from the lower left of the canvas: Box({170, 380}, {200, 200}) spans x
// 170 to 370 and y 380 to 580, and so contains Centre.
Layout Box(Vector2 lowerLeft, Vector2 size) {
    return Layout{{0, 0}, {0, 0}, {0, 0}, lowerLeft, size};
}

GameObject& MakeCanvas(const std::string& name, int sortOrder) {
    GameObject& o = GameObject::Create(name);
    o.AddComponent<Canvas>(sortOrder);
    return o;
}

// The object needs its rectangle as well as the image: an Image whose object has no RectTransform
// is not hit, as the "no rectangle" case below checks.
Image& MakeImage(GameObject& parent, const std::string& name, const Layout& layout) {
    GameObject& o = GameObject::Create(name, parent.GetTransform());
    o.AddComponent<RectTransform>(layout);
    return o.AddComponent<Image>();
}

// Asks the event system directly and runs no frame, so the tests can change a canvas and query it
// on the next line. A null hit means that nothing takes the pointer there.
std::string HitName(Vector2 point) {
    const Graphic* hit = EventSystem::Current().Raycast(point);
    return hit ? hit->GetGameObject().Name() : "none";
}

/// Counts clicks routed to it through a button's wiring.
class ClickTarget : public Engine::Behaviour {
public:
    // Declaring the copy constructor suppresses the implicit default one, so it has to be spelled
    // out for AddComponent without arguments.
    ClickTarget() = default;
    ClickTarget(const ClickTarget&) = default;
    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
    void Clicked() { ++clicks; }
    int clicks = 0;
};

class EventSystemTest : public testing::Test {
protected:
    TestSupport::HeadlessEngine engine;
    // One frame runs before the test body; a fixture that overrides SetUp has to call this version
    // first to keep that.
    void SetUp() override { engine.Step(1); }

    // Pointer down in one frame and up in the next, each frame run.
    void TapAt(Vector2 point) {
        engine.Backend().Tap(point);
        engine.Step(2);
    }
};

TEST_F(EventSystemTest, TheTopmostCanvasIsHitFirst) {
    GameObject& low = MakeCanvas("Low", 0);
    MakeImage(low, "Backdrop", Layout::Stretch());
    GameObject& high = MakeCanvas("High", 5);
    MakeImage(high, "Popup", Box({170, 380}, {200, 200}));

    EXPECT_EQ(HitName(Centre), "Popup");
    EXPECT_EQ(HitName(Corner), "Backdrop");  // outside the popup the lower canvas is reached

    high.GetComponent<Canvas>()->SetSortOrder(-1);
    EXPECT_EQ(HitName(Centre), "Backdrop");

    // Equal orders: the canvas enabled later lies above, whatever the creation order.
    high.GetComponent<Canvas>()->SetSortOrder(0);
    EXPECT_EQ(HitName(Centre), "Popup");
    // Switching the canvas off and on makes it the one enabled last, which settles the tie at
    // order 0 in its favour.
    low.SetActive(false);
    low.SetActive(true);
    EXPECT_EQ(HitName(Centre), "Backdrop");

    std::vector<Canvas*> order;
    // The list runs from bottom to top: the last entry is the canvas that is hit first.
    EventSystem::Current().CollectCanvases(order);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(&order[0]->GetGameObject(), &high);
    EXPECT_EQ(&order[1]->GetGameObject(), &low);
}

TEST_F(EventSystemTest, InsideACanvasLaterSiblingsAndChildrenLieAbove) {
    GameObject& canvas = MakeCanvas("Canvas", 0);
    // First spans 0 to 400 and Second 200 to 500, so (300, 300) lies in both and shows that the
    // later sibling wins; Child covers the lower left 50 units of First.
    Image& first = MakeImage(canvas, "First", Box({0, 0}, {400, 400}));
    MakeImage(canvas, "Second", Box({200, 200}, {300, 300}));
    GameObject& child = GameObject::Create("Child", first.GetGameObject().GetTransform());
    child.AddComponent<RectTransform>(Box({0, 0}, {50, 50}));
    child.AddComponent<Image>();

    EXPECT_EQ(HitName({100, 100}), "First");
    EXPECT_EQ(HitName({300, 300}), "Second");
    EXPECT_EQ(HitName(Corner), "Child");
    EXPECT_EQ(HitName({530, 950}), "none");
}

TEST_F(EventSystemTest, ElementsThatAreOffLetThePointerThrough) {
    struct Case {
        std::string name;
        std::function<void(GameObject& canvas, Image& top)> turnOff;
    };
    const std::vector<Case> cases = {
        {"object inactive", [](GameObject&, Image& top) { top.GetGameObject().SetActive(false); }},
        {"parent inactive", [](GameObject&, Image& top) { top.GetGameObject().Parent()->SetActive(false); }},
        {"image disabled", [](GameObject&, Image& top) { top.SetEnabled(false); }},
        {"not a raycast target", [](GameObject&, Image& top) { top.SetRaycastTarget(false); }},
        {"no rectangle", [](GameObject&, Image& top) { Engine::Destroy(*top.GetRectTransform()); }},
        {"canvas disabled",
         [](GameObject& canvas, Image&) { canvas.GetComponent<Canvas>()->SetEnabled(false); }},
        {"canvas object inactive", [](GameObject& canvas, Image&) { canvas.SetActive(false); }},
    };
    // Its order of -10 keeps the floor under the canvases of order 0, so a hit on it proves that
    // the pointer passed through the element switched off.
    GameObject& below = MakeCanvas("Below", -10);
    MakeImage(below, "Floor", Layout::Stretch());
    for (const Case& c : cases) {
        GameObject& canvas = MakeCanvas("Canvas " + c.name, 0);
        GameObject& holder = GameObject::Create("Holder", canvas.GetTransform());
        holder.AddComponent<RectTransform>(Layout::Stretch());
        Image& top = MakeImage(holder, "Top", Layout::Stretch());
        // Without this check a case could pass because its element was never hit at all.
        ASSERT_EQ(HitName(Centre), "Top") << c.name;
        c.turnOff(canvas, top);
        engine.Step(1);  // a destroyed component goes at the end of the frame
        EXPECT_EQ(HitName(Centre), "Floor") << c.name;
        // Each case builds its own canvas; removing it and running a frame keeps one case from
        // covering the next.
        Engine::Destroy(canvas);
        engine.Step(1);
    }

    // A label is no raycast target unless asked to be.
    GameObject& labels = MakeCanvas("Labels", 1);
    GameObject& label = GameObject::Create("Label", labels.GetTransform());
    label.AddComponent<RectTransform>(Layout::Stretch());
    auto& text = label.AddComponent<Engine::Text>(Engine::Text::Settings{"Tap to start", 32});
    EXPECT_EQ(HitName(Centre), "Floor");
    text.SetRaycastTarget(true);
    EXPECT_EQ(HitName(Centre), "Label");
}

TEST_F(EventSystemTest, PointerOverUiFollowsThePointer) {
    GameObject& canvas = MakeCanvas("Canvas", 0);
    MakeImage(canvas, "Patch", Box({0, 0}, {100, 100}));
    // The frame after each move lets the event system take up the new position; hovering is
    // enough, no press is needed.
    engine.Backend().MovePointer({50, 50});
    engine.Step(1);
    EXPECT_TRUE(EventSystem::IsPointerOverUi());
    engine.Backend().MovePointer({150, 50});
    engine.Step(1);
    EXPECT_FALSE(EventSystem::IsPointerOverUi());
}

class ButtonClickTest : public EventSystemTest {
protected:
    GameObject* canvas = nullptr;
    Button* button = nullptr;
    int clicks = 0;

    void SetUp() override {
        EventSystemTest::SetUp();
        canvas = &MakeCanvas("Canvas", 0);
        Image& face = MakeImage(*canvas, "Restart", Box({170, 380}, {200, 200}));
        button = &face.GetGameObject().AddComponent<Button>();
        button->OnClick.AddListener([this] { ++clicks; });
        // A label on the button: not a raycast target, so presses reach the image below it.
        GameObject& label = GameObject::Create("Label", face.GetGameObject().GetTransform());
        label.AddComponent<RectTransform>(Layout::Stretch());
        label.AddComponent<Engine::Text>(Engine::Text::Settings{"Again"});
    }
};

// Follows one press through its stages: the click comes with the release, not with the press or
// while held, and the five idle frames show that it is not repeated.
TEST_F(ButtonClickTest, DownAndUpOnTheButtonClickOnceInTheFrameOfTheRelease) {
    engine.Backend().PressPointer(Centre);
    engine.Step(1);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(clicks, 0);
    engine.Step(3);  // held
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(clicks, 0);
    engine.Backend().ReleasePointer();
    engine.Step(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
    engine.Step(5);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonClickTest, APressThatDoesNotStartAndEndOnTheButtonIsNoClick) {
    struct Case {
        std::string name;
        Vector2 down;
        Vector2 up;
    };
    for (const Case& c : std::vector<Case>{{"slides off", Centre, Corner}, {"slides on", Corner, Centre}}) {
        engine.Backend().PressPointer(c.down);
        engine.Step(1);
        engine.Backend().MovePointer(c.up);
        engine.Step(1);
        // The pointer is still down here. Sliding off ends the pressed state, and sliding on does
        // not start it.
        EXPECT_FALSE(button->IsPressed()) << c.name;
        engine.Backend().ReleasePointer();
        engine.Step(1);
        EXPECT_EQ(clicks, 0) << c.name;
    }
}

TEST_F(ButtonClickTest, ButtonsThatAreOffGetNoClick) {
    struct Case {
        std::string name;
        std::function<void()> turnOff;
        // With just the button off, its image still takes the pointer; with the object or canvas
        // inactive nothing is left under it.
        bool stillOverUi;
    };
    const std::vector<Case> cases = {
        {"not interactable", [this] { button->SetInteractable(false); }, true},
        {"component disabled", [this] { button->SetEnabled(false); }, true},
        {"object inactive", [this] { button->GetGameObject().SetActive(false); }, false},
        {"canvas inactive", [this] { canvas->SetActive(false); }, false},
    };
    for (const Case& c : cases) {
        // Each case runs twice: switched off before the press, and switched off between press and
        // release, when the button has already been pressed.
        for (bool duringPress : {false, true}) {
            // Undoes what an earlier round switched off, since the button and canvas are shared by
            // the eight rounds.
            button->SetInteractable(true);
            button->SetEnabled(true);
            button->GetGameObject().SetActive(true);
            canvas->SetActive(true);
            if (!duringPress) c.turnOff();
            engine.Backend().PressPointer(Centre);
            engine.Step(1);
            if (duringPress) c.turnOff();
            engine.Backend().ReleasePointer();
            engine.Step(1);
            EXPECT_EQ(clicks, 0) << c.name << (duringPress ? " during the press" : "");
            EXPECT_EQ(EventSystem::IsPointerOverUi(), c.stillOverUi) << c.name;
        }
    }
}

TEST_F(ButtonClickTest, AFailingListenerIsLoggedAndTheFrameGoesOn) {
    TestSupport::LogCapture log;
    // Throws on each click, next to the counting listener from SetUp. The second tap shows that
    // the button still works after a failure.
    button->OnClick.AddListener([] { throw std::runtime_error("restart refused"); });
    TapAt(Centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "restart refused"), 1);
    TapAt(Centre);
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, InstantiatedUiIsACopyWithItsWiringPointedAtTheCopy) {
    GameObject& original = MakeCanvas("Dialog", 3);
    GameObject& panel = GameObject::Create("Panel", original.GetTransform());
    panel.AddComponent<RectTransform>(Box({0, 0}, {100, 100}));
    panel.AddComponent<Image>(Engine::Color(1, 0, 0));
    auto& target = panel.AddComponent<ClickTarget>();
    // The listener is given as a component and a member function, not as a lambda, so the copy's
    // wiring can be pointed at the copied component.
    panel.AddComponent<Button>().OnClick.AddListener(target, &ClickTarget::Clicked);
    GameObject& label = GameObject::Create("Label", panel.GetTransform());
    label.AddComponent<RectTransform>(Layout::Stretch());
    label.AddComponent<Engine::Text>(
        Engine::Text::Settings{"OK", 20, Engine::Color::White(), Engine::TextAnchor::MiddleCenter});
    // Keeps the original out of the way: it fills the same rectangle as the copy, and the tap at
    // (50, 50) must reach the copy.
    original.SetActive(false);

    GameObject& copy = Engine::Instantiate(original);
    copy.SetActive(true);
    EXPECT_EQ(copy.GetComponent<Canvas>()->SortOrder(), 3);
    GameObject& copiedPanel = copy.ChildAt(0);
    EXPECT_EQ(copiedPanel.GetComponent<Image>()->GetColor(), Engine::Color(1, 0, 0));
    const auto* copiedText = copiedPanel.ChildAt(0).GetComponent<Engine::Text>();
    EXPECT_EQ(copiedText->GetText(), "OK");
    EXPECT_EQ(copiedText->FontSize(), 20);
    EXPECT_EQ(copiedText->Alignment(), Engine::TextAnchor::MiddleCenter);

    TapAt({50, 50});
    // A count on the original instead would mean that the copied button still called the old
    // component.
    EXPECT_EQ(copiedPanel.GetComponent<ClickTarget>()->clicks, 1);
    EXPECT_EQ(target.clicks, 0);
}

}  // namespace

namespace {

/// What game code sees of the primary button, frame by frame.
class PressWatcher : public Engine::Behaviour {
public:
    PressWatcher() = default;
    PressWatcher(const PressWatcher&) = default;
    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
    int presses = 0;
    int pressesOverUi = 0;

protected:
    void Update() override {
        // Reports the start of a press, so a tap that takes two frames from down to up counts
        // once.
        if (!Engine::Input::GetMouseButtonDown(0)) return;
        ++presses;
        // Read in the same Update as the press, so it tells whether that press began over a UI
        // element.
        if (EventSystem::IsPointerOverUi()) ++pressesOverUi;
    }
};

}  // namespace

// Presses reach the game from the pointer and from tap keys, except while a UI layer covers the screen;
// a tap key never clicks a button, wherever the pointer rests.
TEST_F(ButtonClickTest, TapKeysPressForTheGameAndNothingReachesItUnderACoveringLayer) {
    PressWatcher& game = GameObject::Create("Game").AddComponent<PressWatcher>();
    GameObject& menu = MakeCanvas("Menu", 100);
    MakeImage(menu, "Backdrop", Layout::Stretch());
    // Stays active through all four cases: a layer that fills just part of the screen must not
    // hold presses back.
    GameObject& corner = MakeCanvas("CornerBadge", 100);
    MakeImage(corner, "Badge", Box({0, 0}, {100, 100}));  // takes clicks but covers only a corner
    struct Case {
        const char* name;
        bool covered;
        bool key;
        int presses;
        int overUi;
        int clicks;
    } cases[] = {
        {"key, pointer over the button", false, true, 1, 0, 0},
        {"pointer on the button", false, false, 1, 1, 1},
        {"key under a covering layer", true, true, 0, 0, 0},
        {"pointer under a covering layer", true, false, 0, 0, 0},
    };
    // The pointer rests on the button for the key cases too, so a key that acted as a click would
    // be counted.
    engine.Backend().MovePointer(Centre);
    for (const Case& c : cases) {
        menu.SetActive(c.covered);
        // The counters run on across taps, so they start from zero for each case.
        game.presses = game.pressesOverUi = clicks = 0;
        if (c.key) {
            engine.Backend().PressTapKey();
            engine.Step(2);
        } else {
            TapAt(Centre);
        }
        EXPECT_EQ(game.presses, c.presses) << c.name;
        EXPECT_EQ(game.pressesOverUi, c.overUi) << c.name;
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
    menu.SetActive(false);
    // CornerBadge is still active, so this also shows that a partial layer is not a cover; the
    // answer follows SetActive without a frame in between.
    EXPECT_FALSE(EventSystem::Current().IsScreenCovered());
    menu.SetActive(true);
    EXPECT_TRUE(EventSystem::Current().IsScreenCovered());
}
