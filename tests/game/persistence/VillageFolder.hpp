#pragma once

#include "game/persistence/SaveFormat.hpp"
#include "platform/data/FileSystem.hpp"
#include "platform/prefs/SqlitePrefsStore.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// A village laid out in a data folder as the game leaves it: the four save files and a store.
namespace VillageFolder {

struct Village {
    int TowerLevel = 0;
    std::vector<int> Levels = {0};
    std::map<std::string, int> Ints;
    std::map<std::string, std::string> Texts;
};

inline void Write(const std::string& folder, const Village& village) {
    using namespace Morlun::GameData::Loader;
    std::filesystem::create_directories(folder);
    auto put = [&](const std::string& name, auto encoded) {
        ASSERT_TRUE(encoded) << encoded.Error();
        ASSERT_TRUE(Platform::Data::FileSystem::WriteFileAtomic(folder + "/" + name, encoded.Value()));
    };
    SettingData settings;
    settings.MusicVolume = 0.25f;
    put("SettingData.dat", SaveFormat::Encode(settings));
    AllBuildingsData buildings(static_cast<int>(village.Levels.size()));
    for (size_t i = 0; i < village.Levels.size(); ++i)
        (*buildings.BuildingsDatas)[i]->BuildingLevel = village.Levels[i];
    put("BuildingsData.dat", SaveFormat::Encode(buildings));
    WorldData world;
    world.WorldLevel = village.TowerLevel;
    put("WorldData.dat", SaveFormat::Encode(world));
    AllPeoplesData peoples;
    peoples.InventoryLevel = 2;
    put("PeoplesData.dat", SaveFormat::Encode(peoples));
    auto store = Platform::SqlitePrefsStore::Open(folder + "/prefs.sqlite");
    ASSERT_TRUE(store) << store.Error();
    for (const auto& [key, value] : village.Ints) store.Value()->SetInt(key, value);
    for (const auto& [key, value] : village.Texts) store.Value()->SetString(key, value);
    ASSERT_TRUE(store.Value()->Commit());
}

// Every file under `folder` with its bytes, by path relative to it. The store's working files
// ("-wal", "-shm") are SQLite's own: reading the store may leave an empty journal beside it.
inline std::map<std::string, std::vector<uint8_t>> Contents(const std::string& folder) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name.ends_with("-wal") || name.ends_with("-shm")) continue;
        auto bytes = Platform::Data::FileSystem::ReadFile(entry.path().string());
        files[std::filesystem::relative(entry.path(), folder).string()] =
            bytes ? bytes.Value() : std::vector<uint8_t>{};
    }
    return files;
}

}  // namespace VillageFolder
