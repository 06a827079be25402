/*
 * Checks the sound code by its samples: composed music, seeded noise, the clip library and 16-bit
 * conversion. The clips that are meant to succeed are made at 8000 samples a second from fixed
 * inputs, so two results can be compared value for value with no stored audio. Counters raised
 * inside the factories show when a clip is really rendered, and refusals are read back from the
 * log lines that LogCapture gathers.
 */
#include "platform/audio/AudioSynth.hpp"

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioClipLibrary.hpp"
#include "platform/audio/MusicComposer.hpp"
#include "tests/support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace Platform {
namespace {

// Root mean square, used as a measure of loudness. The squares are summed in double so that
// thousands of small terms keep their precision, and an empty vector gives 0 instead of dividing
// by zero.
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

// A composed track knows its length at once and renders its samples only when they are first
// read, exactly as rendering them at once gives.
TEST(MusicComposer, ATrackRendersWhenItsSamplesAreFirstRead) {
    MusicStyle style;
    style.bars = 4;
    const std::vector<float> rendered = MusicComposer::Render(style, 8000);
    std::shared_ptr<AudioClip> clip = MusicComposer::Compose(style, 8000);
    ASSERT_TRUE(clip);
    // Count and length are asked for before Samples(), so they have to be right without the
    // samples having been read.
    EXPECT_EQ(clip->SampleCount(), rendered.size());
    EXPECT_FLOAT_EQ(clip->Length(), MusicComposer::Seconds(style));
    EXPECT_EQ(clip->Samples(), rendered);
    EXPECT_EQ(clip->ToInt16(), AudioClip::FromFloat("eager", rendered, 8000)->ToInt16());
    EXPECT_FALSE(MusicComposer::Compose(style, 0)) << "a bad sample rate is refused";

    int made = 0;
    // The factory returns two samples where four are promised, so the check on Samples() sees the
    // gap filled with zeros.
    auto deferred = AudioClip::Deferred("short", 4, 8000, [&made] {
        ++made;
        return std::vector<float>{0.5f, -0.5f};
    });
    EXPECT_DOUBLE_EQ(deferred->LengthSeconds(), 4.0 / 8000);
    EXPECT_EQ(made, 0) << "nothing rendered for the length";
    EXPECT_EQ(deferred->Samples(), (std::vector<float>{0.5f, -0.5f, 0.0f, 0.0f})) << "made to the promised count";
    deferred->Samples();
    EXPECT_EQ(made, 1);
}

TEST(AudioSynth, NoiseBurstIsSeededAndFilteringShapesIt) {
    // Each call builds a new synth, so equal output comes from the seed and not from generator
    // state left by an earlier call.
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
    Testing::LogCapture log;
    AudioClipLibrary library;
    int made = 0;
    library.Register("Beep", [&made] {
        ++made;
        return AudioClip::FromFloat("Beep", {0.1f, 0.2f}, 8000);
    });
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(library.Get("Beep"));
    EXPECT_TRUE(library.Find("Beep"));
    EXPECT_EQ(made, 1);

    EXPECT_FALSE(library.Get("Boop"));
    // The rate is valid here, so it is the taken name that gets this clip refused; the next line
    // is refused for its rate before any library is involved.
    EXPECT_FALSE(library.Add(AudioClip::FromFloat("Beep", {}, 8000)));
    EXPECT_FALSE(AudioClip::FromFloat("Broken", {0.0f}, 0));
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_EQ(log.Warnings()[0], "No audio clip named \"Boop\"");
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(log.Errors()[0], "Audio clip library already has a clip named \"Beep\"");
    EXPECT_EQ(log.Errors()[1], "Audio clip \"Broken\": sample rate must be positive, got 0");
}

TEST(AudioClip, SixteenBitSamplesRoundTrip) {
    // Reading divides by 32768: 16384 gives 0.5 and -32768 gives exactly -1.
    auto clip = AudioClip::FromInt16("Pcm", {0, 16384, -32768, 32767}, 8000);
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->Samples()[1], 0.5f);
    EXPECT_FLOAT_EQ(clip->Samples()[2], -1.0f);
    EXPECT_FLOAT_EQ(clip->Length(), 4.0f / 8000.0f);
    // Values outside -1 to 1 are clamped before scaling by 32767, so -2 ends at -32767 and not at
    // -32768. NaN becomes silence.
    auto loud = AudioClip::FromFloat("Loud", {2.0f, -2.0f, std::nanf("")}, 8000);
    EXPECT_EQ(loud->ToInt16(), (std::vector<int16_t>{32767, -32767, 0}));
}

}  // namespace
}  // namespace Platform
