/*
 * Gives the world tests a shared base: an engine world with the components registered, plus
 * helpers that load save data, load a scene from text and look objects up by path. The constructor
 * only resets the loader and registers; derived fixtures load the save data and the scene
 * themselves. The loader is static, so it is reset before and after each test to keep one test's
 * records out of the next.
 */
#pragma once

#include "game/core/GameContent.hpp"
#include "game/persistence/DataLoader.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioService.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/scene/SceneFile.hpp"
#include "platform/ui/UiComponents.hpp"
#include "tests/game/AllComponents.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <string>

// A headless world with every component the world levels use registered and the save files
// loaded from a fresh data folder, as the data loader does at start.
struct WorldTestScene : ::testing::Test {
    Platform::Testing::TestWorld world;

    WorldTestScene() {
        Morlun::GameData::Loader::DataLoader::ResetForTests();
        RegisterComponents();
    }
    // The body runs before the member world is destroyed, so the loader is reset while the engine
    // still exists.
    ~WorldTestScene() override { Morlun::GameData::Loader::DataLoader::ResetForTests(); }

    static void RegisterComponents() {
        InstallGameContent();
        RegisterAllComponents();
    }

    void LoadSaveData() {
        Morlun::GameData::Loader::DataLoader::LoadGameData();
        ASSERT_TRUE(Morlun::GameData::Loader::DataLoader::Loaded());
    }

    Platform::LoadedScene Load(const std::string& text) {
        return Platform::LoadSceneText(world.GetEngine(), text, "world-test.json");
    }

    // The path has to name an object that carries T. A missing object also counts as a missing
    // component, so both expectations fail, each naming the path.
    template <typename T>
    T& Get(const std::string& path) {
        Platform::GameObject* object = world.GetEngine().Find(path);
        EXPECT_NE(object, nullptr) << path;
        T* component = object ? object->GetComponent<T>() : nullptr;
        EXPECT_NE(component, nullptr) << path;
        return *component;
    }

    Platform::Transform& Node(const std::string& path) {
        Platform::GameObject* object = world.GetEngine().Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object->GetTransform();
    }
};
