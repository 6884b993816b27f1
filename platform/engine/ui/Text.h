#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/TextAnchor.h"

namespace Engine {

/// A line of text drawn inside its RectTransform's rectangle. Not a raycast target by default: a label
/// lets taps through to what lies below it unless `SetRaycastTarget(true)` is asked for.
class Text final : public Graphic {
public:
    struct Settings {
        /// UTF-8 text; '\n' starts a new line.
        std::string text;
        /// Glyph height before scaling (unit: px).
        int fontSize = 14;
        Color color = Color::Black();
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool raycastTarget = false;
    };

    Text() : Text(Settings{}) {}
    explicit Text(Settings settings)
        : Graphic(settings.color, settings.raycastTarget),
          text_(std::move(settings.text)),
          fontSize_(settings.fontSize),
          alignment_(settings.alignment) {}
    Text(const Text&) = default;
    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    /// Glyph height before scaling (unit: px).
    int FontSize() const { return fontSize_; }
    void SetFontSize(int fontSize) { fontSize_ = fontSize; }
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }

private:
    std::string text_;
    int fontSize_;
    TextAnchor alignment_;
};

}  // namespace Engine
