#pragma once

#include "platform/core/Event.hpp"
#include "platform/input/TapHandler.hpp"

namespace Game::People::Module {

// The worker's tap target: a tap on its collider raises OnClickPeople. It sits on an object of
// its own (with the collider), so switching the target off is switching that object off.
class TouchModule final : public Platform::ComponentBase<TouchModule, Platform::TapHandler> {
public:
    Platform::Event<> OnClickPeople;

    void HandleTap() override;
    // Enables or disables the tap target (its object).
    void SetActive(bool active);
};

}  // namespace Game::People::Module
