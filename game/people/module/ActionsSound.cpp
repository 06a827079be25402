#include "game/people/module/ActionsSound.hpp"

#include "game/audio/AudioLink.hpp"
#include "game/types/Extansions.hpp"
#include "platform/scene/SceneFile.hpp"

namespace Game::People::Module {

Game::Audio::AudioLink* ActionsSound::GetAudioLink() const {
    return Morlun::Types::Extansions::GetRandonElement(sounds).Get();
}

void ActionsSound::Load(const Platform::SceneNode& node) {
    const std::string name = node.GetString("miningType");
    if (!ParseMiningType(name, miningType))
        node.Child("miningType")
            .Fail("miningType must be one of Chop, Mining, Fishing, PickUp, None, not \"" + name + "\"");
    node.GetRefs("sounds", sounds);
}

}  // namespace Game::People::Module
