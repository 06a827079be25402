#include "game/people/module/RegisterModuleComponents.hpp"

#include "game/people/module/PathfindingMoveModule.hpp"
#include "platform/path/GridObstacle.hpp"
#include "platform/scene/SceneFile.hpp"

namespace Game::People::Module {

void RegisterModuleComponents() {
    Platform::RegisterPathComponents();
    Platform::ComponentRegistry::Register<PathfindingMoveModule>("PathfindingMoveModule");
}

}  // namespace Game::People::Module
