#include "app/QuitSignals.hpp"

#include <csignal>

namespace App {

namespace {

volatile std::sig_atomic_t g_received = 0;

#if !defined(__EMSCRIPTEN__)
extern "C" void OnQuitSignal(int signal) {
    g_received = signal;
}
#endif

}  // namespace

void QuitSignals::Install() {
#if !defined(__EMSCRIPTEN__)
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Once handled, the next one takes the default action: a game stuck finishing can still be
    // ended the usual way.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
#endif
}

int QuitSignals::Received() {
    return g_received;
}

const char* QuitSignals::Name(int signal) {
    if (signal == SIGTERM) return "SIGTERM";
    if (signal == SIGINT) return "SIGINT";
    return "a signal";
}

void QuitSignals::ResetForTests() {
    g_received = 0;
}

}  // namespace App
