#include "game/persistence/DataLoader.hpp"

#include "game/persistence/IntPrefsHandler.hpp"
#include "platform/data/BackgroundWriter.hpp"
#include "platform/data/FileSystem.hpp"
#include "platform/prefs/PrefsStore.hpp"
#if !defined(__EMSCRIPTEN__)
#include "platform/prefs/SqlitePrefsStore.hpp"
#endif
#include "tests/game/persistence/FixtureFiles.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <condition_variable>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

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
    // Kept apart from SetUp because a restarted world needs the deferred writer installed again
    // before it loads.
    void Install() {
        writer = &world.GetEngine().SetService<Platform::Data::BackgroundWriter>(
            std::make_unique<DeferredBackgroundWriter>(world.GetEngine()));
    }
    std::string File(const std::string& name) const { return world.DataDir() + name; }
    std::vector<uint8_t> Bytes(const std::string& name) const {
        auto bytes = FileSystem::ReadFile(File(name));
        // A missing or unreadable file gives an empty vector, so a comparison with a fixture then
        // fails instead of touching an error result.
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

    // Stands for a new run of the game on the same data folder: level 3 can now come only from the
    // file.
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
    // Called after the temporary file is complete and before it takes the real name, so each write
    // can be decoded here; returning true lets the rename go on.
    SaveFileWriter::BeforeRename = [&] {
        auto bytes = FileSystem::ReadFile(FileSystem::TemporaryPath(File("/BuildingsData.dat")));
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
    // Two requests, with levels 1 and 2, are now waiting for the same file. The 3 set afterwards
    // is never saved, so the writes must hold 1 and then 2.
    handler->Save();
    handler->Value()->BuildingsDatas->at(0)->BuildingLevel = 3;
    // Nothing is lost, so the conflict is a warning, not an error.
    EXPECT_TRUE(world.HasLine(LogLevel::Warning, "Попытка конфликтного доступа к файлу " + File("/BuildingsData.dat")));
    EXPECT_TRUE(world.Lines(LogLevel::Error).empty());
    world.Step();
    EXPECT_EQ(written, (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(handler->Ready());
}

TEST_F(DataLoaderTest, ACrashBeforeTheRenameLeavesTheOldFile) {
    DataLoader::LoadGameData();
    world.Step();
    const auto before = Bytes("/WorldData.dat");
    // Returning false stops the write after the temporary file and before the rename, as a crash
    // at that point would.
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
    // The save above is still queued. If the files were deleted first, the end of the frame would
    // write BuildingsData.dat anew with level 4.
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
    const std::string temporary = FileSystem::TemporaryPath(File("/SettingData.dat"));
    std::filesystem::create_directory(temporary);
    handler->Value()->MusicVolume = 0.5f;
    handler->Save();
    world.Step();
    EXPECT_TRUE(world.HasLine(LogLevel::Error, "Save file not written: cannot create " + temporary +
                                                   ": something that is not a regular file is in its place"));
    EXPECT_TRUE(handler->Ready());
    EXPECT_EQ(Bytes("/SettingData.dat"), FixtureFiles::Bytes("SettingData.default.dat"));

    std::filesystem::remove(temporary);
    handler->Save();
    world.Step();
    auto bytes = Bytes("/SettingData.dat");
    EXPECT_EQ(SaveFormat::Decode<SettingData>(bytes.data(), bytes.size()).Value()->MusicVolume, 0.5f);
}

#if !defined(__EMSCRIPTEN__)
// A disk that fills up in the middle of a save: the file-size limit makes the write of the
// temporary file stop part-way with a real write error, as a full disk does.
TEST_F(DataLoaderTest, ADiskFullDuringASaveKeepsTheOldFile) {
    DataLoader::LoadGameData();
    world.Step();
    auto* handler = DataLoader::WorldDataHandler();
    handler->Value()->WorldLevel = 2;
    handler->Save();
    world.Step();
    const auto before = Bytes("/WorldData.dat");
    ASSERT_GT(before.size(), 64u);

    handler->Value()->WorldLevel = 7;
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 64;  // the first bytes go in, the rest does not
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    handler->Save();
    world.Step();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(Bytes("/WorldData.dat"), before);
    const std::string temporary = FileSystem::TemporaryPath(File("/WorldData.dat"));
    EXPECT_EQ(FileSystem::Exists(temporary), FileSystem::Presence::Missing);
    EXPECT_TRUE(world.HasLine(LogLevel::Error,
                              "Save file not written: cannot write " + temporary + ": " + std::strerror(EFBIG)));
    EXPECT_TRUE(handler->Ready());

    // Once there is room again, the next save writes the newest state.
    handler->Save();
    world.Step();
    auto bytes = Bytes("/WorldData.dat");
    EXPECT_EQ(SaveFormat::Decode<WorldData>(bytes.data(), bytes.size()).Value()->WorldLevel, 7);
}
#endif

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
        {"unreadable", {}, "is not a regular file", true},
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
    // Leaves level 7 on disk but no handlers, as at the beginning of a new run; the older version
    // 3 is then stored next to it.
    DataLoader::ResetForTests();
    Platform::PrefsStore::Current().SetInt("GameData.DataVersion", 3);
    Platform::PrefsStore::Current().SetInt("MoneyCount", 120);
    // A value whose handler does not exist yet when the loader wakes is progress all the same.
    Platform::PrefsStore::Current().SetInt("AwailableAirDropsCount", 3);
    IntPrefsHandler tutorial("TutorialProgress", 0);
    tutorial.Value(5);

    auto& object = world.GetEngine().CreateObject("Loader");
    // An active object could wake the component as soon as it is added, before dataVersion is set.
    // Inactive, it waits until SetActive(true), when the stored 3 meets the 4.
    object.SetActive(false);
    auto& loader = object.AddComponent<DataLoader>();
    loader.dataVersion = 4;
    object.SetActive(true);  // the engine wakes the loader

    EXPECT_TRUE(world.HasLine(LogLevel::Error, "DATA CLEAR"));
    EXPECT_TRUE(world.HasLine(LogLevel::Error, "DONT LOAD OLD DATA"));
    EXPECT_TRUE(world.GetEngine().QuitRequested());
    // The live handler has to drop its value too, not just the store's key, or the old 5 could be
    // seen for the rest of the run.
    EXPECT_EQ(tutorial.Value(), 0);
    EXPECT_FALSE(Platform::PrefsStore::Current().HasKey("TutorialProgress"));
    EXPECT_FALSE(Platform::PrefsStore::Current().HasKey("AwailableAirDropsCount"));
    EXPECT_FALSE(Platform::PrefsStore::Current().HasKey("MoneyCount"));
    // The new version must be in the store in spite of the wipe, or the next start would find no
    // match and could clear again.
    EXPECT_EQ(Platform::PrefsStore::Current().GetInt("GameData.DataVersion"), 4);
    ASSERT_TRUE(DataLoader::Loaded());
    EXPECT_EQ(DataLoader::WorldDataHandler()->Value()->WorldLevel, 0);
    world.Step();
    EXPECT_EQ(Bytes("/WorldData.dat"), FixtureFiles::Bytes("WorldData.default.dat"));

    // The same version on the next start clears nothing.
    DataLoader::ResetForTests();
    BasePrefsHandler::ResetOldDataSwitchForTests();
    // The earlier clearing left its line in the log, which would make the check below fail.
    world.ClearLogs();
    tutorial.Value(2);
    loader.Awake();
    EXPECT_FALSE(world.HasLine(LogLevel::Error, "DATA CLEAR"));
    EXPECT_EQ(tutorial.Value(), 2);
}

// A first start has nothing of an older version to reset: it notes the version and plays on. A
// game of data version 0 never noted its version; its save files tell it from a first start.
TEST_F(DataLoaderTest, AFirstStartNotesTheVersionAndAGameOfVersionZeroIsReset) {
    auto wake = [this](int version) {
        DataLoader::ResetForTests();
        BasePrefsHandler::ResetOldDataSwitchForTests();
        world.ClearLogs();
        auto& object = world.GetEngine().CreateObject("Loader");
        object.SetActive(false);
        object.AddComponent<DataLoader>().dataVersion = version;
        object.SetActive(true);
    };
    wake(2);
    EXPECT_FALSE(world.HasLine(LogLevel::Error, "DATA CLEAR"));
    EXPECT_FALSE(world.GetEngine().QuitRequested());
    EXPECT_EQ(Platform::PrefsStore::Current().GetInt("GameData.DataVersion"), 2);
    ASSERT_TRUE(DataLoader::Loaded());
    world.Step();

    // The same files without a noted version: a game of version 0, which version 2 resets.
    Platform::PrefsStore::Current().DeleteKey("GameData.DataVersion");
    Platform::PrefsStore::Current().SetInt("MoneyCount", 120);
    wake(2);
    EXPECT_TRUE(world.HasLine(LogLevel::Error, "DATA CLEAR"));
    EXPECT_FALSE(Platform::PrefsStore::Current().HasKey("MoneyCount"));
    EXPECT_EQ(Platform::PrefsStore::Current().GetInt("GameData.DataVersion"), 2);
}

}  // namespace

#if !defined(__EMSCRIPTEN__)
namespace {

// Before a new data version wipes the progress, the four files and the store are copied into a
// folder of their own in the data folder, named in the log: the reset loses nothing for good.
TEST_F(DataLoaderTest, ANewDataVersionFirstKeepsACopyOfEverything) {
    // A store kept in a file in the data folder gives the backup a preferences file to copy.
    auto opened = Platform::SqlitePrefsStore::Open(world.DataDir() + "/prefs.sqlite");
    ASSERT_TRUE(opened) << opened.Error();
    Platform::PrefsStore& store = world.GetEngine().SetService<Platform::PrefsStore>(std::move(opened).Value());
    DataLoader::LoadGameData();
    DataLoader::WorldDataHandler()->Value()->WorldLevel = 7;
    DataLoader::WorldDataHandler()->Save();
    world.Step();
    DataLoader::ResetForTests();
    store.SetInt("GameData.DataVersion", 3);
    store.SetInt("TutorialProgress", 9);
    // Puts both values into the database file before the loader runs, so the copy can hold them.
    ASSERT_TRUE(store.Commit());
    std::map<std::string, std::vector<uint8_t>> before;
    for (const char* name : {"/SettingData.dat", "/BuildingsData.dat", "/WorldData.dat", "/PeoplesData.dat"})
        before[name] = Bytes(name);
    world.ClearLogs();

    auto& object = world.GetEngine().CreateObject("Loader");
    object.SetActive(false);
    object.AddComponent<DataLoader>().dataVersion = 4;
    object.SetActive(true);

    // The folder name holds the old version, 3, and a time stamp, so the test depends on the
    // world's clock standing at a fixed time.
    const std::string backup = world.DataDir() + "/backup-3-20260101T000000Z";
    EXPECT_TRUE(world.HasLineContaining(LogLevel::Warning, backup)) << "the copy is named in the log";
    for (const auto& [name, bytes] : before) {
        auto copied = FileSystem::ReadFile(backup + name);
        ASSERT_TRUE(copied) << copied.Error();
        EXPECT_EQ(copied.Value(), bytes) << name;
    }
    // Opening the copy as a store of its own shows that it is a usable database with the old
    // values, while the live store has lost them.
    auto copy = Platform::SqlitePrefsStore::Open(backup + "/prefs.sqlite");
    ASSERT_TRUE(copy) << copy.Error();
    EXPECT_EQ(copy.Value()->GetInt("TutorialProgress"), 9);
    EXPECT_EQ(copy.Value()->GetInt("GameData.DataVersion"), 3);
    EXPECT_FALSE(store.HasKey("TutorialProgress"));
    EXPECT_EQ(DataLoader::WorldDataHandler()->Value()->WorldLevel, 0);
}

}  // namespace
#endif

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
    // Nothing steps the world here: the writes run on another thread, so the file is read after
    // the queue has emptied. The test does not ask which of the 50 states were written on the way,
    // just that the last one is in the file.
    writer.WaitAll();
    EXPECT_TRUE(handler->Ready());
    auto bytes = FileSystem::ReadFile(world.DataDir() + "/PeoplesData.dat");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(SaveFormat::Decode<AllPeoplesData>(bytes.Value().data(), bytes.Value().size()).Value()->MoveSpeedLevel,
              50);
}

