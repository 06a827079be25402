#pragma once

// The game manager's test switch as a process-wide value, so that the layers below the game
// manager can read it without knowing the manager. The game manager copies its scene value here
// when it wakes; with it on, every building level needs 2 Wood and 2 Rock and builds in 4 s.
class GameTestMode {
public:
    static inline bool IsTest = false;
};
