/*
 * Tests the volume side of audio: decibels become gains, named parameters set group volumes, and a
 * group's effective gain includes that of the groups above it. The first tests use a mixer alone,
 * and the last runs a whole audio system on the null backend to see the product arrive at a voice.
 * Standard groups have to be added before any group or parameter can be found by name.
 */
#include "platform/audio/AudioMixer.hpp"

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/AudioVoice.hpp"
#include "platform/audio/NullAudioBackend.hpp"
#include "tests/support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace Platform {
namespace {

TEST(AudioMixer, DecibelsMapToGain) {
    struct Case {
        float decibels;
        float gain;
    };
    // The gain is 10 to the power of dB / 20, so -20 gives 0.1 and 6.0206 gives 2. At -80 the
    // formula would still give 0.0001, but from there down the result is cut to exactly 0.
    const Case cases[] = {
        {0.0f, 1.0f},         {-6.0206f, 0.5f}, {-20.0f, 0.1f},  {-30.0f, 0.0316228f}, {-60.0f, 0.001f},
        {-79.9f, 1.0116e-4f}, {-80.0f, 0.0f},   {-120.0f, 0.0f}, {6.0206f, 2.0f},
    };
    for (const Case& c : cases) {
        // The tolerance grows with the expected gain. The small constant keeps it above zero for
        // the silent cases, where the relative part vanishes.
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.decibels), c.gain, c.gain * 1e-4f + 1e-9f) << c.decibels << " dB";
    }
    EXPECT_FLOAT_EQ(AudioMixer::GainToDecibels(0.1f), -20.0f);
    EXPECT_FLOAT_EQ(AudioMixer::GainToDecibels(0.0f), AudioMixer::SilenceDecibels);
}

TEST(AudioMixer, ParametersDriveTheirGroupAndEverythingBelowIt) {
    AudioMixer mixer;
    mixer.AddStandardGroups();
    auto environment = mixer.FindGroup("Environment");
    ASSERT_TRUE(environment);

    EXPECT_TRUE(mixer.SetFloat("SoundVolume", -20.0f));
    EXPECT_TRUE(mixer.SetFloat("MasterVolume", -6.0206f));
    // Gains multiply down the tree: 0.1 from the sound volume times 0.5 from the master makes
    // 0.05. Music has no change of its own and so follows the master alone.
    EXPECT_NEAR(environment->EffectiveGain(), 0.05f, 1e-5f);
    EXPECT_FLOAT_EQ(mixer.FindGroup("Music")->EffectiveGain(), mixer.Master()->Gain());

    float value = 0.0f;
    EXPECT_TRUE(mixer.GetFloat("SoundVolume", value));
    EXPECT_FLOAT_EQ(value, -20.0f);
    // Below the silence floor reads back as the floor: -80 dB is off, whatever was asked.
    mixer.SetFloat("MusicVolume", -200.0f);
    mixer.GetFloat("MusicVolume", value);
    EXPECT_FLOAT_EQ(value, -80.0f);
    EXPECT_EQ(mixer.FindGroup("Music")->EffectiveGain(), 0.0f);
}

TEST(AudioMixer, BadParameterRequestsAreRefusedAndNamed) {
    Testing::LogCapture log;
    AudioMixer mixer;
    mixer.AddStandardGroups();
    mixer.SetFloat("MusicVolume", -30.0f);

    EXPECT_FALSE(mixer.SetFloat("MusicVolum", -10.0f));
    // NaN is refused before it is stored; the read below still finds -30.
    EXPECT_FALSE(mixer.SetFloat("MusicVolume", std::nanf("")));
    float value = 1.0f;
    // Asking for an unknown parameter returns false and leaves the output untouched. It logs
    // nothing, since the warnings below come from the two SetFloat calls.
    EXPECT_FALSE(mixer.GetFloat("Nothing", value));
    EXPECT_FLOAT_EQ(value, 1.0f);
    mixer.GetFloat("MusicVolume", value);
    EXPECT_FLOAT_EQ(value, -30.0f);

    ASSERT_EQ(log.Warnings().size(), 2u);
    EXPECT_EQ(log.Warnings()[0], "Audio mixer has no exposed parameter \"MusicVolum\"");
    EXPECT_NE(log.Warnings()[1].find("\"MusicVolume\" was given NaN"), std::string::npos);

    // Errors, unlike warnings, are kept for faults in building the mixer: a group name used twice,
    // a parameter name already exposed, and a parent that belongs to another mixer.
    EXPECT_FALSE(mixer.AddGroup("Music"));
    EXPECT_FALSE(mixer.ExposeVolume("SoundVolume", mixer.FindGroup("Music")));
    AudioMixer other;
    EXPECT_FALSE(mixer.AddGroup("Stray", other.Master()));
    EXPECT_EQ(log.Errors().size(), 3u);
}

TEST(AudioMixer, MixerChangesReachPlayingVoicesOnTheNextUpdate) {
    AudioSystem system(std::make_shared<NullAudioBackend>());
    system.Mixer().AddStandardGroups();
    auto clip = AudioClip::FromFloat("Hum", std::vector<float>(22050, 0.5f), 22050);
    auto voice = system.CreateVoice();
    voice->SetClip(clip);
    voice->SetVolume(0.5f);
    voice->SetOutput(system.Mixer().FindGroup("Environment"));
    voice->Play();
    EXPECT_FLOAT_EQ(system.Backend().Gain(voice->Id()), 0.5f);

    // A mixer change is picked up by Update, so each SetFloat is followed by one. The voice's own
    // 0.5 times 0.1 gives 0.05. Both updates take only 0.02 s of the one-second clip, so it cannot
    // have ended by itself.
    system.Mixer().SetFloat("SoundVolume", -20.0f);
    system.Update(0.01f);
    EXPECT_NEAR(system.Backend().Gain(voice->Id()), 0.05f, 1e-6f);
    system.Mixer().SetFloat("SoundVolume", -80.0f);
    system.Update(0.01f);
    EXPECT_EQ(system.Backend().Gain(voice->Id()), 0.0f);
    // Silence is a gain, not a stop: the clip goes on and resumes audibly where it has got to.
    EXPECT_TRUE(voice->IsPlaying());
}

}  // namespace
}  // namespace Platform
