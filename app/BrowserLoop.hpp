#pragma once

#include <memory>

namespace App {

class GameApp;

// Hands a started run to the browser, which calls one frame 30 times a second until the run
// stops; then the run is finished and the loop ends. A page that is hidden pauses the game.
// Only in the browser build; main() calls it instead of its own loop and returns.
void RunInBrowser(std::unique_ptr<GameApp> app);

// Tells the page that the run ended before it started (bad arguments, files that did not load),
// with the exit code, which it returns.
int ReportNotStarted(int exitCode);

}  // namespace App
