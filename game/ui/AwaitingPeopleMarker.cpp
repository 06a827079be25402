#include "game/ui/AwaitingPeopleMarker.hpp"

#include "game/people/PeopleController.hpp"
#include "game/people/PeoplesManager.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiSystem.hpp"

namespace Game::UI {

PeopleController* AwaitingPeopleMarker::Awaiting() const {
    const PeoplesManager* manager = peoplesManager.Get();
    if (!manager) return nullptr;
    // The tower calls one worker a level, in the list's order: the first one waiting is the one.
    for (const Platform::Ref<PeopleController>& people : manager->peoples)
        if (people && people->IsAwaitActivate()) return people.Get();
    return nullptr;
}

void AwaitingPeopleMarker::LateUpdate() {
    PeopleController* waiting = Awaiting();
    if (Platform::GameObject* line = hint.Get(); line && line->ActiveSelf() != (waiting != nullptr))
        line->SetActive(waiting != nullptr);
    Platform::RectTransform* shown = marker.Get();
    if (!shown) return;
    Platform::GameObject& markerObject = shown->GetGameObject();
    // A run that never shows its frames (a headless run of the game) has nobody to point for.
    const bool place = waiting && GetGameObject().GetEngine().FramesShown() && Platform::Camera::Main();
    if (markerObject.ActiveSelf() != place) markerObject.SetActive(place);
    if (place) Place(*waiting);
}

void AwaitingPeopleMarker::Place(const PeopleController& people) {
    Platform::RectTransform* own = marker.Get();
    const Platform::Transform* parentTransform = own->GetTransform().Parent();
    const Platform::RectTransform* parent =
        parentTransform ? parentTransform->GetGameObject().GetComponent<Platform::RectTransform>() : nullptr;
    if (!parent) return;
    // The parent's place on screen comes from the layout, made on demand.
    GetGameObject().GetEngine().Service<Platform::UiSystem>().Layout();
    const Platform::UiRect& area = parent->PixelRect();
    const glm::vec2 perUnit = parent->PixelsPerUnit();
    if (area.width <= 0 || perUnit.x <= 0 || perUnit.y <= 0) return;
    const glm::vec3 head =
        Platform::Camera::Main()->WorldToScreenPoint(people.GetTransform().Position() + glm::vec3(0, headHeight, 0));
    // Behind the camera (view depth not positive) there is no place to point at.
    if (head.z <= 0.0f) return;
    own->anchorMin = own->anchorMax = glm::vec2(0.0f);
    own->anchoredPosition = glm::vec2((head.x - area.x) / perUnit.x, (area.YMax() - head.y) / perUnit.y);
}

}  // namespace Game::UI
