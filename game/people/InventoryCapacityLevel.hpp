#pragma once

#include "game/types/ResourceType.hpp"

#include <cstdint>

namespace Platform {
class SceneNode;
}

// One row of a worker's carrying table: how many units of each type it may carry at one level
// of the Inventory upgrade.
class InventoryCapacityLevel {
public:
    int32_t maxWood = 2;
    int32_t maxRock = 1;
    int32_t maxFood = 2;
    int32_t maxOre = 1;

    void Load(const Platform::SceneNode& node);

    // Metal and None are never carried: 0.
    int GetMaxResourceCount(ResourceType resourceType) const;
};
