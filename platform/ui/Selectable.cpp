/*
 * Decides whether a control can be used and tints its graphic to match. Pointer events only record
 * the press; the colour is worked out afresh on each call, and LateUpdate repeats it so that
 * changed fields or canvas groups show.
 */
#include "platform/ui/Selectable.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"

namespace Platform {

bool Selectable::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    // Starts at the control's own transform, so a group on the same object counts.
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (CanvasGroup* group = t->GetGameObject().GetComponent<CanvasGroup>())
            if (group->Enabled() && !group->interactable) return false;
    return true;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    _pressed = IsInteractable();
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    _pressed = false;
    ApplyTint();
}

void Selectable::LateUpdate() {
    ApplyTint();
}

void Selectable::OnDisable() {
    _pressed = false;
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* graphic = targetGraphic.Get();
    if (!graphic) graphic = GetGameObject().GetComponent<Graphic>();
    if (!graphic) return;
    graphic->SetTint(!IsInteractable() ? disabledColor : (_pressed ? pressedColor : normalColor));
}

}  // namespace Platform
