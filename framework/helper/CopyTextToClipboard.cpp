#include "framework/helper/CopyTextToClipboard.h"

#include <stdexcept>

#include "platform/engine/Clipboard.h"
#include "platform/engine/CloneMap.h"

void CopyTextToClipboard::OnRequestCopyToClipboard() {
    Engine::Text* text = textComponent_.Get();
    if (!text) throw std::logic_error("CopyTextToClipboard has no text component");
    Engine::Clipboard::SetText(text->GetText());
}
