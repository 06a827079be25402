/*
 * Fills the platform's static component registry with the building classes, one call per class,
 * each under a string equal to the class name. The abstract ResourceStorage is absent, because its
 * key method is pure virtual and a scene needs one of the concrete storages.
 */
#include "game/buildings/RegisterBuildingComponents.hpp"

#include "game/buildings/BuildingVisualStage.hpp"
#include "game/buildings/FoodStorage.hpp"
#include "game/buildings/GroundBlock.hpp"
#include "game/buildings/OreStorage.hpp"
#include "game/buildings/RockStorage.hpp"
#include "game/buildings/StorageStage.hpp"
#include "game/buildings/TableBuildingProccess.hpp"
#include "game/buildings/TableProccessResourceHandler.hpp"
#include "game/buildings/WoodStorage.hpp"
#include "platform/scene/SceneFile.hpp"

void RegisterBuildingComponents() {
    using Platform::ComponentRegistry;
    // Scene files hold these strings, so a renamed class must keep its old string or existing
    // scenes stop finding it.
    ComponentRegistry::Register<WoodStorage>("WoodStorage");
    ComponentRegistry::Register<RockStorage>("RockStorage");
    ComponentRegistry::Register<OreStorage>("OreStorage");
    ComponentRegistry::Register<FoodStorage>("FoodStorage");
    ComponentRegistry::Register<StorageStage>("StorageStage");
    ComponentRegistry::Register<BuildingVisualStage>("BuildingVisualStage");
    ComponentRegistry::Register<GroundBlock>("GroundBlock");
    ComponentRegistry::Register<TableBuildingProccess>("TableBuildingProccess");
    ComponentRegistry::Register<TableProccessResourceHandler>("TableProccessResourceHandler");
}
