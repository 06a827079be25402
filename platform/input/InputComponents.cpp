/*
 * Registers TapHandler with the component registry under the name "TapHandler".
 */
#include "platform/input/InputComponents.hpp"

#include "platform/input/TapHandler.hpp"
#include "platform/scene/SceneFile.hpp"

namespace Platform {

void RegisterInputComponents() {
    ComponentRegistry::Register<TapHandler>("TapHandler");
}

}  // namespace Platform
