#pragma once

#include "game/audio/AudioLink.hpp"
#include "game/persistence/SaveRecords.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"
#include "platform/scene/Transform.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {
class AudioMixer;
class AudioMixerGroup;
}  // namespace Platform

namespace Game::Audio {

// The game's one sound player: the music playlist in an endless loop, cross-fading between two
// music sources; one-shot effects on a shared source or on a temporary source of their own; and
// the player's music and sound volumes on the mixer. The scene holds one; it lives for the whole
// run. Until the save data has loaded (and with it the volumes), effects are refused.
//
// The playlist timer and the fades are tweens on real time tagged "DontKill", so game-speed
// boosts do not change the music and clearing the game's tweens leaves them running.
//
// Scene settings: "musicList" (AudioLink objects), "musicSource1", "musicSource2" and
// "effectSoundSource" (objects with an AudioSource), "easeChangeVolume" and "playMusicDelay"
// (seconds), "enviropmentEffectSoundSources" (the parent object of temporary effect sources) and
// "enviropmentEffectGroup" (a mixer group name, default "Environment").
class SoundController final : public Platform::ComponentBase<SoundController> {
public:
    static constexpr const char* TweenId = "DontKill";

    std::vector<Platform::Ref<AudioLink>> musicList;
    Platform::Ref<Platform::AudioSource> musicSource1;
    Platform::Ref<Platform::AudioSource> musicSource2;
    float easeChangeVolume = 1.0f;
    float playMusicDelay = 0.0f;
    Platform::Ref<Platform::AudioSource> effectSoundSource;
    Platform::Ref<Platform::Transform> enviropmentEffectSoundSources;
    std::shared_ptr<Platform::AudioMixerGroup> enviropmentEffectGroup;
    // The engine's mixer, with the exposed "MusicVolume" and "SoundVolume".
    Platform::AudioMixer* audioMixer = nullptr;

    static inline bool IsInitialized = false;
    static inline Platform::Ref<SoundController> InstObj;

    template <typename V>
    void Fields(V& v) {
        v("musicList", musicList);
        v("musicSource1", musicSource1);
        v("musicSource2", musicSource2);
        v("easeChangeVolume", easeChangeVolume);
        v("playMusicDelay", playMusicDelay);
        v("effectSoundSource", effectSoundSource);
        v("enviropmentEffectSoundSources", enviropmentEffectSoundSources);
        v("enviropmentEffectGroup", _effectGroupName,
          Platform::Validate([this](const std::string& name) { return CheckGroup(name); }));
    }

    void Awake() override;
    void OnDestroy() override;

    // Volumes from 0 to 1 to the mixer in decibels: below 0.1 mutes (-80 dB); otherwise music
    // spans 60 dB and sounds 50 dB below full (0 dB).
    static void SetVolume(float musicVolume, float soundsVolume);
    static float MusicDecibels(float musicVolume);
    static float SoundDecibels(float soundsVolume);

    // A one-shot effect; on a temporary source ("Sound " + the link's name, gone 0.3 s after its
    // clip) when createSoundSource, else on the shared effect source, cutting off what it played.
    static void PlaySound(const AudioLink* audioLink, bool createSoundSource);
    static void PlaySound(const Platform::Ref<AudioLink>& audioLink, bool createSoundSource) {
        PlaySound(audioLink.Get(), createSoundSource);
    }

    int32_t NumSound() const { return _numSound; }
    Platform::AudioSource* CurrentSoundSource() const { return _currentSoundSource.Get(); }

private:
    // Empty when the engine's mixer has the group, else what is wrong.
    std::string CheckGroup(const std::string& name) const;
    Platform::Routine LoadCorr();
    void StartMusic();
    void PlayAudioList();
    void PlayMusic(const AudioLink* audioLink);
    void StopMusic(Platform::AudioSource* playingSoundSource);
    void PlayEffect(const AudioLink& audioLink, bool createSoundSource);
    void FadeVolume(Platform::AudioSource& source, float to);

    std::string _effectGroupName = "Environment";
    Platform::Ref<Platform::AudioSource> _currentSoundSource;
    int32_t _numSound = 0;
    std::shared_ptr<Morlun::GameData::Loader::SettingData> _settingData;
};

}  // namespace Game::Audio