// A file saved again and again must not keep the others waiting: while one write of it runs, a
// save of another file is queued behind the newer state of the busy one, and is written first.
TEST(DataLoaderThreads, ABusyFileDoesNotHoldBackTheOthers) {
    TestWorld world;
    auto& writer = world.GetEngine().SetService<Platform::Data::BackgroundWriter>(
        std::make_unique<Platform::Data::ThreadBackgroundWriter>());
    DataLoader::LoadGameData();
    ASSERT_TRUE(DataLoader::Loaded());
    // The default files are written before the hook is set; otherwise they would be held back too
    // and appear in the order.
    writer.WaitAll();

    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> order;
    bool release = false;
    SaveFileWriter::BeforeRename = [&](const std::string& path) {
        std::unique_lock<std::mutex> guard(lock);
        order.push_back(std::filesystem::path(path).filename().string());
        changed.notify_all();
        // Holds the writer thread inside a write until the test sets release. Waiting gives up the
        // lock, so the test can take it; later writes find release set and pass straight through.
        changed.wait(guard, [&] { return release; });
        return true;
    };
    DataLoader::WorldDataHandler()->Value()->WorldLevel = 1;
    DataLoader::WorldDataHandler()->Save();
    {
        std::unique_lock<std::mutex> guard(lock);
        // Goes on once the first world write is known to be under way; a second save made earlier
        // might be queued with nothing busy. The condition covers a notice sent before the wait
        // began.
        changed.wait(guard, [&] { return !order.empty(); });
    }
    DataLoader::WorldDataHandler()->Value()->WorldLevel = 2;
    DataLoader::WorldDataHandler()->Save();  // kept as the world file's next state
    DataLoader::SettingDataHandler()->Save();
    {
        std::lock_guard<std::mutex> guard(lock);
        // Set under the lock so that the writer thread cannot miss it between checking the
        // condition and going to sleep.
        release = true;
    }
    changed.notify_all();
    writer.WaitAll();
    // The hook refers to this test's local variables, so it must be gone before they are.
    SaveFileWriter::BeforeRename = nullptr;
    // World level 1 was being written and level 2 went behind the settings, so the settings file
    // comes in between although its save was asked for last.
    EXPECT_EQ(order, (std::vector<std::string>{"WorldData.dat", "SettingData.dat", "WorldData.dat"}));
    auto bytes = FileSystem::ReadFile(world.DataDir() + "/WorldData.dat");
    EXPECT_EQ(SaveFormat::Decode<WorldData>(bytes.Value().data(), bytes.Value().size()).Value()->WorldLevel, 2);
    DataLoader::ResetForTests();
}

}  // namespace
#endif
