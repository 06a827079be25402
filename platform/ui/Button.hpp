#pragma once

#include "platform/core/Event.hpp"
#include "platform/ui/Selectable.hpp"

namespace Platform {

// Raises OnClick when tapped while interactable.
class Button final : public ComponentBase<Button, Selectable> {
public:
    Event<> OnClick;

    void OnPointerClick(const PointerEventData& event) override;
    // As a tap would: only when interactable.
    void Press();
};

}  // namespace Platform
