#include "platform/input/TapHandler.hpp"

#include "platform/scene/SceneFile.hpp"

namespace Platform {

void TapHandler::Load(const SceneNode& node) {
    SetEnabled(node.GetBool("enabled", true));
}

void RegisterInputComponents() {
    ComponentRegistry::Register<TapHandler>("TapHandler");
}

}  // namespace Platform
