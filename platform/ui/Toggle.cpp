/*
 * Flips the switch on a click and keeps the mark's enabled state equal to isOn. LateUpdate repeats
 * this, so a direct write to isOn shows without an event.
 */
#include "platform/ui/Toggle.hpp"

#include "platform/ui/Graphic.hpp"

namespace Platform {

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    ShowState();
    OnValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    ShowState();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* mark = graphic.Get()) mark->SetEnabled(isOn);
}

}  // namespace Platform
