/*
 * Pointer clicks and direct presses take one path, which raises OnClick only while interactable.
 */
#include "platform/ui/Button.hpp"

#include "platform/ui/Graphic.hpp"

namespace Platform {

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

void Button::Press() {
    if (IsInteractable()) OnClick.Invoke();
}

}  // namespace Platform
