#include "game/people/module/TouchModule.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneFile.hpp"

namespace Game::People::Module {

void TouchModule::Load(const Platform::SceneNode& node) {
    SetEnabled(node.GetBool("enabled", Enabled()));
}

void TouchModule::HandleTap() {
    OnClickPeople.Invoke();
}

void TouchModule::SetActive(bool active) {
    GetGameObject().SetActive(active);
}

}  // namespace Game::People::Module
