/*
 * Declares a control that adds a stored on/off state and a bool event to the press and tint
 * behaviour of Selectable.
 */
#pragma once

#include "platform/core/Event.hpp"
#include "platform/ui/Selectable.hpp"

namespace Platform {

// An on/off switch; `graphic` (a check mark) is shown while on.
class Toggle final : public ComponentBase<Toggle, Selectable> {
public:
    bool isOn = false;
    Ref<Graphic> graphic;
    template <typename V>
    void Fields(V& v) {
        // Visiting the base fields first gives a toggle interactable, targetGraphic and the three
        // colours as settings too.
        Selectable::Fields(v);
        v("isOn", isOn);
        v("graphic", graphic);
    }
    Event<bool> OnValueChanged;

    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Awake() override { ShowState(); }
    void OnPointerClick(const PointerEventData& event) override;
    void LateUpdate() override;

private:
    void ShowState();
};

}  // namespace Platform
