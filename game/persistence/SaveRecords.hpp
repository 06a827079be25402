#pragma once

#include "game/persistence/BaseGameData.hpp"
#include "game/persistence/RecordList.hpp"
#include "game/types/ResourceCapacity.hpp"

#include <cstdint>
#include <memory>

// The four save records and the plain records inside them. Field names and order are those of
// the save files; changing them changes the files.
namespace Morlun::GameData::Loader {

class SettingData : public BaseGameData {
public:
    float MusicVolume = 1.0f;
    float SoundVolume = 1.0f;
    bool EnableTaptic = true;
};

// The number of completed levels of one building.
class BuildingData {
public:
    int32_t BuildingLevel = 0;
};

class AllBuildingsData : public BaseGameData {
public:
    explicit AllBuildingsData(int buildingsCount = 0);

    RecordArray<BuildingData> BuildingsDatas;
};

class WorldResourceLevelData {
public:
    int32_t AmountSpentFreeResource = 0;
};

class WorldData : public BaseGameData {
public:
    // The default record: three empty level slots and an empty list.
    WorldData();

    int32_t WorldLevel = 0;
    RecordArray<WorldResourceLevelData> WorldLevelDatas;
    std::optional<RecordList<ResourceCapacity>> RewardResources;
};

// Whether one worker has joined the tribe.
class PeopleData {
public:
    bool IsAwailable = false;
};

class AllPeoplesData : public BaseGameData {
public:
    AllPeoplesData();

    RecordArray<PeopleData> peopleDatas;
    int32_t MoveSpeedLevel = 0;
    int32_t InventoryLevel = 0;
    int32_t GetWoodSpeedLevel = 0;
    int32_t CountWoodLevel = 0;
    int32_t GetRockSpeedLevel = 0;
    int32_t CountRockLevel = 0;
    int32_t CountFishingLevel = 0;
    int32_t CraftSpeedLevel = 0;
    int32_t FishingSpeed = 0;
};

}  // namespace Morlun::GameData::Loader
