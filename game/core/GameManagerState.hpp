#pragma once

#include <functional>

// The game manager's two process-wide values, in a header of their own so the lower layers that
// read them (the build flow reads the test switch; analytics reads the common level) need not
// include the manager itself.
struct GameManagerState {
    // Copied from the scene's test switch when the game manager wakes: every building level then
    // needs 2 Wood and 2 Rock and takes 4 seconds.
    static inline bool IsTest = false;

    // Set by the loading routine right after the buildings manager is initialised; reading the
    // level before that is a programming error, reported as 0 with an error line.
    static inline std::function<int()> CommonBuildingsLevelSource;
    static int CommonBuildingsLevel();
};
