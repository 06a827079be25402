/*
 * Renders the registered effects and music tracks and checks length, level and repeatability, then
 * tests the synth, library and clip conversion beneath them. The recipe tests fill a fresh
 * library, walk the published name lists and fetch clips by name, so a listed name without a
 * registered recipe fails. ExpectPlayable holds the level checks shared by effects and music, and
 * Rms measures average loudness for whole clips and for slices of them.
 */
#include "platform/audio/SoundRecipes.hpp"

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioClipLibrary.hpp"
#include "platform/audio/AudioSynth.hpp"
#include "platform/audio/MusicComposer.hpp"
#include "tests/support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace Platform {
namespace {

float Rms(const std::vector<float>& samples) {
    double sum = 0.0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

// Peak and average are both needed: a single loud click in a silent clip passes the peak check but
// not the Rms one. The clip's name is attached to each failure because callers run this in a loop.
void ExpectPlayable(const AudioClip& clip) {
    float peak = 0.0f;
    bool finite = true;
    for (float s : clip.Samples()) {
        // NaN needs its own flag, since std::max(peak, NaN) keeps the old peak and the range
        // checks would not notice it.
        finite = finite && std::isfinite(s);
        peak = std::max(peak, std::fabs(s));
    }
    EXPECT_TRUE(finite) << clip.Name();
    EXPECT_LE(peak, 1.0f) << clip.Name();
    EXPECT_GT(peak, 0.5f) << clip.Name();
    EXPECT_GT(Rms(clip.Samples()), 0.02f) << clip.Name();
}

TEST(SoundRecipes, EffectsAreShortAudibleAndInRange) {
    AudioClipLibrary library;
    SoundRecipes::RegisterAll(library);
    for (const std::string& name : SoundRecipes::EffectNames()) {
        auto clip = library.Get(name);
        // ASSERT stops the test here because the clip is dereferenced from the next line on.
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->Name(), name);
        EXPECT_GT(clip->Length(), 0.1f) << name;
        EXPECT_LT(clip->Length(), 2.0f) << name;
        ExpectPlayable(*clip);
        // The sound must start at once (within a tenth of a second): a tap heard late feels broken.
        const auto& samples = clip->Samples();
        // Takes the first Frequency() / 10 samples, for example 800 at 8000 Hz. The clip must be
        // at least that long for the end iterator to be valid.
        std::vector<float> opening(samples.begin(), samples.begin() + static_cast<long>(clip->Frequency() / 10));
        EXPECT_GT(Rms(opening), 0.02f) << name;
    }
}

TEST(SoundRecipes, MusicTracksLastTwentyToFortySeconds) {
    AudioClipLibrary library;
    SoundRecipes::RegisterAll(library);
    auto names = SoundRecipes::MusicNames();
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
        // Steps through whole seconds and leaves the ending out. For a clip of exactly 20 s the
        // last start is 16 s, because 17 + 3 is not below 20, so the final three seconds go
        // unchecked.
        for (std::size_t start = 0; start + 3 * second < samples.size(); start += second) {
            std::vector<float> window(samples.begin() + static_cast<long>(start),
                                      samples.begin() + static_cast<long>(start + second));
            EXPECT_GT(Rms(window), 0.01f) << name << " at " << start / second << " s";
        }
    }
}

TEST(SoundRecipes, SameRecipeGivesTheSameSamples) {
    EXPECT_EQ(SoundRecipes::Splash()->Samples(), SoundRecipes::Splash()->Samples());
    MusicStyle style = MusicComposer::Playlist().front();
    // Style is a copy of the playlist entry, so shortening it to two bars keeps the test quick
    // without touching the playlist.
    style.bars = 2;
    EXPECT_EQ(MusicComposer::Compose(style, 8000)->Samples(), MusicComposer::Compose(style, 8000)->Samples());
    // A different seed writes a different tune.
    MusicStyle other = style;
    // The seed is the only field changed, so it alone must account for the different samples.
    other.seed += 1;
    EXPECT_NE(MusicComposer::Compose(style, 8000)->Samples(), MusicComposer::Compose(other, 8000)->Samples());
}

TEST(AudioSynth, NoiseBurstIsSeededAndFilteringShapesIt) {
    // Each call builds its own synth, so no generator state carries over between renders and equal
    // seeds can be compared.
    auto render = [](uint64_t seed, FilterKind kind) {
        AudioSynth synth(8000, 0.5f, seed);
        synth.AddNoise({0.0f, 0.5f, 0.5f, Envelope{0.0f, 0.5f, 0.0f, 0.0f}, kind, 200.0f, 0.0f, 0.7f});
        return synth.Buffer();
    };
    EXPECT_EQ(render(3, FilterKind::LowPass), render(3, FilterKind::LowPass));
    EXPECT_NE(render(3, FilterKind::LowPass), render(4, FilterKind::LowPass));
    // A 200 Hz low-pass keeps far less of white noise than a 200 Hz high-pass does.
    EXPECT_LT(Rms(render(3, FilterKind::LowPass)) * 2.0f, Rms(render(3, FilterKind::HighPass)));
}

TEST(AudioClipLibrary, UnknownAndDuplicateNamesAreReported) {
    // Capture has to begin before the library calls, since the messages are checked by exact count
    // and text.
    Testing::LogCapture log;
    AudioClipLibrary library;
    int made = 0;
    library.Register("Beep", [&made] {
        ++made;
        return AudioClip::FromFloat("Beep", {0.1f, 0.2f}, 8000);
    });
    // Still 0 after Register: clips are made on first request, which keeps registering many
    // recipes cheap.
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(library.Get("Beep"));
    EXPECT_TRUE(library.Find("Beep"));
    EXPECT_EQ(made, 1);

    EXPECT_FALSE(library.Get("Boop"));
    // A name held by an already made clip is refused. The empty sample list adds no error of its
    // own, as the count of two below shows.
    EXPECT_FALSE(library.Add(AudioClip::FromFloat("Beep", {}, 8000)));
    // A rate of 0 yields a null clip and one logged error.
    EXPECT_FALSE(AudioClip::FromFloat("Broken", {0.0f}, 0));
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_EQ(log.Warnings()[0], "No audio clip named \"Boop\"");
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(log.Errors()[0], "Audio clip library already has a clip named \"Beep\"");
    EXPECT_EQ(log.Errors()[1], "Audio clip \"Broken\": sample rate must be positive, got 0");
}

TEST(AudioClip, SixteenBitSamplesRoundTrip) {
    auto clip = AudioClip::FromInt16("Pcm", {0, 16384, -32768, 32767}, 8000);
    ASSERT_TRUE(clip);
    // Full scale is 32768 on the way in, so 16384 reads as one half.
    EXPECT_FLOAT_EQ(clip->Samples()[1], 0.5f);
    EXPECT_FLOAT_EQ(clip->Samples()[2], -1.0f);
    EXPECT_FLOAT_EQ(clip->Length(), 4.0f / 8000.0f);
    auto loud = AudioClip::FromFloat("Loud", {2.0f, -2.0f, std::nanf("")}, 8000);
    // On the way out 2.0 and -2.0 are limited to plus and minus 32767, and NaN turns into silence.
    EXPECT_EQ(loud->ToInt16(), (std::vector<int16_t>{32767, -32767, 0}));
}

}  // namespace
}  // namespace Platform
