// The game's start: the data loader finds or creates the four save files, and the game manager's
// loading routine goes on once they are loaded; a restart loads what the first run wrote, and a
// damaged file stops the start without being touched.
#include "game/core/GameManager.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/persistence/RegisterPersistenceComponents.hpp"
#include "platform/data/BackgroundWriter.hpp"
#include "platform/scene/SceneFile.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using Morlun::GameData::Loader::DataLoader;
using Platform::Testing::TestWorld;

constexpr const char* kScene = R"({ "objects": [
  { "name": "Data", "components": [ { "type": "DataLoader", "dataVersion": 0 } ] },
  { "name": "Game", "components": [ { "type": "GameManager", "test": true } ] } ] })";

const char* const kFiles[] = {"SettingData.dat", "BuildingsData.dat", "WorldData.dat", "PeoplesData.dat"};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct StartupTest : ::testing::Test {
    TestWorld world;
    void SetUp() override {
        Morlun::GameData::RegisterPersistenceComponents();
        RegisterCoreComponents();
    }
    GameManager* Start() {
        Platform::LoadSceneText(world.GetEngine(), kScene, "startup.json");
        world.Step(3);
        // Files are written off the main thread; the test reads them once the writes are done.
        Platform::Data::BackgroundWriter::Current().WaitAll();
        return world.GetEngine().Find("Game")->GetComponent<GameManager>();
    }
};

TEST_F(StartupTest, FirstRunCreatesTheFourFilesAndARestartLoadsThem) {
    GameManager* game = Start();
    EXPECT_TRUE(GameManager::IsTest());
    EXPECT_TRUE(game->Initialized());
    std::string written[4];
    for (int i = 0; i < 4; ++i) {
        fs::path file = fs::path(world.DataDir()) / kFiles[i];
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        written[i] = ReadAll(file);
        EXPECT_FALSE(written[i].empty()) << file;
    }

    world.Restart();
    GameManager* again = Start();
    EXPECT_TRUE(again->Initialized());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ReadAll(fs::path(world.DataDir()) / kFiles[i]), written[i]) << kFiles[i];
}

TEST_F(StartupTest, DamagedFileStopsTheStartAndIsKeptAsItWas) {
    fs::path damaged = fs::path(world.DataDir()) / "WorldData.dat";
    {
        std::ofstream out(damaged, std::ios::binary);
        out << "not a save file";
    }
    GameManager* game = Start();
    EXPECT_FALSE(game->Initialized());
    EXPECT_TRUE(world.HasLineContaining(Platform::LogLevel::Error, "Loader init error: "));
    EXPECT_EQ(ReadAll(damaged), "not a save file");
}

}  // namespace
