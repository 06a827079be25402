/*
 * Tests how voices keep time and how an audio backend is chosen. A voice takes a clip and
 * settings, and then AudioSystem::Update moves its position by the real time passed times the
 * pitch until the clip ends or wraps. Most tests use the null backend, so the results do not
 * depend on hardware. The backend tests pass in their own opener to force a missing device, or to
 * show that none is asked for, and then check that time runs the same on the fallback.
 */
#include "platform/audio/AudioBackend.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/AudioVoice.hpp"
#include "platform/audio/NullAudioBackend.hpp"
#include "platform/audio/OpenAlAudioBackend.hpp"
#include "tests/support/LogCapture.hpp"

#include <gtest/gtest.h>

namespace Platform {
namespace {

constexpr float Frame = 1.0f / 30.0f;

// At 1000 samples a second the length is easy to read: 0.5 s is 500 samples, and 0 s gives a clip
// with no samples at all.
std::shared_ptr<const AudioClip> SilentClip(float seconds) {
    return AudioClip::FromFloat("Test", std::vector<float>(static_cast<std::size_t>(seconds * 1000.0f), 0.0f), 1000);
}

// Frames of the loop until the voice stops, or -1 if it is still playing after `limit`.
int FramesUntilStopped(AudioSystem& system, AudioVoice& voice, int limit = 1000) {
    for (int frame = 1; frame <= limit; ++frame) {
        // The update comes before the check, so a voice that ends in the first frame gives 1. The
        // -1 for a voice that never stops is below every expected minimum and fails the test.
        system.Update(Frame);
        if (!voice.IsPlaying()) return frame;
    }
    return -1;
}

TEST(AudioPlayback, ClipStopsAtItsLengthScaledByPitchAndNotBefore) {
    struct Case {
        float pitch;
        float volume;
        int frames;  // a 1 s clip at 30 frames per second
    };
    // Pitch 2 halves the 30 frames and pitch 0.5 doubles them. The cases with volume 0 and 0.3
    // show that loudness, even silence, has no effect on how long a clip lasts.
    const Case cases[] = {{1.0f, 1.0f, 30}, {2.0f, 1.0f, 15}, {0.5f, 1.0f, 60}, {1.0f, 0.0f, 30}, {1.0f, 0.3f, 30}};
    for (const Case& c : cases) {
        AudioSystem system(std::make_shared<NullAudioBackend>());
        auto voice = system.CreateVoice();
        voice->SetClip(SilentClip(1.0f));
        voice->SetPitch(c.pitch);
        voice->SetVolume(c.volume);
        ASSERT_TRUE(voice->Play());
        // Frame sums drift by an ulp or two, so allow the last frame either side of the length.
        int frames = FramesUntilStopped(system, *voice);
        EXPECT_GE(frames, c.frames) << "pitch " << c.pitch << " volume " << c.volume;
        EXPECT_LE(frames, c.frames + 1) << "pitch " << c.pitch << " volume " << c.volume;
        // A voice that has run out is rewound, so its time reads 0 and not the clip's length.
        EXPECT_EQ(voice->Time(), 0.0f);
    }
}

TEST(AudioPlayback, TimeFollowsRealDeltaTimesPitch) {
    AudioSystem system(std::make_shared<NullAudioBackend>());
    auto voice = system.CreateVoice();
    voice->SetClip(SilentClip(10.0f));
    voice->SetPitch(2.0f);
    voice->Play();
    EXPECT_FLOAT_EQ(voice->Time(), 0.0f);
    system.Update(0.25f);
    system.Update(0.5f);
    // 0.75 s of updates at pitch 2 is 1.5 s of clip. SetTime counts in clip seconds too: from 9,
    // another 0.25 s of real time leads to 9.5.
    EXPECT_NEAR(voice->Time(), 1.5f, 1e-5f);
    voice->SetTime(9.0f);
    system.Update(0.25f);
    EXPECT_NEAR(voice->Time(), 9.5f, 1e-5f);
    voice->Stop();
    EXPECT_FALSE(voice->IsPlaying());
    EXPECT_EQ(voice->Time(), 0.0f);
}

TEST(AudioPlayback, LoopingKeepsPlayingAndWrapsItsTime) {
    AudioSystem system(std::make_shared<NullAudioBackend>());
    auto voice = system.CreateVoice();
    voice->SetClip(SilentClip(1.0f));
    voice->SetLoop(true);
    voice->Play();
    // Together the updates make 2.6 s, so the one-second clip is in its third pass at 0.6.
    for (int i = 0; i < 10; ++i) system.Update(0.25f);
    system.Update(0.1f);
    EXPECT_TRUE(voice->IsPlaying());
    EXPECT_NEAR(voice->Time(), 0.6f, 1e-4f);
    // Turning looping off lets the current pass run out.
    voice->SetLoop(false);
    // 0.4 s of the pass is left, which is 12 frames at 30 per second; the extra one allows for
    // rounding.
    int frames = FramesUntilStopped(system, *voice);
    EXPECT_GE(frames, 12);
    EXPECT_LE(frames, 13);
}

TEST(AudioPlayback, NothingToPlayPlaysNothing) {
    AudioSystem system(std::make_shared<NullAudioBackend>());
    auto voice = system.CreateVoice();
    EXPECT_FALSE(voice->Play());
    // An empty clip set to loop is the awkward case: it has no length to wrap around, so the voice
    // must not count as playing, either right after Play or after an update.
    voice->SetClip(SilentClip(0.0f));
    voice->SetLoop(true);
    voice->Play();
    EXPECT_FALSE(voice->IsPlaying());
    system.Update(Frame);
    EXPECT_FALSE(voice->IsPlaying());
}

TEST(AudioPlayback, NewClipStopsTheOldOne) {
    AudioSystem system(std::make_shared<NullAudioBackend>());
    auto voice = system.CreateVoice();
    auto first = SilentClip(1.0f);
    voice->SetClip(first);
    voice->Play();
    // Setting the clip that is already playing changes nothing; only a different clip stops the
    // voice.
    voice->SetClip(first);
    EXPECT_TRUE(voice->IsPlaying());
    voice->SetClip(SilentClip(2.0f));
    EXPECT_FALSE(voice->IsPlaying());
}

TEST(AudioPlayback, OneShotsAreKeptUntilTheyEndThenReleased) {
    AudioSystem system(std::make_shared<NullAudioBackend>());
    // The test holds only a weak pointer, so the system alone keeps the voice alive. At 0.4 s the
    // half-second clip is still running. At 0.6 s it has ended, and both the system and the
    // backend must have let go of it.
    std::weak_ptr<AudioVoice> shot = system.PlayOneShot(SilentClip(0.5f), 0.8f);
    EXPECT_EQ(system.VoiceCount(), 1u);
    system.Update(0.4f);
    EXPECT_FALSE(shot.expired());
    system.Update(0.2f);
    EXPECT_TRUE(shot.expired());
    EXPECT_EQ(system.VoiceCount(), 0u);
    EXPECT_EQ(system.Backend().VoiceCount(), 0u);
}

TEST(AudioBackendChoice, MissingDeviceFallsBackToSilenceWithOneWarning) {
    Testing::LogCapture log;
    // This opener stands for a machine without sound: it returns no backend and fills in the
    // reason, which is quoted in the warning.
    auto backend = AudioBackend::Create(AudioOutput::Device, [](std::string& reason) -> std::shared_ptr<AudioBackend> {
        reason = "no sound card or sound server found";
        return nullptr;
    });
    ASSERT_TRUE(backend);
    EXPECT_FALSE(backend->IsAudible());
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_EQ(log.Warnings()[0],
              "No sound device (no sound card or sound server found); sound is off, playback times still advance");

    // The fallback keeps time exactly like a device would.
    AudioSystem system(backend);
    auto voice = system.CreateVoice();
    voice->SetClip(SilentClip(1.0f));
    voice->Play();
    int frames = FramesUntilStopped(system, *voice);
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 31);
    // Playing on the fallback adds no further warnings; the one from choosing it is enough.
    EXPECT_EQ(log.Warnings().size(), 1u);
}

TEST(AudioBackendChoice, SilentRunsNeverTouchADevice) {
    Testing::LogCapture log;
    bool opened = false;
    // The opener only records that it was called. A silent run must not call it, and since silence
    // was requested there is nothing to warn about.
    auto backend = AudioBackend::Create(AudioOutput::Silent, [&opened](std::string&) -> std::shared_ptr<AudioBackend> {
        opened = true;
        return nullptr;
    });
    EXPECT_FALSE(opened);
    EXPECT_FALSE(backend->IsAudible());
    EXPECT_TRUE(log.Warnings().empty());
}

// Runs on whatever this machine has: a real device plays with no warning, no device gives the
// fallback's one line. Either way playback time is the same.
TEST(AudioBackendChoice, ThisMachinesDeviceOrItsFallbackKeepsTime) {
    Testing::LogCapture log;
    auto backend = AudioBackend::Create(AudioOutput::Device);
    EXPECT_EQ(log.Warnings().size(), backend->IsAudible() ? 0u : 1u);
    AudioSystem system(backend);
    auto voice = system.CreateVoice();
    // 2205 samples at 22050 a second last 0.1 s, or 3 frames. They are all zero, so a real device
    // makes no noise during the test.
    voice->SetClip(AudioClip::FromFloat("Quiet", std::vector<float>(2205, 0.0f), 22050));
    voice->Play();
    int frames = FramesUntilStopped(system, *voice);
    EXPECT_GE(frames, 3);
    EXPECT_LE(frames, 4);
}

}  // namespace
}  // namespace Platform
