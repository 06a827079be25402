/*
 * Picks a random sound variant and returns it as a plain pointer, without passing on ownership.
 */
#include "game/people/module/ActionsSound.hpp"

#include "game/audio/AudioLink.hpp"
#include "game/types/Extansions.hpp"

namespace Game::People::Module {

Game::Audio::AudioLink* ActionsSound::GetAudioLink() const {
    return Morlun::Types::Extansions::GetRandonElement(sounds).Get();
}

}  // namespace Game::People::Module
