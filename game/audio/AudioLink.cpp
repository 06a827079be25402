#include "game/audio/AudioLink.hpp"

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioService.hpp"
#include "platform/scene/SceneFile.hpp"

#include <nlohmann/json.hpp>

namespace Game::Audio {

void AudioLink::Load(const Platform::SceneNode& node) {
    audioClip = node.GetString("audioClip");
    volume = node.GetFloat("volume", volume);
    if (!(volume >= 0.0f && volume <= 1.0f)) node.Child("volume").Fail("a volume from 0 to 1 is required");
    if (!GetGameObject().GetEngine().Service<Platform::AudioService>().Clips().Has(audioClip))
        node.Child("audioClip").Fail("no clip named \"" + audioClip + "\"");
}

std::shared_ptr<const Platform::AudioClip> AudioLink::AudioClip() const {
    if (!_clip && !audioClip.empty())
        _clip = GetGameObject().GetEngine().Service<Platform::AudioService>().Clips().Get(audioClip);
    return _clip;
}

void AudioLink::SetAudioClip(std::shared_ptr<const Platform::AudioClip> clip) {
    _clip = std::move(clip);
    audioClip = _clip ? _clip->Name() : std::string();
}

}  // namespace Game::Audio
