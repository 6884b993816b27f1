#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"

namespace Engine::Web {

/// The UI drawn on the page's canvas, mirrored as page elements a screen reader finds: each shown
/// text as a labelled element and each button as a real button named by its texts, laid over the
/// canvas where they are drawn and never seen (the canvas's drawing is what a player sees). A number
/// is named by the words beside it ("BEST 12"), or else by its object's name ("Score 12"), and is a
/// live region, so that a change of score is read out. A mirrored button pressed in the page clicks
/// the game's button at the start of the next frame, as a tap on it would.
class PageMirror {
public:
    /// Clicks the buttons pressed in the page since the last call (before a frame).
    void DeliverClicks();
    /// Reads the UI of the loaded scenes and updates the page's elements where they differ (after a frame).
    void Update();
    /// The run is over: the page's elements go.
    void Clear();
    /// A mirrored button, by the key the page knows it by, was pressed.
    void Press(std::uintptr_t key);

    /// "ScoreText" -> "Score", "BestScoreText" -> "Best score": an object's name in words.
    static std::string NameInWords(const std::string& objectName);

private:
    struct ButtonEntry {
        std::uintptr_t key;
        Ref<Button> button;
    };
    std::vector<ButtonEntry> buttons_;
    std::vector<std::uintptr_t> pressed_;
    /// The description the page was last given.
    std::string shown_;
};

}  // namespace Engine::Web
