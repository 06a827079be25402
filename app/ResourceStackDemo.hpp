#pragma once

#include "platform/routine/Routine.hpp"
#include "platform/scene/Component.hpp"

namespace Platform {
class Transform;
}  // namespace Platform

class BaseResource;
class ResourceContainer;

namespace App {

// The demo scene's show of the unit machinery: a pile falls and lands, a carrier stacks its units
// on its back one by one (claim, then pick-up, as workers do), then walks to and fro so that the
// jointed stack sways and settles. Not used by the game itself.
class ResourceStackDemo final : public Platform::ComponentBase<ResourceStackDemo> {
public:
    Platform::Ref<ResourceContainer> pileTemplate;
    Platform::Ref<Platform::Transform> carrier;
    Platform::Ref<Platform::Transform> back;
    int count = 12;
    float spacing = 0.3f;
    float dropHeight = 6.0f;
    float walkDistance = 3.0f;

    template <typename V>
    void Fields(V& v) {
        v("pileTemplate", pileTemplate);
        v("carrier", carrier);
        v("back", back);
        v("count", count, Platform::AtLeast(1));
        v("spacing", spacing);
        v("dropHeight", dropHeight);
        v("walkDistance", walkDistance);
    }

    void Start() override;

    int StackHeight() const { return _stackHeight; }
    ResourceContainer* Pile() const { return _pile.Get(); }

private:
    Platform::Routine DemoCorr();

    Platform::Ref<ResourceContainer> _pile;
    bool _landed = false;
    int _stackHeight = 0;
};

}  // namespace App
