#pragma once

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Text.h"

/// Copies the current text of a UI text field to the system clipboard when asked; meant to be wired to
/// a button's `OnClick`.
class CopyTextToClipboard final : public Engine::Behaviour {
public:
    CopyTextToClipboard() = default;
    /// `textComponent`: the field whose text is copied (a scene setting).
    explicit CopyTextToClipboard(Engine::Text& textComponent) : textComponent_(&textComponent) {}
    CopyTextToClipboard(const CopyTextToClipboard&) = default;

    void SetTextComponent(Engine::Text* textComponent) { textComponent_ = textComponent; }

    /// Puts the text field's text, as it reads now, on the clipboard. Throws std::logic_error when the
    /// text field is not set or is gone.
    void OnRequestCopyToClipboard();

    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

private:
    Engine::Ref<Engine::Text> textComponent_;
};
