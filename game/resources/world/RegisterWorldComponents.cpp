/*
 * Binds each world component class to the string that scene files use for it, and brings in the
 * platform's path components as well. It has to run before a scene naming these types is read.
 */
#include "game/resources/world/RegisterWorldComponents.hpp"

#include "game/resources/world/BerriesTreeController.hpp"
#include "game/resources/world/BigRock.hpp"
#include "game/resources/world/GameResourceManager.hpp"
#include "game/resources/world/OreResource.hpp"
#include "game/resources/world/SeaResource.hpp"
#include "game/resources/world/TreeController.hpp"
#include "game/resources/world/WorldLevelResources.hpp"
#include "platform/path/GridObstacle.hpp"
#include "platform/scene/SceneFile.hpp"

void RegisterWorldComponents() {
    Platform::RegisterPathComponents();
    // The key is part of the scene format: renaming a class may leave it alone, but changing the
    // string orphans scenes that use it.
    Platform::ComponentRegistry::Register<TreeController>("TreeController");
    Platform::ComponentRegistry::Register<OreResource>("OreResource");
    Platform::ComponentRegistry::Register<BigRock>("BigRock");
    Platform::ComponentRegistry::Register<SeaResource>("SeaResource");
    Platform::ComponentRegistry::Register<BerriesTreeController>("BerriesTreeController");
    Platform::ComponentRegistry::Register<WorldLevelResources>("WorldLevelResources");
    Platform::ComponentRegistry::Register<GameResourceManager>("GameResourceManager");
}
