/*
 * Registers TapHandler under the same name as RegisterInputComponents does.
 */
#include "platform/input/TapHandler.hpp"

#include "platform/scene/SceneFile.hpp"

namespace Platform {

void Input::RegisterComponents() {
    ComponentRegistry::Register<TapHandler>("TapHandler");
}

}  // namespace Platform
