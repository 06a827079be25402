#pragma once

#include "game/buildings/RequiredResourceCount.hpp"

#include <memory>
#include <string>
#include <vector>

class BuildLevelsInfoList;

// What one level of a building needs: resources, a build time and possibly a level of another
// building. An authored record inside a level list; levels beyond the authored ones are made
// from the last authored record on demand.
class BuildLevelInfo {
public:
    std::vector<RequiredResourceCount> requiredResources;
    float buildTime = 4.0f;
    // Owned by the level list library of the running game (or by the test that made it): the
    // reference is weak because two buildings may require each other.
    std::weak_ptr<const BuildLevelsInfoList> reqiuredBuilding;
    int requiredLevel = 0;

    const std::vector<RequiredResourceCount>& RequiredResources() const { return requiredResources; }
    float BuildTime() const { return buildTime; }
    // True without a required building, else when that building has reached requiredLevel.
    bool IsAwailable() const;
    // "Required {0} lvl {1}" with the required building's name and level.
    std::string GetRequiredInfoText() const;
};
