#pragma once

namespace Engine {

enum class LogLevel { Info, Warning, Error };

/// "info", "warning" or "error".
const char* ToString(LogLevel level);

}  // namespace Engine
