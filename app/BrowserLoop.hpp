#pragma once

#include <memory>

namespace App {

class GameApp;

// Hands a started run to the browser, which calls one frame 30 times a second until the run
// stops; then the run is finished and the loop ends. A page that is hidden pauses the game.
// Only in the browser build; main() calls it instead of its own loop and returns.
void RunInBrowser(std::unique_ptr<GameApp> app);

}  // namespace App
