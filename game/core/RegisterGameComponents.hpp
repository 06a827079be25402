#pragma once

// Makes the game's component types nameable in scene files (the platform's come from each
// platform library's RegisterComponents). Safe to call more than once.
void RegisterGameComponents();
