#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/RuntimeModule.h"
#include "platform/engine/Vector2.h"

namespace Engine {

class Button;
class Canvas;
class GameObject;
class Graphic;

/// The UI input layer: hit-tests the pointer against the UI elements that take clicks and delivers
/// button clicks. One per engine, created at start-up (`Runtime::GetModule<EventSystem>()`).
///
/// Hit-testing a screen point (pixels, origin bottom left, like `Input::MousePosition()`): root canvases
/// are tried topmost first (highest sort order; between equal orders the one enabled later); inside a
/// canvas the element drawn last wins, which is the reverse of tree order: later siblings lie above
/// earlier ones, children above their parent. Only elements that take clicks count (see Graphic); an
/// element that does not take clicks lets the point through to what lies below it.
///
/// Clicks run in the module's `BeforeUpdate` (after input and physics, before `Update`): a press is
/// recorded when the primary pointer goes down, and a click goes to the button when it comes up over the
/// same button (see Button for the full rule).
///
/// Then the module routes the frame's presses to the game. A UI layer covers the screen when an element
/// that takes clicks spans the whole screen (an advert's or a menu's backdrop): while one does, game code
/// sees no press of button 0 and no tap key, since they belong to the layer on top. Otherwise a tap key
/// (see Input) presses button 0 for that frame, as a tap with no position: it clicks no button and
/// `IsPointerOverUi` answers false in that frame. Main thread only.
class EventSystem final : public RuntimeModule {
public:
    /// The running engine's event system; throws std::logic_error when no engine runs.
    static EventSystem& Current();

    /// Whether the pointer is over a UI element that takes clicks, now. False in a frame whose press came
    /// from a tap key.
    static bool IsPointerOverUi();
    /// Whether an active element that takes clicks spans the whole screen now (an advert, a menu).
    bool IsScreenCovered() const;

    /// The topmost UI element that takes clicks at `screenPoint`, or null. Valid for the current frame.
    Graphic* Raycast(Vector2 screenPoint) const;
    /// The button a press at `screenPoint` goes to, or null (also when the topmost element has none).
    Button* ButtonAt(Vector2 screenPoint) const;

    /// Appends the root canvases that are active and enabled, in drawing order (bottom first). Allocates
    /// only when `out` must grow, so a renderer can reuse one buffer.
    void CollectCanvases(std::vector<Canvas*>& out) const;

    void BeforeUpdate() override;

private:
    friend class Canvas;
    struct Entry {
        Ref<Canvas> canvas;
    };

    /// Returns the canvas's enable sequence.
    std::uint64_t Register(Canvas& canvas);
    void Unregister(const Canvas& canvas);
    void SetPressed(Button* button);
    void DeliverClicks();

    std::vector<Entry> canvases_;
    std::uint64_t nextSequence_ = 0;
    Ref<Button> pressed_;
};

}  // namespace Engine
