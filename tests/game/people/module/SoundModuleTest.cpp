/*
 * Drives the worker's sound module, directly and through the visual module, then reads the effect
 * source to see which clip was started. The work set on the module chooses a family of clips,
 * building takes priority over it, and going idle clears both. The last test also makes the named
 * worker sounds twice and compares their samples, since a recipe must give the same result each
 * time.
 */
#include "game/audio/AudioLink.hpp"
#include "game/audio/WorkerSoundRecipes.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioService.hpp"
#include "platform/audio/AudioSource.hpp"
#include "tests/game/people/module/OrcFixture.hpp"

#include <set>

namespace {

using SoundModuleTest = OrcFixture;

// The clip the worker's source was last given, or "" when it plays nothing.
std::string Playing(const Game::People::Module::SoundModule& sound) {
    const Platform::AudioSource& source = *sound.sfxSoundSource;
    return source.IsPlaying() && source.Clip() ? source.Clip()->Name() : std::string();
}

TEST_F(SoundModuleTest, StrokesPlayAVariantOfTheCurrentWorkAndConstructionHammeringWins) {
    struct Case {
        MiningType type;
        bool building;
        std::string prefix;  // "" : silent
    };
    sound->actionsSounds.pop_back();  // no entry for picking berries in this test
    const Case cases[] = {
        {MiningType::Chop, false, "AxeStroke"},   {MiningType::Mining, false, "PickaxeStroke"},
        {MiningType::Fishing, false, "RodPull"},  {MiningType::PickUp, false, ""},
        {MiningType::Chop, true, "MalletStroke"}, {MiningType::None, true, "MalletStroke"},
    };
    for (const Case& c : cases) {
        // Both calls undo the previous case: without Stop, a clip still playing from the last
        // stroke would be read as this case's sound, which would spoil the silent PickUp case in
        // particular.
        sound->IdleAudio();
        sound->sfxSoundSource->Stop();
        sound->SetMiningAction(c.type);
        if (c.building) sound->SetBuildingProccess();
        // Repeated because a stroke may pick a different variant each time, and every pick has to
        // carry the prefix, as AxeStroke2 carries AxeStroke.
        for (int stroke = 0; stroke < 6; ++stroke) {
            sound->PlayActionSound();
            const std::string clip = Playing(*sound);
            if (c.prefix.empty())
                EXPECT_EQ(clip, "") << MiningTypeName(c.type);
            else
                EXPECT_EQ(clip.rfind(c.prefix, 0), 0u) << MiningTypeName(c.type) << " played \"" << clip << "\"";
        }
    }
    const Platform::AudioSource& source = *sound->sfxSoundSource;
    EXPECT_FLOAT_EQ(source.Pitch(), 1.0f);
    EXPECT_FALSE(source.Loop());
}

TEST_F(SoundModuleTest, AfterTheWorkerGoesIdleLateAnimationEventsPlayNothing) {
    visual->PlayAnimationTakenContiniously(MiningType::Chop);
    visual->AnimEvent_StartAction();
    EXPECT_EQ(Playing(*sound).rfind("AxeStroke", 0), 0u);
    visual->BuildWorkAnimation();
    visual->AnumEvent_BuildSound();
    EXPECT_EQ(Playing(*sound).rfind("MalletStroke", 0), 0u);

    visual->IdleAnimation();
    // The mallet clip from the last stroke may still be sounding, so it is stopped first; a clip
    // found after the two late events could then only come from them.
    sound->sfxSoundSource->Stop();
    visual->AnimEvent_StartAction();
    visual->AnumEvent_BuildSound();
    EXPECT_EQ(Playing(*sound), "");
    EXPECT_EQ(sound->CurrentActionSound(), nullptr);
    EXPECT_FALSE(sound->IsBuildProccess());
}

TEST_F(SoundModuleTest, EveryVariantIsPickedAndEveryWorkerSoundIsMadeTheSameOnEveryRun) {
    sound->SetMiningAction(MiningType::Chop);
    std::set<std::string> heard;
    for (int stroke = 0; stroke < 60; ++stroke) {
        sound->PlayActionSound();
        heard.insert(Playing(*sound));
    }
    // Comparing whole sets checks two things: 60 strokes reach each of the three variants, and no
    // other clip slips in.
    EXPECT_EQ(heard, (std::set<std::string>{"AxeStroke1", "AxeStroke2", "AxeStroke3"}));
    for (const std::string& name : Game::Audio::WorkerSoundRecipes::Names()) {
        auto first = Game::Audio::WorkerSoundRecipes::Make(name);
        auto second = Game::Audio::WorkerSoundRecipes::Make(name);
        ASSERT_TRUE(first && second) << name;
        EXPECT_GT(first->Length(), 0.1f) << name;
        EXPECT_EQ(first->Samples(), second->Samples()) << name;
    }
}

}  // namespace
