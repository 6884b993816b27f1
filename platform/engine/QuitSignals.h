#pragma once

namespace Engine {

/// Turns the signals that ask a program to stop (SIGTERM, SIGINT, SIGHUP) into an ordinary quit: the
/// handler only records which signal came, and `Runtime::Run` ends its loop after the current frame,
/// delivers the quit notice and saves, as when the window is closed. Without `Install` the signals keep
/// their default action.
class QuitSignals {
public:
    QuitSignals() = delete;

    /// Installs the handlers for the whole process (replacing any installed before, SDL's included).
    static void Install();
    /// The number of the first of those signals received since `Install`, or 0.
    static int Received();
    /// The signal's name ("SIGTERM", ...); "signal" for any other number.
    static const char* Name(int signal);
    /// Forgets a received signal (tests).
    static void Reset();
};

}  // namespace Engine
