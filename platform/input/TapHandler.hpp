#pragma once

#include "platform/core/Event.hpp"
#include "platform/scene/Component.hpp"

namespace Platform {

// Receives taps on a world object: a tap whose camera ray hits a collider nearest runs every
// enabled TapHandler on the collider's object, or, when it has none, on the nearest object
// above it that has. Subscribe to OnTap, or derive and override HandleTap (the default raises
// OnTap).
class TapHandler : public ComponentBase<TapHandler> {
public:
    Event<> OnTap;

    virtual void HandleTap() { OnTap.Invoke(); }

    template <typename V>
    void Fields(V& v) {
        EnabledField(v);
    }
};

namespace Input {
// Makes "TapHandler" available to scene files.
void RegisterComponents();
}  // namespace Input

}  // namespace Platform
