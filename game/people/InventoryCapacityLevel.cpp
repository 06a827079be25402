/*
 * Picks one carrying limit from a level's row.
 */
#include "game/people/InventoryCapacityLevel.hpp"

int InventoryCapacityLevel::GetMaxResourceCount(ResourceType resourceType) const {
    // There is no default case, so compilers can warn when a new type is unhandled.
    switch (resourceType) {
        case ResourceType::Wood:
            return maxWood;
        case ResourceType::Rock:
            return maxRock;
        case ResourceType::Ore:
            return maxOre;
        case ResourceType::Eat:
            return maxFood;
        case ResourceType::Metal:
        case ResourceType::None:
            break;
    }
    return 0;
}
