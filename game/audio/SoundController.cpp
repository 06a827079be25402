/*
 * Plays the music and one-shot effects and sets the mixer volumes. Awake publishes the instance,
 * finds the mixer and starts a coroutine that waits for the save data, then applies the saved
 * volumes, lets effects through and starts the playlist. From there the music drives itself:
 * PlayAudioList starts a track and sets a timer, whose callback fades that track out, switches to
 * the other source and calls PlayAudioList again. Static calls reach the controller through
 * InstObj.
 */
#include "game/audio/SoundController.hpp"

#include "game/persistence/DataLoader.hpp"
#include "game/types/DebugX.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/audio/AudioService.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/tween/Tween.hpp"

#include <algorithm>

namespace Game::Audio {

using Morlun::GameData::Loader::DataLoader;

namespace {

// Game time is not what a temporary effect waits on: its clip plays in real time, so a speed
// boost must not cut it short.
Platform::Routine DestroyAfterCorr(Platform::GameObject* object, double seconds) {
    co_await Platform::WaitForSecondsRealtime(seconds);
    Platform::Destroy(*object);
}

}  // namespace

std::string SoundController::CheckGroup(const std::string& name) const {
    if (GetGameObject().GetEngine().Service<Platform::AudioService>().Mixer().FindGroup(name)) return "";
    return "no mixer group named \"" + name + "\"";
}

void SoundController::Awake() {
    InstObj = this;
    // A new controller (a new engine, as in a restart) has not loaded the settings yet.
    IsInitialized = false;
    Platform::AudioMixer& mixer = GetGameObject().GetEngine().Service<Platform::AudioService>().Mixer();
    audioMixer = &mixer;
    // A group already assigned from code is kept; otherwise the configured name is looked up.
    if (!enviropmentEffectGroup) enviropmentEffectGroup = mixer.FindGroup(_effectGroupName);
    StartCoroutine(LoadCorr());
}

void SoundController::OnDestroy() {
    // Only the current instance clears the shared state. If a newer controller has already woken,
    // destroying the old one must not disable it.
    if (InstObj == this) {
        InstObj.Reset();
        IsInitialized = false;
    }
}

Platform::Routine SoundController::LoadCorr() {
    // A named awaiter: g++ 12 destroys one made inside the co_await expression twice.
    Platform::WaitUntil loaded = DataLoader::WaitForLoaded();
    co_await loaded;
    // Opens PlaySound, which refuses effects until this is set.
    IsInitialized = true;
    _settingData = DataLoader::SettingDataHandler()->Value();
    SetVolume(_settingData->MusicVolume, _settingData->SoundVolume);
    StartMusic();
}

float SoundController::MusicDecibels(float musicVolume) {
    // Linear in decibels: 1 gives 0 dB, 0.5 gives -30 dB and 0.1 gives -54 dB. Anything lower
    // drops straight to -80 dB.
    return musicVolume < 0.1f ? -80.0f : musicVolume * 60.0f - 60.0f;
}

float SoundController::SoundDecibels(float soundsVolume) {
    // The same shape over a narrower range: 0.5 gives -25 dB and 0.1 gives -45 dB.
    return soundsVolume < 0.1f ? -80.0f : soundsVolume * 50.0f - 50.0f;
}

void SoundController::SetVolume(float musicVolume, float soundsVolume) {
    // Volumes can be set without a controller: the current engine's mixer is used instead, and
    // with no engine the call does nothing.
    Platform::AudioMixer* mixer = InstObj ? InstObj->audioMixer : nullptr;
    if (!mixer) {
        Platform::Engine* engine = Platform::Engine::CurrentOrNull();
        if (!engine) return;
        mixer = &engine->Service<Platform::AudioService>().Mixer();
    }
    mixer->SetFloat("MusicVolume", MusicDecibels(musicVolume));
    mixer->SetFloat("SoundVolume", SoundDecibels(soundsVolume));
}

void SoundController::PlaySound(const AudioLink* audioLink, bool createSoundSource) {
    if (!IsInitialized || !InstObj) {
        Morlun::Types::DebugX::ColorMessage("SOUND CONTROLLER not initialized!", Morlun::Types::DebugX::Magenta);
        return;
    }
    if (!audioLink) return;
    InstObj->PlayEffect(*audioLink, createSoundSource);
}

void SoundController::PlayEffect(const AudioLink& audioLink, bool createSoundSource) {
    std::shared_ptr<const Platform::AudioClip> clip = audioLink.AudioClip();
    Platform::AudioSource* source = effectSoundSource.Get();
    if (createSoundSource) {
        Platform::GameObject& object = GetGameObject().GetEngine().CreateObject("Sound " + audioLink.LinkName(),
                                                                                enviropmentEffectSoundSources.Get());
        source = &object.AddComponent<Platform::AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetOutputAudioMixerGroup(enviropmentEffectGroup);
        source->SetLoop(false);
        // A 1.1 s clip keeps its object for 1.4 s. With no clip the length counts as 0, so the
        // object goes after 0.3 s.
        double length = clip ? clip->LengthSeconds() : 0.0;
        // Started on the temporary source itself, so nothing outlives the object it removes.
        source->StartCoroutine(DestroyAfterCorr(&object, length + 0.3));
    }
    // Null only when the shared source was asked for and the scene has none.
    if (!source) return;
    source->SetVolume(audioLink.Volume());
    source->SetClip(clip);
    source->Play();
}

void SoundController::StartMusic() {
    // A current source means the playlist is already running; a second start would set a second
    // timer chain.
    if (_currentSoundSource) return;
    _currentSoundSource = musicSource1;
    PlayAudioList();
}

void SoundController::PlayAudioList() {
    if (musicList.empty()) {
        Platform::Log::Warning("SoundController: the playlist is empty, no music plays");
        return;
    }
    const AudioLink* track = musicList[static_cast<size_t>(_numSound)].Get();
    PlayMusic(track);
    std::shared_ptr<const Platform::AudioClip> clip = track ? track->AudioClip() : nullptr;
    float length = clip ? clip->Length() : 0.0f;
    // A negative delay starts the next track early, so the two overlap while fading: a 90 s track
    // with a delay of -1 waits 89 s. The floor of 0 keeps the interval from going negative.
    float wait = std::max(length + playMusicDelay, 0.0f);
    // Moves on before the timer fires, so the callback's PlayAudioList picks the next track, and
    // NumSound gives the upcoming index instead of the playing one. With three tracks, 2 wraps to
    // 0.
    _numSound = static_cast<int32_t>((_numSound + 1) % static_cast<int32_t>(musicList.size()));

    Platform::Tween::Sequence()
        .AppendInterval(wait)
        .AppendCallback([this] {
            // Must run before PlayAudioList, because it also switches the current source.
            // Otherwise the new track would replace the clip on the source that should be fading
            // out.
            StopMusic(_currentSoundSource.Get());
            PlayAudioList();
        })
        .SetId(TweenId)
        .SetUpdate(true)
        .SetTarget(this);  // ends quietly if the controller is ever destroyed
}

void SoundController::PlayMusic(const AudioLink* audioLink) {
    Platform::AudioSource* source = _currentSoundSource.Get();
    if (!audioLink || !source) return;
    // The fade starts from whatever volume the source has, which is 0 if it was fully faded out
    // earlier, so the track comes in gradually.
    FadeVolume(*source, audioLink->Volume());
    source->SetClip(audioLink->AudioClip());
    source->Play();
}

void SoundController::StopMusic(Platform::AudioSource* playingSoundSource) {
    // The faded source keeps playing silently until it is given the next track.
    if (playingSoundSource) FadeVolume(*playingSoundSource, 0.0f);
    // Alternates the two sources, so the outgoing track can fade on one while the next rises on
    // the other.
    _currentSoundSource = playingSoundSource == musicSource1.Get() ? musicSource2 : musicSource1;
}

void SoundController::FadeVolume(Platform::AudioSource& source, float to) {
    Platform::AudioSource* target = &source;
    // The start value is read through the getter, so callers give only the end value; the fade
    // takes easeChangeVolume seconds.
    Platform::Tween::To<float>([target] { return target->Volume(); },
                               [target](float volume) { target->SetVolume(volume); }, to, easeChangeVolume)
        .SetId(TweenId)
        .SetUpdate(true)
        .SetTarget(target);  // ends quietly with its source
}

}  // namespace Game::Audio
