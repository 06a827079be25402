#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Platform {
class AudioClip;
class AudioClipLibrary;
}  // namespace Platform

namespace Game::Audio {

// The workers' own sounds, synthesised: stroke variants for chopping ("AxeStroke1".."3"),
// mining ("PickaxeStroke1", "2"), fishing ("RodPull1", "2"), picking ("BerryPluck1", "2") and
// building ("MalletStroke1", "2"), and the chime of a worker the player has just activated
// ("OrcAwake"). Variants differ in pitch and noise seed, so repeated strokes do not sound
// machine-like; each is the same sample for sample on every run.
class WorkerSoundRecipes {
public:
    static void RegisterAll(Platform::AudioClipLibrary& library);
    static std::vector<std::string> Names();
    // A clip by its name; null for a name not listed above.
    static std::shared_ptr<Platform::AudioClip> Make(const std::string& name);
};

}  // namespace Game::Audio
