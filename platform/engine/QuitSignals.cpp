#include "platform/engine/QuitSignals.h"

#include <csignal>

namespace Engine {

namespace {

// Written only by the handler (async-signal-safe: a plain store), read by the frame loop.
volatile std::sig_atomic_t received = 0;

extern "C" void OnQuitSignal(int signal) {
    if (received == 0) received = signal;
}

constexpr int quitSignals[] = {SIGTERM, SIGINT, SIGHUP};

}  // namespace

void QuitSignals::Install() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Restart interrupted system calls: a read or write in progress is not failed by the signal.
    action.sa_flags = SA_RESTART;
    for (const int s : quitSignals) sigaction(s, &action, nullptr);
}

int QuitSignals::Received() {
    return received;
}

const char* QuitSignals::Name(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "signal";
    }
}

void QuitSignals::Reset() {
    received = 0;
}

}  // namespace Engine
