/*
 * Builds default records whose lists exist from the start rather than being absent, with
 * buildingsCount separate level-0 entries and three empty world level slots.
 */
#include "game/persistence/SaveRecords.hpp"

namespace Morlun::GameData::Loader {

AllBuildingsData::AllBuildingsData(int buildingsCount) : BuildingsDatas(std::in_place) {
    for (int i = 0; i < buildingsCount; ++i) BuildingsDatas->push_back(std::make_shared<BuildingData>());
}

WorldData::WorldData() : WorldLevelDatas(std::in_place, 3), RewardResources(std::in_place) {}

AllPeoplesData::AllPeoplesData() : peopleDatas(std::in_place) {}

}  // namespace Morlun::GameData::Loader
