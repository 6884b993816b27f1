#pragma once

#include <string>

namespace Engine {

/// The system clipboard (the window's, or an in-memory one when headless).
class Clipboard {
public:
    static void SetText(const std::string& text);
    static std::string GetText();
};

}  // namespace Engine
