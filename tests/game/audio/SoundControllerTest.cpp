/*
 * Drives the sound controller through a small scene written as JSON and checks mixer levels,
 * effects and the two-source playlist against a simulated clock. The fixture registers the clips,
 * loads the scene and finds the controller. Tests then load the save data and step a frame, and
 * only then does the controller initialise and start the music. The order matters: settings
 * changed between those two calls are the ones it applies. Effects, fades and track changes are
 * timed on unscaled time, so two tests raise the time scale to show it has no influence.
 */
#include "game/audio/SoundController.hpp"

#include "game/persistence/DataLoader.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/tween/Tween.hpp"
#include "tests/game/audio/AudioTestWorld.hpp"

#include <gtest/gtest.h>

using Game::Audio::AudioLink;
using Game::Audio::SoundController;
using Morlun::GameData::Loader::DataLoader;

namespace {

// Both music sources start silent and idle, so any music heard in a test was started by the
// controller. Environment carries no AudioSource because it only serves as the parent for
// temporary effect sources. Chop is left out of musicList, which keeps the playlist at two tracks.
const char* kScene = R"({ "objects": [
  { "name": "AudioLinks", "children": [
      { "name": "TrackA", "components": [ { "type": "AudioLink", "audioClip": "Track100", "volume": 0.8 } ] },
      { "name": "TrackB", "components": [ { "type": "AudioLink", "audioClip": "Track120", "volume": 0.6 } ] },
      { "name": "Chop", "components": [ { "type": "AudioLink", "audioClip": "Chop", "volume": 0.7 } ] } ] },
  { "name": "Sound", "components": [ { "type": "SoundController",
        "musicList": ["AudioLinks/TrackA", "AudioLinks/TrackB"],
        "musicSource1": "Sound/Music1", "musicSource2": "Sound/Music2", "effectSoundSource": "Sound/Effects",
        "enviropmentEffectSoundSources": "Sound/Environment", "enviropmentEffectGroup": "Environment",
        "easeChangeVolume": 1.0, "playMusicDelay": 2.0 } ],
    "children": [
      { "name": "Music1", "components": [ { "type": "AudioSource", "output": "Music", "playOnAwake": false, "volume": 0 } ] },
      { "name": "Music2", "components": [ { "type": "AudioSource", "output": "Music", "playOnAwake": false, "volume": 0 } ] },
      { "name": "Effects", "components": [ { "type": "AudioSource", "output": "Sound", "playOnAwake": false } ] },
      { "name": "Environment" } ] } ] })";

struct SoundControllerTest : AudioTestWorld {
    Platform::LoadedScene scene;
    SoundController* controller = nullptr;

    void SetUp() override {
        // Clips are registered before the scene is loaded, since loading an AudioLink whose clip
        // is unknown throws. The second argument is the length in seconds, from which the expected
        // switch times below are worked out.
        AddClip("Track100", 100);
        AddClip("Track120", 120);
        AddClip("Chop", 0.5);
        scene = LoadScene(kScene);
        controller = world.GetEngine().Find("Sound")->GetComponent<SoundController>();
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use controller without checking it.
        ASSERT_NE(controller, nullptr);
    }

    // Neither lookup is checked, so path must name an object of the scene that has an AudioSource.
    Platform::AudioSource& Source(const char* path) {
        return *world.GetEngine().Find(path)->GetComponent<Platform::AudioSource>();
    }
    AudioLink* Link(const char* name) {
        return world.GetEngine().Find(std::string("AudioLinks/") + name)->GetComponent<AudioLink>();
    }
    std::string ClipOf(const char* path) {
        auto clip = Source(path).Clip();
        return clip ? clip->Name() : "";
    }
    float Decibels(const char* parameter) {
        // The start value lies far outside the expected decibel range, so a parameter the mixer
        // does not write fails the comparison instead of passing by chance.
        float value = 1000;
        Audio().Mixer().GetFloat(parameter, value);
        return value;
    }
};

}  // namespace

