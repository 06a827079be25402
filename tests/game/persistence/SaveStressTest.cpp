// The save writer and the preference store together, as a long game uses them: every frame
// changes the records and the stored counts, asks for saves of all four files and commits the
// store, while the writer thread writes. Run under ThreadSanitizer by scripts/soak (with more
// frames through QS_STRESS_FRAMES); here it checks that the newest state of everything is what
// ends on disk.
#include "game/persistence/DataLoader.hpp"
#include "game/persistence/IntPrefsHandler.hpp"
#include "platform/data/BackgroundWriter.hpp"
#include "platform/data/FileSystem.hpp"
#include "platform/prefs/SqlitePrefsStore.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#if !defined(__EMSCRIPTEN__)
namespace {

using namespace Morlun::GameData::Loader;
using Morlun::GameData::PPSave::IntPrefsHandler;
using Platform::Data::FileSystem;

int StressFrames() {
    const char* frames = std::getenv("QS_STRESS_FRAMES");
    const int asked = frames ? std::atoi(frames) : 0;
    return asked > 0 ? asked : 300;
}

template <typename T>
std::shared_ptr<T> ReadBack(const std::string& path) {
    auto bytes = FileSystem::ReadFile(path);
    EXPECT_TRUE(bytes) << path;
    if (!bytes) return nullptr;
    auto record = SaveFormat::Decode<T>(bytes.Value().data(), bytes.Value().size());
    EXPECT_TRUE(record) << path << ": " << record.Error();
    return record ? record.Value() : nullptr;
}

TEST(SaveStress, SavesAndCommitsEveryFrameEndWithTheNewestStateOnDisk) {
    const int frames = StressFrames();
    {
        Platform::Testing::TestWorld world;
        const std::string folder = world.DataDir();
        Platform::Engine& engine = world.GetEngine();
        auto& writer = engine.SetService<Platform::Data::BackgroundWriter>(
            std::make_unique<Platform::Data::ThreadBackgroundWriter>());
        Platform::PrefsStore::Install(engine, folder);
        DataLoader::LoadGameData();
        ASSERT_TRUE(DataLoader::Loaded());
        IntPrefsHandler wood("WoodCount", 0);
        IntPrefsHandler woodElsewhere("WoodCount", 0);  // a second storage of the same kind
        for (int frame = 1; frame <= frames; ++frame) {
            auto* buildings = DataLoader::BuildingsDataHandler();
            buildings->Value()->BuildingsDatas->at(0)->BuildingLevel = frame;
            buildings->Save();
            DataLoader::WorldDataHandler()->Value()->WorldLevel = frame % 7;
            DataLoader::WorldDataHandler()->Save();
            DataLoader::PeoplesDataHandler()->Value()->CraftSpeedLevel = frame;
            DataLoader::PeoplesDataHandler()->Save();
            DataLoader::SettingDataHandler()->Value()->MusicVolume = static_cast<float>(frame % 10) / 10.0f;
            DataLoader::SettingDataHandler()->Save();
            // The record changes again after the request: the file gets the state as of the request.
            buildings->Value()->BuildingsDatas->at(0)->BuildingLevel = frame + 1000;
            wood.Value(frame * 3 % 101);
            ASSERT_EQ(woodElsewhere.Value(), wood.Value());
            world.Step();  // commits the store at the end of the frame
        }
        writer.WaitAll();
        EXPECT_TRUE(world.Lines(Platform::LogLevel::Error).empty());
        ASSERT_TRUE(Platform::PrefsStore::Current().Commit());

        // What is on disk is the last state asked for, read the way the next start reads it.
        auto buildings = ReadBack<AllBuildingsData>(folder + "/BuildingsData.dat");
        ASSERT_TRUE(buildings);
        EXPECT_EQ(buildings->BuildingsDatas->at(0)->BuildingLevel, frames);
        auto worldRecord = ReadBack<WorldData>(folder + "/WorldData.dat");
        ASSERT_TRUE(worldRecord);
        EXPECT_EQ(worldRecord->WorldLevel, frames % 7);
        auto peoples = ReadBack<AllPeoplesData>(folder + "/PeoplesData.dat");
        ASSERT_TRUE(peoples);
        EXPECT_EQ(peoples->CraftSpeedLevel, frames);
        auto settings = ReadBack<SettingData>(folder + "/SettingData.dat");
        ASSERT_TRUE(settings);
        EXPECT_FLOAT_EQ(settings->MusicVolume, static_cast<float>(frames % 10) / 10.0f);
        auto reopened = Platform::SqlitePrefsStore::Open(folder + "/prefs.sqlite");
        ASSERT_TRUE(reopened) << reopened.Error();
        EXPECT_EQ(reopened.Value()->GetInt("WoodCount"), frames * 3 % 101);
        DataLoader::ResetForTests();
    }
}

}  // namespace
#endif
