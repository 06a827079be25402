/*
 * Holds a copied work sound and a construction flag, and turns them into playback on one audio
 * source when PlayActionSound is called. SetMiningAction chooses the copy, SetBuildingProccess
 * raises the flag and IdleAudio clears both.
 */
#include "game/people/module/SoundModule.hpp"

#include "game/audio/AudioLink.hpp"
#include "game/types/Extansions.hpp"
#include "platform/audio/AudioSource.hpp"

namespace Game::People::Module {

void SoundModule::SetMiningAction(MiningType miningType) {
    // Cleared first, so a type with no entry falls silent instead of keeping the previous stroke.
    _currentActionSound.reset();
    for (const ActionsSound& sound : actionsSounds)
        if (sound.MiningType() == miningType) {
            _currentActionSound = sound;
            return;
        }
}

void SoundModule::IdleAudio() {
    _currentActionSound.reset();
    _isBuildProccess = false;
}

void SoundModule::PlayActionSound() {
    if (_currentActionSound) SetSound(_currentActionSound->GetAudioLink());
    if (_isBuildProccess) SetSound(Morlun::Types::Extansions::GetRandonElement(buildProccessSound).Get());
}

void SoundModule::ActivateSound() {
    SetSound(activateSound.Get());
}

void SoundModule::SetSound(const Game::Audio::AudioLink* audioLink) {
    Platform::AudioSource* source = sfxSoundSource.Get();
    // Without a source or a link, whatever is playing carries on untouched.
    if (!source || !audioLink) return;
    source->SetClip(audioLink->AudioClip());
    source->SetVolume(audioLink->Volume());
    source->SetPitch(1.0f);
    source->SetLoop(false);
    source->Play();
}

}  // namespace Game::People::Module
