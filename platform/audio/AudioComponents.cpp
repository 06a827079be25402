/*
 * Registers AudioSource under the name that scene files use for it.
 */
#include "platform/audio/AudioComponents.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/scene/SceneFile.hpp"

namespace Platform {

void RegisterAudioComponents() {
    ComponentRegistry::Register<AudioSource>("AudioSource");
}

}  // namespace Platform
