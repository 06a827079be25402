#pragma once

#include "platform/scene/Component.hpp"

#include <memory>
#include <string>

namespace Platform {
class AudioClip;
}  // namespace Platform

namespace Game::Audio {

// A named sound: a clip with the volume it is played at. Every sound of the game is one. The
// links live as objects of the scene (under "AudioLinks"), so other components refer to them
// like to any scene object, and the link's name is its object's name. The clip is named after a
// clip of the engine's library ("Whoosh") and looked up the first time it is asked for.
//
// Scene settings: "audioClip" (a clip name), "volume" (0..1, default 1).
class AudioLink final : public Platform::ComponentBase<AudioLink> {
public:
    float volume = 1.0f;
    std::string audioClip;

    template <typename V>
    void Fields(V& v) {
        v("audioClip", audioClip, Platform::Required(),
          Platform::Validate([this](const std::string& name) { return CheckClip(name); }));
        v("volume", volume,
          Platform::Check([](float value) { return value >= 0.0f && value <= 1.0f; },
                          "a volume from 0 to 1 is required"));
    }

    const std::string& LinkName() const { return Name(); }
    float Volume() const { return volume; }
    // Null (with a warning naming the clip) when the library has no such clip.
    std::shared_ptr<const Platform::AudioClip> AudioClip() const;
    // A clip made elsewhere (tests, generated sounds) instead of a library name.
    void SetAudioClip(std::shared_ptr<const Platform::AudioClip> clip);

private:
    // Empty when the engine's library has the clip, else what is wrong.
    std::string CheckClip(const std::string& name) const;

    mutable std::shared_ptr<const Platform::AudioClip> _clip;
};

}  // namespace Game::Audio
