#include "game/persistence/DataLoader.hpp"

#include "game/persistence/IntPrefsHandler.hpp"
#include "platform/data/BackgroundWriter.hpp"
#include "platform/data/FileSystem.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "tests/game/persistence/FixtureFiles.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Morlun::GameData::Loader;
using Morlun::GameData::PPSave::BasePrefsHandler;
using Morlun::GameData::PPSave::IntPrefsHandler;
using Platform::LogLevel;
using Platform::Data::DeferredBackgroundWriter;
using Platform::Data::FileSystem;
using Platform::Testing::TestWorld;

namespace {

// Writes run at the end of the frame here, so a test decides exactly when they happen.
class DataLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { Install(); }
    void Install() {
        writer = &world.GetEngine().SetService<Platform::Data::BackgroundWriter>(
            std::make_unique<DeferredBackgroundWriter>(world.GetEngine()));
    }
    std::string File(const std::string& name) const { return world.DataDir() + name; }
    std::vector<uint8_t> Bytes(const std::string& name) const {
        auto bytes = FileSystem::ReadFile(File(name));
        return bytes ? bytes.Value() : std::vector<uint8_t>{};
    }
    void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(FileSystem::WriteFileAtomic(File(name), bytes));
    }

    TestWorld world;
    Platform::Data::BackgroundWriter* writer = nullptr;
};

TEST_F(DataLoaderTest, FirstStartWritesTheFourDefaultsAndTheNextStartLoadsThem) {
    DataLoader::LoadGameData();
    ASSERT_TRUE(DataLoader::Loaded());
    world.Step();
    EXPECT_EQ(Bytes("/SettingData.dat"), FixtureFiles::Bytes("SettingData.default.dat"));
    EXPECT_EQ(Bytes("/BuildingsData.dat"), FixtureFiles::Bytes("AllBuildingsData.default.dat"));
    EXPECT_EQ(Bytes("/WorldData.dat"), FixtureFiles::Bytes("WorldData.default.dat"));
    EXPECT_EQ(Bytes("/PeoplesData.dat"), FixtureFiles::Bytes("AllPeoplesData.default.dat"));

    DataLoader::WorldDataHandler()->Value()->WorldLevel = 3;
    DataLoader::WorldDataHandler()->Save();
    world.Step();
    DataLoader::LoadGameData();  // a second call after success does nothing
    EXPECT_EQ(DataLoader::WorldDataHandler()->Value()->WorldLevel, 3);

    world.Restart();
    Install();
    DataLoader::LoadGameData();
    ASSERT_TRUE(DataLoader::Loaded());
    EXPECT_EQ(DataLoader::WorldDataHandler()->Value()->WorldLevel, 3);
    EXPECT_EQ(DataLoader::BuildingsDataHandler()->Value()->BuildingsDatas->size(), 1u);
}

