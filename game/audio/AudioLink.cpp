/*
 * Resolves a sound's clip name through the engine's clip library and keeps the clip found for
 * later calls.
 */
#include "game/audio/AudioLink.hpp"

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioService.hpp"

#include <nlohmann/json.hpp>

namespace Game::Audio {

std::string AudioLink::CheckClip(const std::string& name) const {
    if (GetGameObject().GetEngine().Service<Platform::AudioService>().Clips().Has(name)) return "";
    return "no clip named \"" + name + "\"";
}

std::shared_ptr<const Platform::AudioClip> AudioLink::AudioClip() const {
    // A lookup that finds nothing leaves the cache null, so the next call asks the library again.
    if (!_clip && !audioClip.empty())
        _clip = GetGameObject().GetEngine().Service<Platform::AudioService>().Clips().Get(audioClip);
    return _clip;
}

void AudioLink::SetAudioClip(std::shared_ptr<const Platform::AudioClip> clip) {
    _clip = std::move(clip);
    // Keeps the name in step with the clip; a null clip clears both, so no lookup follows.
    audioClip = _clip ? _clip->Name() : std::string();
}

}  // namespace Game::Audio
