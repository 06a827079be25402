#pragma once

// Makes every component type of the platform and the game nameable in scene files: what the
// game's scenes (and the tests that load them) need. Safe to call more than once.
void RegisterGameComponents();