TEST_F(DataLoaderTest, TwoSavesInOneFrameBothReachTheFileInOrder) {
    DataLoader::LoadGameData();
    world.Step();
    std::vector<int32_t> written;
    SaveFileWriter::BeforeRename = [&] {
        auto bytes = FileSystem::ReadFile(File("/BuildingsData.dat.tmp"));
        written.push_back(SaveFormat::Decode<AllBuildingsData>(bytes.Value().data(), bytes.Value().size())
                              .Value()
                              ->BuildingsDatas->at(0)
                              ->BuildingLevel);
        return true;
    };
    auto* handler = DataLoader::BuildingsDataHandler();
    handler->Value()->BuildingsDatas->at(0)->BuildingLevel = 1;
    handler->Save();
    // The record keeps changing after the save was asked for; the file gets the state of the request.
    handler->Value()->BuildingsDatas->at(0)->BuildingLevel = 2;
    handler->Save();
    handler->Value()->BuildingsDatas->at(0)->BuildingLevel = 3;
    EXPECT_TRUE(world.HasLine(LogLevel::Error, "Попытка конфликтного доступа к файлу " + File("/BuildingsData.dat")));
    world.Step();
    EXPECT_EQ(written, (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(handler->Ready());
}

TEST_F(DataLoaderTest, ACrashBeforeTheRenameLeavesTheOldFile) {
    DataLoader::LoadGameData();
    world.Step();
    const auto before = Bytes("/WorldData.dat");
    SaveFileWriter::BeforeRename = [] { return false; };
    DataLoader::WorldDataHandler()->Value()->WorldLevel = 9;
    DataLoader::WorldDataHandler()->Save();
    world.Step();
    EXPECT_EQ(Bytes("/WorldData.dat"), before);
    EXPECT_TRUE(DataLoader::WorldDataHandler()->Ready());

    // The temporary file left behind does not stand in the way of the next write.
    SaveFileWriter::BeforeRename = nullptr;
    DataLoader::WorldDataHandler()->Save();
    world.Step();
    auto bytes = Bytes("/WorldData.dat");
    EXPECT_EQ(SaveFormat::Decode<WorldData>(bytes.data(), bytes.size()).Value()->WorldLevel, 9);
}

TEST_F(DataLoaderTest, ClearFilesLetsAQueuedSaveEndBeforeItDeletes) {
    DataLoader::LoadGameData();
    world.Step();
    DataLoader::BuildingsDataHandler()->Value()->BuildingsDatas->at(0)->BuildingLevel = 4;
    DataLoader::BuildingsDataHandler()->Save();
    DataLoader::ClearFiles();
    world.Step();  // nothing left to write that would bring the old progress back
    for (const char* name : {"/SettingData.dat", "/BuildingsData.dat", "/WorldData.dat", "/PeoplesData.dat"}) {
        EXPECT_EQ(FileSystem::Exists(File(name)), FileSystem::Presence::Missing) << name;
    }
}

TEST_F(DataLoaderTest, AFailedWriteIsLoggedAndReleasesTheFile) {
    DataLoader::LoadGameData();
    world.Step();
    auto* handler = DataLoader::SettingDataHandler();
    // A folder where the temporary file should go makes the write fail.
    std::filesystem::create_directory(File("/SettingData.dat.tmp"));
    handler->Value()->MusicVolume = 0.5f;
    handler->Save();
    world.Step();
    EXPECT_TRUE(world.HasLine(
        LogLevel::Error, "Save file not written: cannot create " + File("/SettingData.dat.tmp") + ": Is a directory"));
    EXPECT_TRUE(handler->Ready());
    EXPECT_EQ(Bytes("/SettingData.dat"), FixtureFiles::Bytes("SettingData.default.dat"));

    std::filesystem::remove(File("/SettingData.dat.tmp"));
    handler->Save();
    world.Step();
    auto bytes = Bytes("/SettingData.dat");
    EXPECT_EQ(SaveFormat::Decode<SettingData>(bytes.data(), bytes.size()).Value()->MusicVolume, 0.5f);
}

TEST_F(DataLoaderTest, UnreadableFilesStopTheStartAndStayAsTheyWere) {
    struct Case {
        const char* What;
        std::vector<uint8_t> Bytes;
        const char* Expected;
        bool Folder = false;  // a folder where the file should be: present, but unreadable
    };
    const std::vector<Case> cases = {
        {"damaged", {0x00, 0x01, 0x02}, "the stream ends inside the stream header"},
        {"another record class", FixtureFiles::Bytes("SettingData.default.dat"),
         "Specified cast is not valid: the file holds a Morlun.GameData.Loader.SettingData"},
        {"unreadable", {}, "cannot read", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        DataLoader::ResetForTests();
        world.ClearLogs();
        std::filesystem::remove_all(File("/BuildingsData.dat"));
        if (c.Folder) {
            std::filesystem::create_directory(File("/BuildingsData.dat"));
        } else {
            Put("/BuildingsData.dat", c.Bytes);
        }
        std::string screen;
        DataLoader::ScreenLogError = [&](const std::string& line) { screen = line; };
        DataLoader::LoadGameData();
        DataLoader::ScreenLogError = nullptr;
        world.Step();
        EXPECT_FALSE(DataLoader::Loaded());
        EXPECT_NE(DataLoader::SettingDataHandler(), nullptr);  // created before the failure
        EXPECT_EQ(DataLoader::WorldDataHandler(), nullptr);
        EXPECT_EQ(screen.rfind("Loader init error: ", 0), 0u) << screen;
        EXPECT_NE(screen.find(File("/BuildingsData.dat")), std::string::npos) << screen;
        EXPECT_NE(screen.find(c.Expected), std::string::npos) << screen;
        if (c.Folder) {
            EXPECT_TRUE(std::filesystem::is_directory(File("/BuildingsData.dat")));
        } else {
            EXPECT_EQ(Bytes("/BuildingsData.dat"), c.Bytes);
        }
    }
    std::filesystem::remove_all(File("/BuildingsData.dat"));
}

TEST_F(DataLoaderTest, NullDefaultIsRefusedWithTheMessage) {
    auto handler = GameDataHandler<WorldData>::Create(File("/WorldData.dat"), nullptr);
    ASSERT_FALSE(handler);
    EXPECT_EQ(handler.Error(), "Значение по умолчанию не может быть NULL! Morlun.GameData.Loader.WorldData");
}

TEST_F(DataLoaderTest, ANewDataVersionWipesProgressOnceAndTheRunGoesOn) {
    DataLoader::LoadGameData();
    DataLoader::WorldDataHandler()->Value()->WorldLevel = 7;
    DataLoader::WorldDataHandler()->Save();
    world.Step();
    DataLoader::ResetForTests();
    Platform::PrefsStore::Current().SetInt("GameData.DataVersion", 3);
    Platform::PrefsStore::Current().SetInt("MoneyCount", 120);
    IntPrefsHandler tutorial("TutorialProgress", 0);
    tutorial.Value(5);

    auto& object = world.GetEngine().CreateObject("Loader");
    object.SetActive(false);
    auto& loader = object.AddComponent<DataLoader>();
    loader.dataVersion = 4;
    object.SetActive(true);  // the engine wakes the loader

    EXPECT_TRUE(world.HasLine(LogLevel::Error, "DATA CLEAR"));
    EXPECT_TRUE(world.HasLine(LogLevel::Error, "DONT LOAD OLD DATA"));
    EXPECT_TRUE(world.GetEngine().QuitRequested());
    EXPECT_EQ(tutorial.Value(), 0);
    EXPECT_FALSE(Platform::PrefsStore::Current().HasKey("TutorialProgress"));
    EXPECT_EQ(Platform::PrefsStore::Current().GetInt("MoneyCount"), 120);
    EXPECT_EQ(Platform::PrefsStore::Current().GetInt("GameData.DataVersion"), 4);
    ASSERT_TRUE(DataLoader::Loaded());
    EXPECT_EQ(DataLoader::WorldDataHandler()->Value()->WorldLevel, 0);
    world.Step();
    EXPECT_EQ(Bytes("/WorldData.dat"), FixtureFiles::Bytes("WorldData.default.dat"));

    // The same version on the next start clears nothing.
    DataLoader::ResetForTests();
    BasePrefsHandler::ResetOldDataSwitchForTests();
    world.ClearLogs();
    tutorial.Value(2);
    loader.Awake();
    EXPECT_FALSE(world.HasLine(LogLevel::Error, "DATA CLEAR"));
    EXPECT_EQ(tutorial.Value(), 2);
}

}  // namespace

// The browser build has no threads; its writes run at the end of the frame (tested above).
#if !defined(__EMSCRIPTEN__)
namespace {

TEST(DataLoaderThreads, ManySavesWhileWritingEndWithTheNewestState) {
    TestWorld world;
    auto& writer = world.GetEngine().SetService<Platform::Data::BackgroundWriter>(
        std::make_unique<Platform::Data::ThreadBackgroundWriter>());
    DataLoader::LoadGameData();
    ASSERT_TRUE(DataLoader::Loaded());
    auto* handler = DataLoader::PeoplesDataHandler();
    for (int i = 1; i <= 50; ++i) {
        handler->Value()->MoveSpeedLevel = i;
        handler->Save();
    }
    writer.WaitAll();
    EXPECT_TRUE(handler->Ready());
    auto bytes = FileSystem::ReadFile(world.DataDir() + "/PeoplesData.dat");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(SaveFormat::Decode<AllPeoplesData>(bytes.Value().data(), bytes.Value().size()).Value()->MoveSpeedLevel,
              50);
}

}  // namespace
#endif
