/*
 * Builds the game's sounds into clip libraries and measures their samples: length, peak, loudness
 * and repeatability. Effects and music share ExpectPlayable for the basic limits, and each adds a
 * loudness check over time with Rms, on the opening of an effect and on successive seconds of a
 * track. The last test fills its library through the startup recipes instead of RegisterAll.
 */
#include "game/audio/GameSounds.hpp"

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioClipLibrary.hpp"
#include "platform/audio/MusicComposer.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace Game::Audio {
namespace {

using Platform::AudioClip;
using Platform::AudioClipLibrary;
using Platform::MusicComposer;
using Platform::MusicStyle;

// Root mean square, a measure of average loudness: 0.6 and -0.8 give the root of (0.36 + 0.64) /
// 2, about 0.71. An empty list gives 0 instead of dividing by zero.
float Rms(const std::vector<float>& samples) {
    double sum = 0.0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

void ExpectPlayable(const AudioClip& clip) {
    float peak = 0.0f;
    bool finite = true;
    for (float s : clip.Samples()) {
        // Tracked apart from the peak because std::max keeps the old peak when the new sample is
        // NaN, which would hide it.
        finite = finite && std::isfinite(s);
        peak = std::max(peak, std::fabs(s));
    }
    EXPECT_TRUE(finite) << clip.Name();
    EXPECT_LE(peak, 1.0f) << clip.Name();
    EXPECT_GT(peak, 0.5f) << clip.Name();
    // A single loud click can pass the peak check; this one needs sound over the whole clip.
    EXPECT_GT(Rms(clip.Samples()), 0.02f) << clip.Name();
}

TEST(GameSounds, EffectsAreShortAudibleAndInRange) {
    AudioClipLibrary library;
    GameSounds::RegisterAll(library);
    for (const std::string& name : GameSounds::EffectNames()) {
        auto clip = library.Get(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->Name(), name);
        EXPECT_GT(clip->Length(), 0.1f) << name;
        EXPECT_LT(clip->Length(), 2.0f) << name;
        ExpectPlayable(*clip);
        // The sound must start at once (within a tenth of a second): a tap heard late feels broken.
        const auto& samples = clip->Samples();
        std::vector<float> opening(samples.begin(), samples.begin() + static_cast<long>(clip->Frequency() / 10));
        EXPECT_GT(Rms(opening), 0.02f) << name;
    }
}

TEST(GameSounds, MusicTracksLastTwentyToFortySeconds) {
    AudioClipLibrary library;
    GameSounds::RegisterAll(library);
    auto names = GameSounds::MusicNames();
    ASSERT_GE(names.size(), 2u);
    for (const std::string& name : names) {
        auto clip = library.Get(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GE(clip->Length(), 20.0f) << name;
        EXPECT_LE(clip->Length(), 40.0f) << name;
        ExpectPlayable(*clip);
        // Music plays throughout: no stretch of a whole second is silent before the fade at the end.
        std::size_t second = static_cast<std::size_t>(clip->Frequency());
        const auto& samples = clip->Samples();
        // The last window starts more than three seconds before the end, which leaves the fade
        // unmeasured. A track of exactly 20 seconds is checked up to second 17.
        for (std::size_t start = 0; start + 3 * second < samples.size(); start += second) {
            std::vector<float> window(samples.begin() + static_cast<long>(start),
                                      samples.begin() + static_cast<long>(start + second));
            EXPECT_GT(Rms(window), 0.01f) << name << " at " << start / second << " s";
        }
    }
}

TEST(GameSounds, SameRecipeGivesTheSameSamples) {
    // Builds the sound twice and compares exactly, without tolerance, so any variation between
    // builds fails.
    EXPECT_EQ(GameSounds::Splash()->Samples(), GameSounds::Splash()->Samples());
}

TEST(GameSounds, EveryEngineSoundStartsWithTheGameSoundsOnceInstalled) {
    GameSounds::Install();
    // The second call checks that installing again does no harm to the names found below.
    GameSounds::Install();
    AudioClipLibrary library;
    library.RegisterStartupRecipes();
    for (const std::string& name : GameSounds::EffectNames()) EXPECT_TRUE(library.Has(name)) << name;
    for (const std::string& name : GameSounds::MusicNames()) EXPECT_TRUE(library.Has(name)) << name;
}

}  // namespace
}  // namespace Game::Audio
