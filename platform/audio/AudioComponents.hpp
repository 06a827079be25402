#pragma once

namespace Platform {

// Makes the sound components available to scene files: "AudioSource".
void RegisterAudioComponents();

}  // namespace Platform
