/*
 * Tests the AudioSource component in a running world, where it joins a scene object to a voice of
 * the audio service. Clips and mixer groups are looked up by name, from scene text or in code, and
 * each source plays through a voice of its own. Stepping the world moves playback on in real time,
 * and disabling, deactivating or destroying the object ends it. The fixture registers the
 * component type and adds the "Tick" clip first, because scenes and tests refer to both.
 */
#include "platform/audio/AudioSource.hpp"

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioService.hpp"
#include "platform/scene/SceneFile.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

namespace Platform {
namespace {

using Testing::TestWorld;

struct AudioSourceTest : ::testing::Test {
    TestWorld world;
    // Taken from the world's engine, so it has to be declared after the world.
    AudioService& audio = world.GetEngine().Service<AudioService>();

    void SetUp() override {
        Audio::RegisterComponents();
        // Half a second at 30 frames per second: exactly 15 frames.
        audio.Clips().Add(AudioClip::FromFloat("Tick", std::vector<float>(500, 0.0f), 1000));
    }

    // Returns the message of a failed load, or an empty string if the scene loaded, so an
    // unexpected success shows up as a plain mismatch.
    std::string LoadError(const std::string& text) {
        try {
            LoadSceneText(world.GetEngine(), text, "sounds.json");
        } catch (const SceneError& error) {
            return error.what();
        }
        return "";
    }
};

TEST_F(AudioSourceTest, SceneSourcePlaysOnAwakeForItsLengthInRealTime) {
    LoadSceneText(world.GetEngine(), R"({ "objects": [ { "name": "Camp", "components": [
        { "type": "AudioSource", "clip": "Tick", "volume": 0.5, "output": "Environment" } ] } ] })",
                  "sounds.json");
    AudioSource* source = world.GetEngine().Find("Camp")->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->OutputAudioMixerGroup(), audio.Mixer().FindGroup("Environment"));
    // Nothing has called Play: a source loaded with a clip starts by itself unless told otherwise.
    EXPECT_TRUE(source->IsPlaying());

    // A game-speed boost must not shorten sounds.
    world.GetEngine().SetTimeScale(4.0);
    // 14 frames are 0.467 s, just inside the half-second clip, and two more take it past the end.
    // If the sound followed the time scale of 4, it would be over after 0.125 s, about 4 frames.
    world.Step(14);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 14.0f / 30.0f, 1e-4f);
    world.Step(2);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(world.Logs().empty());
}

TEST_F(AudioSourceTest, TemporaryEffectSourceIsReleasedWithItsObject) {
    Engine& engine = world.GetEngine();
    GameObject& parent = engine.CreateObject("Effects");
    GameObject& effect = engine.CreateObject("Sound Tick", &parent.GetTransform());
    // Turns false when the object is destroyed and does not keep it alive, so it can be asked
    // after the object has gone.
    Ref<GameObject> alive(&effect);
    auto clip = audio.Clips().Get("Tick");
    // The removal is scheduled before the source is even added: 0.5 s of clip plus 0.3 s of margin
    // is 0.8 s. The object is therefore still there at 0.75 s and gone at 0.85 s.
    engine.Destroy(effect, clip->Length() + 0.3);
    AudioSource& source = effect.AddComponent<AudioSource>();
    source.SetOutputAudioMixerGroup(audio.Mixer().FindGroup("Environment"));
    source.SetLoop(false);
    source.SetVolume(0.7f);
    source.SetClip(clip);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(audio.System().VoiceCount(), 1u);

    world.RunFor(0.75);
    EXPECT_TRUE(alive);
    world.RunFor(0.1);
    EXPECT_FALSE(alive);
    // The voice counts are read one frame after the object has gone. Both must be 0, or each
    // temporary effect would leave a voice behind.
    world.Step();
    EXPECT_EQ(audio.System().VoiceCount(), 0u);
    EXPECT_EQ(audio.System().Backend().VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, MixerParametersReachSceneSources) {
    GameObject& object = world.GetEngine().CreateObject("Music");
    AudioSource& source = object.AddComponent<AudioSource>();
    source.SetOutputAudioMixerGroup(audio.Mixer().FindGroup("Music"));
    source.SetClip(audio.Clips().Get("Tick"));
    source.SetLoop(true);
    source.Play();
    ASSERT_TRUE(audio.Mixer().SetFloat("MusicVolume", -30.0f));
    world.Step();
    auto& backend = audio.System().Backend();
    // The only voice there is: the music source's.
    EXPECT_NEAR(backend.Gain(1), 0.0316228f, 1e-6f);
    // Two seconds are four passes of the clip, so only looping can keep it playing. Deactivating
    // the object then stops it at once, without a call to Stop.
    world.RunFor(2.0);
    EXPECT_TRUE(source.IsPlaying());
    object.SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, ClonesGetVoicesOfTheirOwn) {
    Engine& engine = world.GetEngine();
    GameObject& tree = engine.CreateTemplate("Tree");
    AudioSource& original = tree.AddComponent<AudioSource>();
    original.SetClip(audio.Clips().Get("Tick"));
    // Clones copy this setting. With it left on, both would start by themselves and the check that
    // only the first one plays would mean nothing.
    original.SetPlayOnAwake(false);
    original.SetVolume(0.25f);
    AudioSource* first = engine.Instantiate(tree).GetComponent<AudioSource>();
    AudioSource* second = engine.Instantiate(tree).GetComponent<AudioSource>();
    first->Play();
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_FALSE(second->IsPlaying());
    // Settings and the clip are carried over from the template, while the playing state is not
    // shared between the clones.
    EXPECT_FLOAT_EQ(second->Volume(), 0.25f);
    EXPECT_EQ(second->Clip(), original.Clip());
}

TEST_F(AudioSourceTest, BadSourcesAreNamed) {
    GameObject& object = world.GetEngine().CreateObject("Hut");
    AudioSource& source = object.AddComponent<AudioSource>();
    // Play without a clip and Play while disabled are both refused, each with a warning of its own
    // that names the object.
    source.Play();
    source.SetClip(audio.Clips().Get("Tick"));
    source.SetEnabled(false);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(world.Lines(LogLevel::Warning),
              (std::vector<std::string>{"Audio source on \"Hut\" has no clip to play",
                                        "Audio source on \"Hut\" cannot play while disabled"}));

    // Left open after the type, so each case adds one faulty value and closes the brackets itself.
    const std::string prefix = R"({ "objects": [ { "name": "Camp", "components": [ { "type": "AudioSource", )";
    EXPECT_EQ(LoadError(prefix + R"("clip": "Tock" } ] } ] })"),
              "sounds.json: objects[0].components[0].clip: no audio clip named \"Tock\"");
    EXPECT_EQ(LoadError(prefix + R"("output": "Voices" } ] } ] })"),
              "sounds.json: objects[0].components[0].output: no audio mixer group named \"Voices\"");
    // Only the path and the start of the range message are compared, which leaves the wording of
    // the upper limit free.
    EXPECT_NE(LoadError(prefix + R"("volume": 1.5 } ] } ] })").find("components[0].volume: must be between 0"),
              std::string::npos);
}

}  // namespace
}  // namespace Platform
