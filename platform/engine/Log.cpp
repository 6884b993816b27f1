/*
 * Passes each line to standard error, then to the sinks, through one process-wide state. The level
 * methods funnel into Write, which holds the mutex while it prints and calls the sinks. Settings
 * and the sink list change under that mutex too, so a slow sink delays other threads.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace Engine {

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

namespace {

struct LogState {
    std::recursive_mutex mutex;  // a sink may log
    CallbackList<LogLevel, std::string_view> sinks;
    bool echo = true;
    LogLevel least = LogLevel::Warning;
};

LogState& State() {
    // Built on first use, so code that logs during static initialisation finds it ready.
    static LogState state;
    return state;
}

}  // namespace

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Relies on the enum's order: with least at Warning (1), Info (0) is not echoed and Error (2)
    // is.
    if (s.echo && level >= s.least) {
        // The precision bounds the read, since a string_view need not end in a null.
        std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(message.size()),
                     message.data());
    }
    s.sinks.Invoke(level, message);
}

SubscriptionId Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.sinks.Add(std::move(sink));
}

void Log::RemoveSink(SubscriptionId id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.Remove(id);
}

void Log::SetEchoToStandardError(bool echo) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

void Log::SetConsoleLevel(LogLevel least) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.least = least;
}

LogLevel Log::ConsoleLevel() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.least;
}

}  // namespace Engine
