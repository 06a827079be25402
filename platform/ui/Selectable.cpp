/*
 * Works out whether a control can be used and lays the matching tint over its graphic. The
 * pointer, disable and per-frame hooks all end in ApplyTint, which asks IsInteractable. Both draw
 * on the lookups FindAround keeps until the tree version changes.
 */
#include "platform/ui/Selectable.hpp"

#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"

namespace Platform {

void Selectable::FindAround() const {
    const GameObject& object = GetGameObject();
    const uint64_t version = object.GetEngine().TreeVersion(object);
    if (version == _foundAt) return;
    _groups.clear();
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (CanvasGroup* group = t->GetGameObject().GetComponent<CanvasGroup>()) _groups.push_back(group);
    _ownGraphic = object.GetComponent<Graphic>();
    _foundAt = version;
}

bool Selectable::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    FindAround();
    for (const CanvasGroup* group : _groups)
        if (group->Enabled() && !group->interactable) return false;
    return true;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    // A press that begins while the control is unusable is not recorded, so it doesn't show as
    // pressed if use is allowed mid-press.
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
    if (!graphic) {
        FindAround();
        graphic = _ownGraphic;
    }
    if (!graphic) return;
    // Disabled outranks pressed: a control switched off while held takes disabledColor even though
    // _pressed is still true.
    graphic->SetTint(!IsInteractable() ? disabledColor : (_pressed ? pressedColor : normalColor));
}

}  // namespace Platform
