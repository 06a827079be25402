#pragma once

// Makes the renewable sources, the world levels and the resource manager nameable in scene
// files (and the grid obstacle the sources carry).
void RegisterWorldComponents();
