#include "game/people/InventoryCapacityLevel.hpp"

#include "platform/scene/SceneFile.hpp"

void InventoryCapacityLevel::Load(const Platform::SceneNode& node) {
    maxWood = node.GetInt("maxWood", maxWood);
    maxRock = node.GetInt("maxRock", maxRock);
    maxFood = node.GetInt("maxFood", maxFood);
    maxOre = node.GetInt("maxOre", maxOre);
}

int InventoryCapacityLevel::GetMaxResourceCount(ResourceType resourceType) const {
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
