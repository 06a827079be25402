// A save record whose number of entries no longer matches the scene (buildings or workers) starts
// again, as it must: levels are not carried over by position. What it held is not lost: the game
// is copied into a "backup-reset-..." folder first, one log line names the file, both counts and
// the copy, and the player is told once. A first start replaces the one-entry default silently.
#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildingsManager.hpp"
#include "game/core/GameContent.hpp"
#include "game/core/GameManager.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/persistence/SaveFormat.hpp"
#include "game/persistence/SaveRecords.hpp"
#include "game/ui/RecordResetPanel.hpp"
#include "platform/data/BackgroundWriter.hpp"
#include "platform/data/FileSystem.hpp"
#include "platform/prefs/PrefsStore.hpp"
#if !defined(__EMSCRIPTEN__)
#include "platform/prefs/SqlitePrefsStore.hpp"
#endif
#include "platform/scene/SceneFile.hpp"
#include "platform/ui/Button.hpp"
#include "tests/game/AllComponents.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Morlun::GameData::Loader::AllBuildingsData;
using Morlun::GameData::Loader::AllPeoplesData;
using Morlun::GameData::Loader::BuildingData;
using Morlun::GameData::Loader::DataLoader;
using Morlun::GameData::Loader::PeopleData;
using Morlun::GameData::Loader::SaveFormat;
using Platform::Testing::TestWorld;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

template <typename T>
void WriteRecord(const fs::path& path, const T& record) {
    auto bytes = SaveFormat::Encode(record);
    ASSERT_TRUE(bytes) << bytes.Error();
    ASSERT_TRUE(Platform::Data::FileSystem::WriteFileAtomic(path.string(), bytes.Value()));
}

std::vector<fs::path> Backups(const std::string& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_directory() && entry.path().filename().string().rfind("backup-", 0) == 0)
            found.push_back(entry.path());
    return found;
}

class RecordResetTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataLoader::ResetForTests();
        InstallGameContent();
        RegisterAllComponents();
    }
    void TearDown() override { DataLoader::ResetForTests(); }

    void Start(TestWorld& world) {
        Platform::PrefsStore::Install(world.GetEngine(), world.DataDir());
        Platform::LoadSceneFile(world.GetEngine(), Platform::Testing::SourcePath("assets/scenes/main.json"));
        GameManager* game = world.GetEngine().FindObjectOfType<GameManager>();
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(world.RunUntil([game] { return game->Initialized(); }, 30));
        Platform::Data::BackgroundWriter::Current().WaitAll();
    }
};

TEST_F(RecordResetTest, AFirstStartReplacesTheDefaultsSilently) {
    TestWorld world;
    Start(world);
    EXPECT_TRUE(Backups(world.DataDir()).empty());
    EXPECT_FALSE(world.HasLineContaining(Platform::LogLevel::Warning, "start again"));
    EXPECT_EQ(world.GetEngine().FindObjectOfType<Game::UI::RecordResetPanel>(), nullptr);
}

