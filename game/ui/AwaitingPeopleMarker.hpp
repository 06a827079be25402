#pragma once

#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

class PeopleController;
class PeoplesManager;

namespace Platform {
class GameObject;
class RectTransform;
}  // namespace Platform

namespace Game::UI {

// Shows the player the worker that a tower level has called and that waits for its tap: a
// marker that hangs over the worker's head wherever it walks or sits, and a line saying what to
// do. Both go as soon as nobody waits, and they show during the tutorial and after it alike.
//
// Scene settings: "peoplesManager", "marker" (pivot at the tip that touches the head), "hint"
// (the line's panel), "headHeight" (world units above the worker's feet that the tip points at).
class AwaitingPeopleMarker final : public Platform::ComponentBase<AwaitingPeopleMarker> {
public:
    Platform::Ref<PeoplesManager> peoplesManager;
    Platform::Ref<Platform::RectTransform> marker;
    Platform::Ref<Platform::GameObject> hint;
    float headHeight = 1.6f;

    template <typename V>
    void Fields(V& v) {
        v("peoplesManager", peoplesManager);
        v("marker", marker);
        v("hint", hint);
        v("headHeight", headHeight);
    }

    void LateUpdate() override;

    // The worker the marker points at now, if any.
    PeopleController* Awaiting() const;

private:
    void Place(const PeopleController& people);
};

}  // namespace Game::UI
