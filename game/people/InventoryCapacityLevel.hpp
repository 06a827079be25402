#pragma once

#include "game/types/ResourceType.hpp"

#include <cstdint>

// One row of a worker's carrying table: how many units of each type it may carry at one level
// of the Inventory upgrade.
class InventoryCapacityLevel {
public:
    int32_t maxWood = 2;
    int32_t maxRock = 1;
    int32_t maxFood = 2;
    int32_t maxOre = 1;

    template <typename V>
    void Fields(V& v) {
        v("maxWood", maxWood);
        v("maxRock", maxRock);
        v("maxFood", maxFood);
        v("maxOre", maxOre);
    }

    // Metal and None are never carried: 0.
    int GetMaxResourceCount(ResourceType resourceType) const;
};
