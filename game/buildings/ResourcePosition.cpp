/*
 * Moves a unit through one slot: assigned when sent, landed when its jump completes, cleared when
 * given out. Landing and giving raise OnSetStateChange, which the counters listen to.
 */
#include "game/buildings/ResourcePosition.hpp"

#include "game/resources/BaseResource.hpp"

void ResourcePosition::SetResource(BaseResource& storagedResource, bool useResource) {
    // The jump outlasts this call, so the callback holds references that it can check instead of
    // bare pointers.
    Platform::Ref<ResourcePosition> self(this);
    Platform::Ref<BaseResource> unit(&storagedResource);
    // A unit given out again before it landed must not mark the slot as holding one.
    auto land = [self, unit, useResource] {
        ResourcePosition* position = self.Get();
        if (position && (useResource || position->_storagedResource == unit)) position->Land();
    };
    if (useResource) {
        // Nothing in this class clears the flag, so a slot that consumed a unit stays non-empty
        // for good.
        _isUsed = true;
        storagedResource.UseResource(GetTransform(), 1.0f, 0.3f).OnComplete(land);
    } else {
        _storagedResource = &storagedResource;
        storagedResource.SetResourcePosition(GetTransform(), nullptr, 0.0f, 1.0f, 0.3f).OnComplete(land);
    }
}

void ResourcePosition::ForceSetResource(BaseResource& storagedResource) {
    _storagedResource = &storagedResource;
    storagedResource.SetResourcePosition(GetTransform(), nullptr, 0.0f, 0.0f, 0.0f);
    _isLanded = true;
}

BaseResource* ResourcePosition::GiveResource() {
    BaseResource* resource = _storagedResource.Get();
    // The slot is cleared before the event, so that listeners counting slots no longer see the
    // unit.
    _storagedResource.Reset();
    _isLanded = false;
    OnSetStateChange.Invoke();
    return resource;
}

void ResourcePosition::Land() {
    _isLanded = true;
    OnSetStateChange.Invoke();
}
