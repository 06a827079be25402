/*
 * Shows or hides a tool by switching its whole game object on or off.
 */
#include "game/people/module/ToolController.hpp"

#include "platform/scene/GameObject.hpp"

namespace Game::People::Module {

void ToolController::SetActiveTool(bool active) {
    GetGameObject().SetActive(active);
}

}  // namespace Game::People::Module
