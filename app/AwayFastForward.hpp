#pragma once

#include <cstdint>

namespace Game::UI {
class AwayProgress;
}

namespace Platform {
class Engine;
class Window;
}  // namespace Platform

namespace App {

// Plays the time away that the game asks for on start (AwayProgress) as fixed frames of the
// real simulation, exactly the frames an open, untouched game would have run, at the headless
// speed: nothing is drawn and no input is read except for one shown frame per slice, so a
// window shows the progress and stays responsive. Nobody taps meanwhile, so the workers only
// do what idle workers do.
class AwayFastForward {
public:
    // One slice of at most `wallBudgetSeconds` of wall time and, when `maxFrames` is above 0, of
    // at most that many frames (slices that end at the same frames whatever the machine's speed,
    // for a run that must repeat exactly). False when there is nothing to play (the frame is
    // then an ordinary one).
    static bool Slice(Platform::Engine& engine, Platform::Window* window, Game::UI::AwayProgress& away,
                      double frameSeconds, double wallBudgetSeconds, int64_t maxFrames = 0);
};

}  // namespace App
