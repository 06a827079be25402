#pragma once

// Gives the platform the game's own content: the world's models, the sounds and music, and the
// interface pictures. Run once at start-up, before the first scene is read (scenes name these);
// a second call adds nothing.
void InstallGameContent();
