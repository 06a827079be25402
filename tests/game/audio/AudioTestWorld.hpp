#pragma once

#include "game/audio/GameSounds.hpp"
#include "game/core/RegisterGameComponents.hpp"
#include "game/persistence/DataLoader.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioService.hpp"
#include "platform/scene/SceneFile.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A headless world with the audio components registered and the save data not yet loaded; the
// test decides when it loads (Load), as the data loader would.
struct AudioTestWorld : ::testing::Test {
    Platform::Testing::TestWorld world;

    AudioTestWorld() {
        Morlun::GameData::Loader::DataLoader::ResetForTests();
        Game::Audio::GameSounds::Install();
        Platform::Audio::RegisterComponents();
        RegisterGameComponents();
    }
    ~AudioTestWorld() override { Morlun::GameData::Loader::DataLoader::ResetForTests(); }

    Platform::AudioService& Audio() { return world.GetEngine().Service<Platform::AudioService>(); }

    // A silent clip of the given length, sampled coarsely so that long tracks stay small.
    void AddClip(const std::string& name, double seconds) {
        const int rate = 100;
        Audio().Clips().Add(
            Platform::AudioClip::FromFloat(name, std::vector<float>(static_cast<size_t>(seconds * rate), 0.0f), rate));
    }

    Platform::LoadedScene LoadScene(const std::string& text) {
        return Platform::LoadSceneText(world.GetEngine(), text, "sound-test.json");
    }

    void LoadSaveData() {
        Morlun::GameData::Loader::DataLoader::LoadGameData();
        ASSERT_TRUE(Morlun::GameData::Loader::DataLoader::Loaded());
    }
};
