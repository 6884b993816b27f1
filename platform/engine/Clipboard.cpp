/*
 * Passes clipboard text to and from the current runtime's backend, keeping no copy here.
 */
#include "platform/engine/Clipboard.h"

#include "platform/engine/Runtime.h"

namespace Engine {

void Clipboard::SetText(const std::string& text) {
    Runtime::Current().GetBackend().SetClipboardText(text);
}
std::string Clipboard::GetText() {
    return Runtime::Current().GetBackend().GetClipboardText();
}

}  // namespace Engine
