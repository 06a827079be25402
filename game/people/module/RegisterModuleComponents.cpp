#include "game/people/module/RegisterModuleComponents.hpp"

#include "game/people/module/PathfindingMoveModule.hpp"
#include "game/people/module/WalkDemo.hpp"
#include "platform/path/AvoidanceController.hpp"
#include "platform/path/CapsuleMover.hpp"
#include "platform/path/GridObstacle.hpp"
#include "platform/path/PathGrid.hpp"
#include "platform/path/PathRequester.hpp"
#include "platform/scene/SceneFile.hpp"

namespace Game::People::Module {

// The module's references are read here, so the types they name are complete here.
void RegisterModuleComponents() {
    Platform::RegisterPathComponents();
    Platform::ComponentRegistry::Register<PathfindingMoveModule>("PathfindingMoveModule");
    Platform::ComponentRegistry::Register<WalkDemo>("WalkDemo");
}

}  // namespace Game::People::Module
