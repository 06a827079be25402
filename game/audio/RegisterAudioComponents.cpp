/*
 * Binds the audio components to the type names used in scene files and adds the worker recipes to
 * the platform's recipe sets.
 */
#include "game/audio/RegisterAudioComponents.hpp"

#include "game/audio/AudioLink.hpp"
#include "game/audio/SoundController.hpp"
#include "game/audio/TapticController.hpp"
#include "game/audio/WorkerSoundRecipes.hpp"
#include "platform/audio/SoundRecipes.hpp"
#include "platform/scene/SceneFile.hpp"

namespace Game::Audio {

void RegisterAudioComponents() {
    // Scene files refer to these strings, so renaming one breaks the scenes that use it.
    Platform::ComponentRegistry::Register<AudioLink>("AudioLink");
    Platform::ComponentRegistry::Register<SoundController>("SoundController");
    Platform::ComponentRegistry::Register<Game::TapticControl::TapticController>("TapticController");
    Platform::SoundRecipes::AddRecipeSet(&WorkerSoundRecipes::RegisterAll);
}

}  // namespace Game::Audio
