#pragma once

namespace Game::Audio {

// Makes the scene components of this folder known to scene files ("AudioLink",
// "SoundController", "TapticController") and adds the workers' synthesised sounds to every sound
// library made after it. The app calls it once at start-up, after the platform's audio
// components and before the engine's sound starts.
void RegisterAudioComponents();

}  // namespace Game::Audio
