#pragma once

namespace App {

class GameApp;

// The browser build's window for the page tests, switched on by "probe=1" in the page's address
// and idle otherwise. After each frame it writes what the main scene's screens show into
// Module.qsProbe (a JSON text: where each control is drawn in canvas pixels, every shown button
// by its path, the entries' levels, captions and prices, the list's state, the stored food, the
// workers waiting for a tap); before each frame it applies Module.qsTimeScale, so that a test
// can let game time run faster while it plays by touch.
// Compiled into the browser build only.
void ProbeFrame(GameApp& app, bool before);

}  // namespace App
