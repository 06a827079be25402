#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Platform {

class AudioClip;
class AudioClipLibrary;

// The game's sounds, synthesised rather than shipped: the effects and the music tracks, each under
// a fixed name that scene data uses. Every recipe has its own noise seed, so a clip is the same
// sample for sample on every run.
class SoundRecipes {
public:
    static constexpr int SampleRate = 22050;

    // Registers every sound below with `library`, to be made on first use, then the sets added
    // with AddRecipeSet.
    static void RegisterAll(AudioClipLibrary& library);
    // Sounds made by the game itself join every library made after this call (the game adds
    // its sets once at start-up, before any engine has sound). Adding a set twice keeps one.
    static void AddRecipeSet(void (*registerSet)(AudioClipLibrary&));
    static std::vector<std::string> EffectNames();
    static std::vector<std::string> MusicNames();

    static std::shared_ptr<AudioClip> WoodChop();
    static std::shared_ptr<AudioClip> RockHit();
    static std::shared_ptr<AudioClip> HammerStroke();
    static std::shared_ptr<AudioClip> Splash();
    static std::shared_ptr<AudioClip> BerryPick();
    static std::shared_ptr<AudioClip> Whoosh();
    static std::shared_ptr<AudioClip> BuildCompleteChime();
    static std::shared_ptr<AudioClip> ActivationChime();
};

}  // namespace Platform
