#include "platform/input/TapHandler.hpp"

#include "platform/scene/SceneFile.hpp"

namespace Platform {

void TapHandler::Load(const SceneNode& node) {
    SetEnabled(node.GetBool("enabled", true));
}

}  // namespace Platform
