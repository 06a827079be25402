#include "game/ui/TutorialHighlight.hpp"

#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/UiSystem.hpp"

namespace Game::UI {

Platform::RectTransform* TutorialHighlight::Target() {
    if (!_target && !target.empty())
        if (Platform::GameObject* found = GetGameObject().GetEngine().Find(target))
            _target = Platform::Ref<Platform::RectTransform>(found->GetComponent<Platform::RectTransform>());
    Platform::RectTransform* control = _target.Get();
    return control && control->GetGameObject().ActiveInHierarchy() ? control : nullptr;
}

bool TutorialHighlight::Showing() const {
    const Platform::GameObject* shown = visual.Get();
    return GetGameObject().ActiveInHierarchy() && shown && shown->ActiveSelf();
}

void TutorialHighlight::OnEnable() {
    _scrollPending = scrollRect.Get() != nullptr;
    _scrollFrames = 0;
}

void TutorialHighlight::LateUpdate() {
    Platform::Engine& engine = GetGameObject().GetEngine();
    // A run that never shows its frames (a headless run of the game) has nobody to point at.
    if (!engine.FramesShown()) return;
    // The layout is made on demand (for drawing or a tap); the control's place is read from it.
    engine.Service<Platform::UiSystem>().Layout();
    Platform::RectTransform* control = Target();
    Platform::RectTransform* own = GetGameObject().GetComponent<Platform::RectTransform>();
    const Platform::Transform* parentTransform = GetTransform().Parent();
    const Platform::RectTransform* parent =
        parentTransform ? parentTransform->GetGameObject().GetComponent<Platform::RectTransform>() : nullptr;
    // A control not laid out yet has no size; wait for the layout rather than cover a point.
    const bool placed = control && own && parent && control->PixelRect().width > 0 && parent->PixelRect().width > 0;
    if (Platform::GameObject* shown = visual.Get(); shown && shown->ActiveSelf() != placed) shown->SetActive(placed);
    if (!placed) return;
    // A control taller than the view never fits: give up after a second or two.
    if (_scrollPending && ++_scrollFrames > 60) _scrollPending = false;
    if (_scrollPending) ScrollIntoView(*control);

    // Anchored at the parent's lower left corner, centred on the control.
    const Platform::UiRect& area = parent->PixelRect();
    const Platform::UiRect& at = control->PixelRect();
    const glm::vec2 perUnit = parent->PixelsPerUnit();
    if (perUnit.x <= 0 || perUnit.y <= 0) return;
    own->anchorMin = own->anchorMax = glm::vec2(0.0f);
    own->pivot = glm::vec2(0.5f);
    const glm::vec2 centre = at.Center();
    own->anchoredPosition = glm::vec2((centre.x - area.x) / perUnit.x, (area.YMax() - centre.y) / perUnit.y);
    own->sizeDelta = at.Size() / perUnit + glm::vec2(2.0f * padding);
}

// Scrolls until the whole list entry that holds the control is inside the list's view, then
// leaves the scrolling to the player.
void TutorialHighlight::ScrollIntoView(const Platform::RectTransform& control) {
    Platform::ScrollRect* scroll = scrollRect.Get();
    const Platform::RectTransform* view =
        scroll ? scroll->GetGameObject().GetComponent<Platform::RectTransform>() : nullptr;
    if (!view || view->PixelRect().height <= 0) return;
    // The entry is the child of the list's content that holds the control.
    const Platform::RectTransform* entry = &control;
    const Platform::RectTransform* content = scroll->content.Get();
    const Platform::RectTransform* candidate = &control;
    for (const Platform::Transform* up = control.GetTransform().Parent(); content && up; up = up->Parent()) {
        if (&up->GetGameObject() == &content->GetGameObject()) {
            entry = candidate;
            break;
        }
        if (const auto* rect = up->GetGameObject().GetComponent<Platform::RectTransform>()) candidate = rect;
    }
    const Platform::UiRect& shown = view->PixelRect();
    const Platform::UiRect& at = entry->PixelRect();
    const float perStep = Platform::ScrollRect::kWheelStep * view->PixelsPerUnit().y;
    if (perStep <= 0) return;
    if (at.y < shown.y) {
        scroll->ScrollBy((shown.y - at.y) / perStep);
    } else if (at.YMax() > shown.YMax()) {
        scroll->ScrollBy(-(at.YMax() - shown.YMax()) / perStep);
    } else {
        _scrollPending = false;
    }
}

}  // namespace Game::UI
