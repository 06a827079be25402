#pragma once

#include "platform/audio/MusicComposer.hpp"

#include <memory>
#include <string>
#include <vector>

namespace Platform {
class AudioClip;
class AudioClipLibrary;
}  // namespace Platform

namespace Game::Audio {

// The game's sounds, synthesised rather than shipped: the effects and the music tracks, each under
// a fixed name that scene data uses ("WoodChop", "MusicMorning"). Every recipe has its own noise
// seed, so a clip is the same sample for sample on every run. New sounds of the game join here.
class GameSounds {
public:
    static constexpr int SampleRate = 22050;

    // Makes every engine's sound start with the recipes below (they are made on first use). Called
    // once at start-up, before the first scene is read; a second call adds nothing.
    static void Install();
    // Registers every sound below with `library`.
    static void RegisterAll(Platform::AudioClipLibrary& library);
    static std::vector<std::string> EffectNames();
    static std::vector<std::string> MusicNames();
    // The music tracks, in playing order.
    static std::vector<Platform::MusicStyle> Playlist();

    static std::shared_ptr<Platform::AudioClip> WoodChop();
    static std::shared_ptr<Platform::AudioClip> RockHit();
    static std::shared_ptr<Platform::AudioClip> HammerStroke();
    static std::shared_ptr<Platform::AudioClip> Splash();
    static std::shared_ptr<Platform::AudioClip> BerryPick();
    static std::shared_ptr<Platform::AudioClip> Whoosh();
    static std::shared_ptr<Platform::AudioClip> BuildCompleteChime();
    static std::shared_ptr<Platform::AudioClip> ActivationChime();
    static std::shared_ptr<Platform::AudioClip> LevelFanfare();
};

}  // namespace Game::Audio
