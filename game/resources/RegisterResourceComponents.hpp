#pragma once

// Makes the unit, pile and counter components (and the slot) nameable in scene files.
void RegisterResourceComponents();
