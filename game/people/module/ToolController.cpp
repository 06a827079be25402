#include "game/people/module/ToolController.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneFile.hpp"

namespace Game::People::Module {

void ToolController::Load(const Platform::SceneNode& node) {
    const std::string name = node.GetString("miningType");
    if (!ParseMiningType(name, miningType))
        node.Child("miningType")
            .Fail("miningType must be one of Chop, Mining, Fishing, PickUp, None, not \"" + name + "\"");
}

void ToolController::SetActiveTool(bool active) {
    GetGameObject().SetActive(active);
}

}  // namespace Game::People::Module
