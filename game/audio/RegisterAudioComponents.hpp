#pragma once

namespace Game::Audio {

// Makes the scene components of this folder known to scene files ("AudioLink",
// "SoundController", "TapticController"). The app calls it once at start-up, after the
// platform's audio components.
void RegisterAudioComponents();

}  // namespace Game::Audio
