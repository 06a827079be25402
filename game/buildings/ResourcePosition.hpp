#pragma once

#include "platform/core/Event.hpp"
#include "platform/scene/Component.hpp"

class BaseResource;

// One slot of a storage, a bush or a stage: holds at most one resource unit. The unit is assigned
// as soon as it is sent (so two workers never aim at the same slot) and counts as landed only
// when its jump has ended.
class ResourcePosition final : public Platform::ComponentBase<ResourcePosition> {
public:
    // Raised when a unit has landed here and when a unit is taken out.
    Platform::Event<> OnSetStateChange;

    // A clone starts empty, with no listeners of its own.

    // Sends a unit here with a jump; with useResource the unit is consumed here instead of kept.
    void SetResource(BaseResource& storagedResource, bool useResource);
    // Places a unit at once, without animation and without raising OnSetStateChange.
    void ForceSetResource(BaseResource& storagedResource);
    // Takes the unit out (none if the slot holds none).
    BaseResource* GiveResource();

    bool IsEmpty() const { return !_storagedResource && !_isUsed; }
    bool IsEmptyFactical() const { return !_isLanded; }
    bool IsUsed() const { return _isUsed; }
    BaseResource* StoragedResource() const { return _storagedResource.Get(); }

private:
    void Land();

    Platform::Ref<BaseResource> _storagedResource;
    bool _isUsed = false;
    bool _isLanded = false;
};
