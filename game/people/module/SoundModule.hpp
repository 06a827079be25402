#pragma once

#include "game/people/module/ActionsSound.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

#include <optional>
#include <vector>

namespace Platform {
class AudioSource;
}

namespace Game::People::Module {

// The worker's own work sounds on its own effects source: the stroke of the current work at
// each hit the animation reports, hammering while it constructs, and a chime when the player
// activates it. A new sound cuts off the one playing, so a constructing worker that also has a
// stroke sound set is heard hammering only.
//
// Scene settings: "sfxSoundSource" (an AudioSource), "activateSound" (an AudioLink),
// "buildProccessSound" (AudioLinks), "actionsSounds" ([ { "miningType", "sounds" } ]).
class SoundModule final : public Platform::ComponentBase<SoundModule> {
public:
    Platform::Ref<Platform::AudioSource> sfxSoundSource;
    Platform::Ref<Game::Audio::AudioLink> activateSound;
    std::vector<Platform::Ref<Game::Audio::AudioLink>> buildProccessSound;
    std::vector<ActionsSound> actionsSounds;

    template <typename V>
    void Fields(V& v) {
        v("sfxSoundSource", sfxSoundSource);
        v("activateSound", activateSound);
        v("buildProccessSound", buildProccessSound);
        v("actionsSounds", actionsSounds);
    }

    void Init() {}
    void SetMiningAction(MiningType miningType);
    void SetBuildingProccess() { _isBuildProccess = true; }
    void IdleAudio();
    void PlayActionSound();
    void ActivateSound();

    const ActionsSound* CurrentActionSound() const { return _currentActionSound ? &*_currentActionSound : nullptr; }
    bool IsBuildProccess() const { return _isBuildProccess; }

private:
    void SetSound(const Game::Audio::AudioLink* audioLink);

    // A copy of the chosen entry: the entries are scene data that does not change while playing.
    std::optional<ActionsSound> _currentActionSound;
    bool _isBuildProccess = false;
};

}  // namespace Game::People::Module
