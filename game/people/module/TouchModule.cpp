/*
 * Passes a tap on to the OnClickPeople subscribers and switches its own object on or off.
 */
#include "game/people/module/TouchModule.hpp"

#include "platform/scene/GameObject.hpp"

namespace Game::People::Module {

void TouchModule::HandleTap() {
    OnClickPeople.Invoke();
}

void TouchModule::SetActive(bool active) {
    GetGameObject().SetActive(active);
}

}  // namespace Game::People::Module