TEST(SoundVolumeTest, SliderValuesMapToMixerDecibels) {
    struct Case {
        float slider, music, sound;
    };
    // From 0.1 up the scale is linear: music is -60 + 60 x slider and sound is -50 + 50 x slider,
    // so 0.75 gives -15 and -12.5. Below 0.1 both drop to -80. The pair 0.0999 and 0.1 pins the
    // jump to the exact threshold.
    const Case cases[] = {
        {0.0f, -80, -80}, {0.05f, -80, -80},    {0.0999f, -80, -80}, {0.1f, -54, -45},
        {0.5f, -30, -25}, {0.75f, -15, -12.5f}, {1.0f, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(SoundController::MusicDecibels(c.slider), c.music, 1e-4f) << c.slider;
        EXPECT_NEAR(SoundController::SoundDecibels(c.slider), c.sound, 1e-4f) << c.slider;
    }
}

TEST_F(SoundControllerTest, LoadingAppliesTheSettingsVolumesAndSlidersReachTheMixer) {
    // A frame without save data must leave the controller waiting, not initialised with default
    // volumes.
    world.Step();
    EXPECT_FALSE(SoundController::IsInitialized);
    LoadSaveData();
    DataLoader::SettingDataHandler()->Value()->MusicVolume = 0.5f;
    // 0.05 is under the 0.1 threshold, so sound is expected at -80, while 0.5 for music gives -60
    // + 30 = -30.
    DataLoader::SettingDataHandler()->Value()->SoundVolume = 0.05f;
    world.Step();
    EXPECT_TRUE(SoundController::IsInitialized);
    EXPECT_FLOAT_EQ(Decibels("MusicVolume"), -30);
    EXPECT_FLOAT_EQ(Decibels("SoundVolume"), -80);

    SoundController::SetVolume(1.0f, 0.5f);
    EXPECT_FLOAT_EQ(Decibels("MusicVolume"), 0);
    EXPECT_FLOAT_EQ(Decibels("SoundVolume"), -25);
}

TEST_F(SoundControllerTest, AnEffectBeforeTheSettingsAreLoadedIsDropped) {
    // Several frames pass without save data, so the controller has had its chance to start and is
    // still uninitialised when the effects arrive.
    world.Step(3);
    // Both routes are tried: true asks for a temporary source under Environment, false for the
    // shared Effects source. Neither may leave a trace.
    SoundController::PlaySound(Link("Chop"), true);
    SoundController::PlaySound(Link("Chop"), false);
    world.Step();
    EXPECT_EQ(world.GetEngine().Find("Sound/Environment")->GetTransform().ChildCount(), 0u);
    EXPECT_FALSE(Source("Sound/Effects").IsPlaying());
    EXPECT_TRUE(world.Logs().empty());  // the debug message goes to the silent development hook
}

TEST_F(SoundControllerTest, EffectsPlayOnTheSharedSourceOrOnATemporaryOneGoneAfterTheClip) {
    LoadSaveData();
    world.Step();
    SoundController::PlaySound(Link("Chop"), false);
    EXPECT_TRUE(Source("Sound/Effects").IsPlaying());
    EXPECT_EQ(ClipOf("Sound/Effects"), "Chop");
    EXPECT_FLOAT_EQ(Source("Sound/Effects").Volume(), 0.7f);
    SoundController::PlaySound(static_cast<AudioLink*>(nullptr), true);  // nothing happens

    // Twice the game speed: the temporary source still waits for its clip in real time.
    world.GetEngine().SetTimeScale(2);
    // Taken just before the effect starts, because its whole lifetime is measured from here.
    const double start = world.GetEngine().UnscaledTime();
    SoundController::PlaySound(Link("Chop"), true);
    Platform::Transform& parent = world.GetEngine().Find("Sound/Environment")->GetTransform();
    // Exactly one child also shows that the call with a null link created no object.
    ASSERT_EQ(parent.ChildCount(), 1u);
    Platform::GameObject& temporary = parent.GetChild(0)->GetGameObject();
    EXPECT_EQ(temporary.Name(), "Sound Chop");
    auto* source = temporary.GetComponent<Platform::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FALSE(source->Loop());
    EXPECT_FLOAT_EQ(source->Volume(), 0.7f);
    EXPECT_EQ(source->OutputAudioMixerGroup(), Audio().Mixer().FindGroup("Environment"));

    // The reference turns false once the object is destroyed. The plain references above must not
    // be used after that point, so only this one is read from here on.
    Platform::Ref<Platform::GameObject> watched(&temporary);
    // The clip lasts 0.5 s and the object is kept 0.3 s longer, so at 0.75 s it has to exist
    // still. With scaled time it would have gone after about 0.4 s.
    world.RunFor(0.75);
    EXPECT_TRUE(watched) << "still there before 0.3 s after the clip";
    world.RunUntil([&] { return !watched; });
    // Removal can only be noticed on a frame boundary, hence the tolerance of one and a half
    // frames around 0.8 s.
    EXPECT_NEAR(world.GetEngine().UnscaledTime() - start, 0.8, 1.5 * world.FrameTime());
    EXPECT_TRUE(world.Logs().empty());
}

TEST_F(SoundControllerTest, PlaylistCrossFadesTrackByTrackOnRealTime) {
    LoadSaveData();
    world.Step();
    const double start = world.GetEngine().UnscaledTime();
    world.GetEngine().SetTimeScale(3);  // a speed boost does not change the music timing
    EXPECT_EQ(ClipOf("Sound/Music1"), "Track100");
    EXPECT_TRUE(Source("Sound/Music1").IsPlaying());
    // NumSound is the index of the track to play next, not of the current one: 1 while TrackA
    // plays, 0 after wrapping round at TrackB.
    EXPECT_EQ(controller->NumSound(), 1);

    world.RunFor(1.1);
    EXPECT_FLOAT_EQ(Source("Sound/Music1").Volume(), 0.8f);  // faded in to the link's volume

    // Clearing the game's tweens leaves the music's timers alone.
    Platform::Tween::KillAll(false, {SoundController::TweenId});
    // The checks below all run after this kill, so the later track changes also show that the
    // timers survived.
    EXPECT_TRUE(Platform::Tween::IsTweening(SoundController::TweenId));

    // Runs to a moment counted from the start of the music. Working out the remaining time on each
    // call keeps frame rounding from adding up over the 224 simulated seconds.
    auto runTo = [&](double seconds) { world.RunFor(start + seconds - world.GetEngine().UnscaledTime()); };
    runTo(101.9);
    // During the 2 s pause after the clip the finished source is still the current one; the swap
    // comes with the next track.
    EXPECT_EQ(controller->CurrentSoundSource(), &Source("Sound/Music1"));
    EXPECT_FALSE(Source("Sound/Music2").IsPlaying());

    runTo(102.2);  // the second track starts 100 s + 2 s after the first
    EXPECT_EQ(ClipOf("Sound/Music2"), "Track120");
    EXPECT_TRUE(Source("Sound/Music2").IsPlaying());
    EXPECT_EQ(controller->CurrentSoundSource(), &Source("Sound/Music2"));
    // At 102.2 s the fade that began at 102 s and lasts 1 s is under way, so the old volume lies
    // strictly between 0 and 0.8.
    float fadingOut = Source("Sound/Music1").Volume();
    EXPECT_GT(fadingOut, 0.0f);
    EXPECT_LT(fadingOut, 0.8f);

    runTo(103.3);  // after easeChangeVolume the old source is silent, the new one at its volume
    EXPECT_FLOAT_EQ(Source("Sound/Music1").Volume(), 0.0f);
    EXPECT_FLOAT_EQ(Source("Sound/Music2").Volume(), 0.6f);
    EXPECT_EQ(controller->NumSound(), 0);

    // TrackB began at 102 s, so its successor is due at 102 + 120 + 2 = 224 s. The checks stand
    // just before and just after that.
    runTo(223.9);
    EXPECT_EQ(controller->CurrentSoundSource(), &Source("Sound/Music2"));
    runTo(224.2);  // and the first again 120 s + 2 s later, on the first source
    EXPECT_EQ(controller->CurrentSoundSource(), &Source("Sound/Music1"));
    EXPECT_EQ(ClipOf("Sound/Music1"), "Track100");
    EXPECT_LT(Source("Sound/Music1").Time(), 0.5f);  // from the start
    EXPECT_EQ(controller->NumSound(), 1);
}

using SoundSceneTest = AudioTestWorld;

// The alias runs these checks on the plain audio world, without the handmade scene and its clips,
// so everything comes from the real scene file.
TEST_F(SoundSceneTest, TheScenesSoundDataLoadsAndStartsTheMusic) {
    Platform::Engine& engine = world.GetEngine();
    Platform::LoadSceneFile(engine, std::string(QS_SOURCE_DIR) + "/assets/scenes/sound.json");
    auto* sound = engine.FindObjectOfType<SoundController>();
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->musicList.empty());
    // An unresolved entry ends the test here, because the first track is dereferenced further
    // down.
    for (const auto& track : sound->musicList) ASSERT_TRUE(track);
    for (const char* link : {"CameraWhoosh", "TreeEmpty", "TreeRecovery", "BuildComplete", "WorkerActivate",
                             "ChopStroke", "MiningStroke", "FishingStroke", "PickUpStroke", "BuildStroke"})
        EXPECT_NE(engine.Find(std::string("AudioLinks/") + link), nullptr) << link;

    LoadSaveData();
    world.Step();
    ASSERT_NE(sound->CurrentSoundSource(), nullptr);
    EXPECT_TRUE(sound->CurrentSoundSource()->IsPlaying());
    EXPECT_EQ(sound->CurrentSoundSource()->Clip()->Name(), sound->musicList[0]->audioClip);
    EXPECT_TRUE(world.Logs().empty());

    // A link to an unknown clip fails while the scene loads, not later when the sound should play.
    EXPECT_THROW(Platform::LoadSceneText(engine, R"({ "objects": [ { "name": "L", "components": [
                     { "type": "AudioLink", "audioClip": "NoSuchClip" } ] } ] })",
                                         "bad.json"),
                 Platform::SceneError);
}
