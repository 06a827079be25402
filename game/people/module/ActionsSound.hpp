#pragma once

#include "game/resources/world/MiningType.hpp"
#include "platform/scene/Fields.hpp"
#include "platform/scene/Ref.hpp"

#include <vector>

namespace Game::Audio {
class AudioLink;
}

namespace Game::People::Module {

// The stroke sounds of one kind of work: variants, one picked at random for each stroke.
// A plain record set in the scene as part of the worker's sound module.
//
// Scene settings: "miningType", "sounds" (AudioLink objects).
struct ActionsSound {
    ::MiningType miningType = ::MiningType::None;
    std::vector<Platform::Ref<Game::Audio::AudioLink>> sounds;

    ::MiningType MiningType() const { return miningType; }
    // One of `sounds`, uniformly at random; null when there are none.
    Game::Audio::AudioLink* GetAudioLink() const;

    template <typename V>
    void Fields(V& v) {
        v("miningType", miningType, Platform::Required());
        v("sounds", sounds);
    }
};

}  // namespace Game::People::Module
