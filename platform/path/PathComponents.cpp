/*
 * Adds GridObstacle to the component registry under its own type name.
 */
#include "platform/path/PathComponents.hpp"

#include "platform/path/GridObstacle.hpp"
#include "platform/scene/SceneFile.hpp"

namespace Platform {

void RegisterPathComponents() {
    ComponentRegistry::Register<GridObstacle>("GridObstacle");
}

}  // namespace Platform
