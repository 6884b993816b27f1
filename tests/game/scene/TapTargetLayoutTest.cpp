/*
 * Lays out the start, game-over and pause screens in one headless engine and checks their tap
 * targets at every pairing of window shape and pixel density. A table names each screen's targets
 * and the elements they must avoid, as paths that At resolves to live objects. For each pairing
 * the test resizes the backend, runs a frame and then reads the rectangles, so size, overlap and
 * screen edges are all judged in the same screen units.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ui/TouchTarget.h"
#include "game/GameBuildList.h"
#include "game/scene/PauseMenu.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SceneSearch.h"

namespace {

using Engine::GameObject;
using Engine::Rect;

/// `path` is names from a root down, "/" between them: "GameOverPanel/SoundButton".
GameObject& At(std::string_view path, std::vector<GameObject*> roots) {
    // Each name is looked up only beneath the object found for the name before it, which tells
    // apart objects that share a name, such as the several called SoundButton. For
    // "GameOverPanel/SoundButton" the first pass cuts at index 13 and narrows roots to the panel;
    // the second finds no slash, takes the rest and empties path. The path must not be empty,
    // because only the loop sets found.
    GameObject* found = nullptr;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        found = nullptr;
        for (GameObject* root : roots) {
            if ((found = TestSupport::FindNamed(*root, name))) break;
        }
        if (!found) {
            std::string message = "no object ";
            message += name;
            throw std::runtime_error(message);
        }
        roots = {found};
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return *found;
}

bool Overlap(const Rect& a, const Rect& b) {
    // The comparisons are strict, so rectangles that merely share an edge do not overlap: one
    // spanning 0 to 10 is clear of one spanning 10 to 20.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Describe(const Rect& r) {
    std::ostringstream text;
    text << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return text.str();
}

// Each screen the player taps on: its tap targets, and the panels and texts they must stay clear of.
struct Screen {
    const char* name;
    std::vector<const char*> targets;
    std::vector<const char*> clearOf;
};
// RestartButton/SoundButton is a target of its own although it sits below RestartButton in the
// hierarchy, so its rectangle has to stay clear of its parent's.
const Screen screens[] = {
    {"start", {"TapToStart/SoundButton"}, {"Title", "TapToStart/TapToStartText"}},
    {"game over",
     {"RestartButton", "RestartButton/SoundButton"},
     {"GameOverPanel/PanelBestLabel", "GameOverPanel/PanelBestScoreText", "NewBestBanner"}},
    {"pause", {"ResumeButton", "PauseMenu/SoundButton", "QuitButton"}, {"Canvas(Pause)/Title"}},
};

TEST(TapTargetLayoutTest, EveryTapTargetIsAThumbWideAndClearOfItsNeighboursAtEveryWindowShape) {
    TestSupport::HeadlessEngine engine(GameBuildList());
    engine.Step();
    GameObject* pauseRoot = &PauseMenu::Create().GetGameObject();
    const std::vector<GameObject*> roots = Engine::SceneManager::GetActiveScene().GetRootGameObjects();
    // Every screen laid out at once: each is checked only against its own elements.
    for (const char* shown : {"GameOverPanel", "RestartButton", "TapToStart", "Title"})
        At(shown, roots).SetActive(true);
    At("Canvas(Pause)", {pauseRoot}).SetActive(true);

    struct Shape {
        int width, height;  // window points
    } shapes[] = {{540, 960},
                  {960, 540},
                  {360, 640},
                  {1080, 1920},
                  // Phones on their side, in a page: a wide short screen where a thumb is a sixth of it.
                  {844, 390},
                  {568, 320}};
    // A desktop display at its nominal density, and a page on a phone (160 CSS pixels to the inch).
    const float pointsPerInch[] = {96.0f, 160.0f};
    for (const Shape& shape : shapes) {
        for (float ppi : pointsPerInch) {
            // Screen units: the screen is 960 units tall whatever the window.
            const float unitsPerPoint = 960.0f / static_cast<float>(shape.height);
            // Converts physical size to screen units. For 568x320 at 160 points per inch, a point
            // is 3 units and a millimetre about 18.9, so the 9 mm minimum below comes to about 170
            // of the 960 units. For 540x960 at 96 it is only about 34.
            const float unitsPerMm = ppi / 25.4f * unitsPerPoint;
            const float width = static_cast<float>(shape.width) * unitsPerPoint;
            engine.Backend().SetScreenSize({width, 960.0f});
            engine.Backend().SetUnitsPerMillimetre(unitsPerMm);
            engine.Step();
            const std::string where = std::to_string(shape.width) + "x" + std::to_string(shape.height) +
                                      " at " + std::to_string(ppi);
            for (const Screen& screen : screens) {
                std::vector<GameObject*> from = roots;
                // Added last, so a name that exists in both places resolves to the scene's object
                // first; the pause screen's title is therefore reached through Canvas(Pause).
                from.push_back(pauseRoot);
                std::vector<Rect> targets;
                for (const char* path : screen.targets) {
                    const Rect r = At(path, from).GetComponent<Engine::RectTransform>()->ScreenRect();
                    const std::string what = where + ", " + screen.name + ": " + path + " " + Describe(r);
                    // The 0.01 absorbs float rounding in targets that are exactly 9 mm.
                    EXPECT_GE(r.width, 9.0f * unitsPerMm - 0.01f) << what;
                    EXPECT_GE(r.height, 9.0f * unitsPerMm - 0.01f) << what;
                    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= width && r.y + r.height <= 960.0f)
                        << what << " leaves the screen";
                    // Holds only the targets before this one, so each pair is compared once and
                    // none with itself. The index also fits screen.targets, because every path
                    // adds exactly one rectangle, in order.
                    for (std::size_t i = 0; i < targets.size(); ++i)
                        EXPECT_FALSE(Overlap(r, targets[i])) << what << " overlaps " << screen.targets[i];
                    for (const char* other : screen.clearOf) {
                        const Rect o = At(other, from).GetComponent<Engine::RectTransform>()->ScreenRect();
                        EXPECT_FALSE(Overlap(r, o)) << what << " overlaps " << other << " " << Describe(o);
                        // Panels and texts are held to the screen's height only; their horizontal
                        // extent is not checked here.
                        EXPECT_TRUE(o.y >= 0 && o.y + o.height <= 960.0f)
                            << where << ": " << other << " " << Describe(o) << " leaves the screen";
                    }
                    targets.push_back(r);
                }
            }
        }
    }
}

}  // namespace
