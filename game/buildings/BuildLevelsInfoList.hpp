#pragma once

#include "game/buildings/BuildLevelInfo.hpp"
#include "platform/data/Result.hpp"
#include "platform/scene/Ref.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BaseBuilding;

// The level descriptions of one building, an authored data file (assets/data/buildings/*.json):
//   { "buildingName": "Axe", "buildingSummary": "...", "spriteIcon": "icon_axe", "iconScale": 1,
//     "unlimitedUpgrades": true, "resourceCoefPerOverlevel": 2.7, "buildTimeCoefPerOverlevel": 1.9,
//     "buildLevelInfos": [ { "requiredResources": [ { "resourceType": "Wood", "count": 10 } ],
//                            "buildTime": 4, "reqiuredBuilding": "tower.json", "requiredLevel": 1 } ] }
// Entry k describes level k + 1. A required building is named by its level list file, relative
// to this one.
//
// Loaded files are kept per engine (LoadFile returns the same list for the same file), because a
// list is shared: the building that handles it and every level that requires it see one object.
class BuildLevelsInfoList {
public:
    std::string buildingName;
    std::string buildingSummary;
    std::string spriteIcon;
    float iconScale = 1.0f;
    std::vector<BuildLevelInfo> buildLevelInfos;
    bool unlimitedUpgrades = true;
    float resourceCoefPerOverlevel = 2.7f;
    float buildTimeCoefPerOverlevel = 1.9f;

    // A bad file is refused with a message naming the file and the JSON path.
    static Platform::Data::Result<std::shared_ptr<BuildLevelsInfoList>> LoadFile(const std::string& path);
    // Required buildings are resolved with LoadFile relative to baseDirectory.
    static Platform::Data::Result<std::shared_ptr<BuildLevelsInfoList>> FromJsonText(
        const std::string& text, const std::string& sourceName, const std::string& baseDirectory = "");

    // The description of the handled building's next level, or none past the last level.
    std::optional<BuildLevelInfo> GetBuildLevelInfo() const;
    // The description of the level that follows `buildingLevel` completed levels.
    std::optional<BuildLevelInfo> GetBuildLevelInfo(int buildingLevel) const;
    // The handled building's level is at least requiredLevel (no building handled: level 0).
    bool HasLevel(int requiredLevel) const;
    void InitHandledBuilding(BaseBuilding& building);
    BaseBuilding* HandledBuilding() const { return _handledBuilding.Get(); }

private:
    Platform::Ref<BaseBuilding> _handledBuilding;
};
