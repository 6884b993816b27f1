#pragma once

#include <functional>
#include <string_view>

#include "platform/engine/CallbackList.h"
#include "platform/engine/LogLevel.h"

namespace Engine {

/// The engine's log: plain lines at three levels, written to standard error and to every sink.
/// Sinks run on the thread that logs; the log itself serialises lines so any thread may log.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    /// Adds a sink; the id removes it. Sinks see every line from then on.
    static SubscriptionId AddSink(Sink sink);
    static void RemoveSink(SubscriptionId id);

    /// Whether lines also go to standard error (on by default).
    static void SetEchoToStandardError(bool echo);
    /// The least level echoed to standard error (`Warning` by default: information lines are for
    /// developers, who lower it). Sinks still see every line, whatever the level.
    static void SetConsoleLevel(LogLevel least);
    static LogLevel ConsoleLevel();
};

}  // namespace Engine