// Fewer and more entries than the scene has, for the buildings and for the workers.
TEST_F(RecordResetTest, ARecordOfAnotherSizeIsCopiedAsideToldOnceAndStartsAgain) {
    struct Case {
        const char* file;
        const char* entries;
        int delta;
    };
    const Case cases[] = {
        {"BuildingsData.dat", "buildings", -1},
        {"BuildingsData.dat", "buildings", +1},
        {"PeoplesData.dat", "workers", -1},
        {"PeoplesData.dat", "workers", +1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.delta));
        TestWorld world;
        Start(world);
        const fs::path folder = world.DataDir();
        const size_t buildings = world.GetEngine().FindObjectOfType<BuildingsManager>()->Buildings().size();
        const size_t workers = DataLoader::PeoplesDataHandler()->Value()->peopleDatas->size();
        ASSERT_GT(workers, 1u);
        const bool ofBuildings = std::string(c.file) == "BuildingsData.dat";
        const size_t expected = ofBuildings ? buildings : workers;
        const size_t found = expected + static_cast<size_t>(c.delta);

        // A village with progress in the record of the wrong size, and food stored beside it.
        if (ofBuildings) {
            AllBuildingsData record(static_cast<int>(found));
            for (auto& entry : *record.BuildingsDatas) entry->BuildingLevel = 1;
            WriteRecord(folder / c.file, record);
        } else {
            AllPeoplesData record;
            record.peopleDatas.emplace();
            for (size_t i = 0; i < found; ++i) {
                record.peopleDatas->push_back(std::make_shared<PeopleData>());
                record.peopleDatas->back()->IsAwailable = true;
            }
            record.MoveSpeedLevel = 3;
            WriteRecord(folder / c.file, record);
        }
        const std::string old = ReadAll(folder / c.file);
        Platform::PrefsStore::Current().SetInt("FoodCount", 41);
        ASSERT_TRUE(Platform::PrefsStore::Current().Commit());

        world.Restart();
        DataLoader::ResetForTests();
        Start(world);

        // The old game is in one backup, with the data-version backup's layout.
        const std::vector<fs::path> backups = Backups(folder);
        ASSERT_EQ(backups.size(), 1u);
        EXPECT_EQ(backups[0].filename().string().rfind("backup-reset-", 0), 0u) << backups[0];
        EXPECT_EQ(ReadAll(backups[0] / c.file), old);
#if !defined(__EMSCRIPTEN__)
        // The stored values went along with the files (the browser keeps them outside the folder).
        auto copy = Platform::SqlitePrefsStore::Open((backups[0] / "prefs.sqlite").string());
        ASSERT_TRUE(copy) << copy.Error();
        EXPECT_EQ(copy.Value()->GetInt("FoodCount"), 41);
#endif

        // One line names the file, both counts and the backup.
        const std::string line = (folder / c.file).string() + " holds " + std::to_string(found) + " " + c.entries +
                                 " where the scene has " + std::to_string(expected);
        EXPECT_TRUE(world.HasLineContaining(Platform::LogLevel::Warning, line)) << line;
        EXPECT_TRUE(world.HasLineContaining(Platform::LogLevel::Warning, backups[0].string()));

        // The record started again and was written; the stored food is still there.
        if (ofBuildings) {
            for (BuildingHandler& handler : world.GetEngine().FindObjectOfType<BuildingsManager>()->Buildings())
                EXPECT_EQ(handler.Building()->BuildingLevel(), 0) << handler.Building()->Name();
        } else {
            EXPECT_EQ(DataLoader::PeoplesDataHandler()->Value()->peopleDatas->size(), workers);
        }
        EXPECT_NE(ReadAll(folder / c.file), old);
#if !defined(__EMSCRIPTEN__)
        // (the browser's stored values live in the page's storage, which the unit tests under
        // node do not have, so they do not outlive the restart there)
        EXPECT_EQ(Platform::PrefsStore::Current().GetInt("FoodCount"), 41);
#endif

        // The player is told once, with where the old village is; the panel closes when asked.
        auto* panel = world.GetEngine().FindObjectOfType<Game::UI::RecordResetPanel>();
        ASSERT_NE(panel, nullptr);
        EXPECT_NE(panel->MessageText().find(backups[0].string()), std::string::npos) << panel->MessageText();
        panel->CloseButton()->OnClick.Invoke();
        world.Step(2);
        EXPECT_EQ(world.GetEngine().FindObjectOfType<Game::UI::RecordResetPanel>(), nullptr);

        // The next start matches: nothing more is copied or told.
        world.Restart();
        DataLoader::ResetForTests();
        Start(world);
        EXPECT_EQ(Backups(folder).size(), 1u);
        EXPECT_EQ(world.GetEngine().FindObjectOfType<Game::UI::RecordResetPanel>(), nullptr);
    }
}

}  // namespace
