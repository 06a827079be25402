#pragma once

namespace App {

// SIGTERM and SIGINT (a system shutting down, Ctrl+C) end the game the way its own quit does: the
// frame loop stops, the save files are written out, the play session is closed and the folder
// is unlocked. The handler only notes the signal; the loop sees it at its next frame. A second
// signal while the game is finishing ends the process at once, as the first would have without
// the handler. The browser build has no such signals.
class QuitSignals {
public:
    // Installs the handlers; the game's run calls it once, before it starts.
    static void Install();
    // The signal received since Install, or 0.
    static int Received();
    static const char* Name(int signal);
    // Forgets a received signal (tests).
    static void ResetForTests();
};

}  // namespace App
