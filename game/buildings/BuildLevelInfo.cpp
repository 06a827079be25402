/*
 * Tests and words a level's demand on another building, locking the weak reference afresh each
 * time; an expired list lifts the demand and leaves the name blank.
 */
#include "game/buildings/BuildLevelInfo.hpp"

#include "game/buildings/BuildLevelsInfoList.hpp"

bool BuildLevelInfo::IsAwailable() const {
    std::shared_ptr<const BuildLevelsInfoList> required = reqiuredBuilding.lock();
    return !required || required->HasLevel(requiredLevel);
}

std::string BuildLevelInfo::GetRequiredInfoText() const {
    std::shared_ptr<const BuildLevelsInfoList> required = reqiuredBuilding.lock();
    return "Required " + (required ? required->buildingName : std::string()) + " lvl " + std::to_string(requiredLevel);
}
