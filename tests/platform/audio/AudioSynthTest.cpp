/*
 * Checks seeded music, filtered noise, the clip library and sample conversion at 8000 Hz, building
 * its input inside each test so no audio device or asset is involved. Repeatability is proved by
 * rendering twice and comparing whole sample vectors. Loudness is compared through Rms, and
 * failures in the library and clip factories are read back from a captured log.
 */
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioClipLibrary.hpp"
#include "platform/audio/AudioSynth.hpp"
#include "platform/audio/MusicComposer.hpp"
#include "tests/platform/audio/CapturedLog.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace Platform {
namespace {

// Squares are summed in double so that long clips lose little precision. An empty vector gives 0
// instead of dividing by zero.
float Rms(const std::vector<float>& samples) {
    double sum = 0.0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

TEST(MusicComposer, AStyleGivesTheSameSamplesAndAnotherSeedAnotherTune) {
    MusicStyle style{"Test", 110.0f, 2, 72, {0, 4}, "A", Waveform::Sine, true, false, 7};
    EXPECT_EQ(MusicComposer::Compose(style, 8000)->Samples(), MusicComposer::Compose(style, 8000)->Samples());
    MusicStyle other = style;
    other.seed += 1;
    EXPECT_NE(MusicComposer::Compose(style, 8000)->Samples(), MusicComposer::Compose(other, 8000)->Samples());
}

TEST(AudioSynth, NoiseBurstIsSeededAndFilteringShapesIt) {
    auto render = [](uint64_t seed, FilterKind kind) {
        AudioSynth synth(8000, 0.5f, seed);
        // Seed and filter kind are the only inputs that vary, so a difference between two renders
        // comes from one of them.
        synth.AddNoise({0.0f, 0.5f, 0.5f, Envelope{0.0f, 0.5f, 0.0f, 0.0f}, kind, 200.0f, 0.0f, 0.7f});
        return synth.Buffer();
    };
    EXPECT_EQ(render(3, FilterKind::LowPass), render(3, FilterKind::LowPass));
    EXPECT_NE(render(3, FilterKind::LowPass), render(4, FilterKind::LowPass));
    // A 200 Hz low-pass keeps far less of white noise than a 200 Hz high-pass does.
    EXPECT_LT(Rms(render(3, FilterKind::LowPass)) * 2.0f, Rms(render(3, FilterKind::HighPass)));
}

TEST(AudioClipLibrary, UnknownAndDuplicateNamesAreReported) {
    Testing::CapturedLog log;
    AudioClipLibrary library;
    int made = 0;
    // Registering stores the factory without running it. The counter shows that the first Get
    // makes the clip and the following Find reuses it.
    library.Register("Beep", [&made] {
        ++made;
        return AudioClip::FromFloat("Beep", {0.1f, 0.2f}, 8000);
    });
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(library.Get("Beep"));
    EXPECT_TRUE(library.Find("Beep"));
    EXPECT_EQ(made, 1);

    EXPECT_FALSE(library.Get("Boop"));
    EXPECT_FALSE(library.Add(AudioClip::FromFloat("Beep", {}, 8000)));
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
    // 16384 / 32768 is 0.5, and -32768 maps to exactly -1.
    EXPECT_FLOAT_EQ(clip->Samples()[1], 0.5f);
    EXPECT_FLOAT_EQ(clip->Samples()[2], -1.0f);
    EXPECT_FLOAT_EQ(clip->Length(), 4.0f / 8000.0f);
    auto loud = AudioClip::FromFloat("Loud", {2.0f, -2.0f, std::nanf("")}, 8000);
    // Out-of-range samples are clamped and NaN becomes 0. The lower limit is -32767, not -32768,
    // so this direction scales by 32767.
    EXPECT_EQ(loud->ToInt16(), (std::vector<int16_t>{32767, -32767, 0}));
}

}  // namespace
}  // namespace Platform
