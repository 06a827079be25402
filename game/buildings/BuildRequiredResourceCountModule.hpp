#pragma once

#include "game/types/ResourceType.hpp"
#include "platform/core/Event.hpp"
#include "platform/scene/Ref.hpp"

#include <memory>

namespace Platform {
class GameObject;
class Transform;
}  // namespace Platform

class BaseResource;

// The counter of one construction requirement (for example 12 Wood). It has no slots: delivered
// units fly to one anchor and are consumed there.
//
// Created by the building at the start of a level's construction (held by shared pointer, so that
// requirement records can link to it weakly); the building destroys the anchor and drops it once
// the last unit has landed.
class BuildRequiredResourceCountModule {
public:
    Platform::Event<BuildRequiredResourceCountModule*, int> OnFillChange;

    BuildRequiredResourceCountModule(ResourceType storageType, int resourcePositionsCount,
                                     Platform::Transform& resourcesPosition);
    BuildRequiredResourceCountModule(const BuildRequiredResourceCountModule&) = delete;
    BuildRequiredResourceCountModule& operator=(const BuildRequiredResourceCountModule&) = delete;

    // Returns the part of the request that was not booked.
    int BookPositionsCount(int requestPositionsCount);
    // Gives back booked places whose units will not come (at most what is booked).
    void ReleasePositionsCount(int releasedPositionsCount);
    // The unit is consumed at the anchor whatever useResource says.
    void SetOnePosition(BaseResource& resource, bool useResource);
    void DestroyPositions();

    ResourceType GetResourceType() const { return _resourceType; }
    int MaxCapacity() const { return _maxCapacity; }
    int DeliveredCount() const { return _deliveredCount; }
    int LandedCount() const { return _landedCount; }
    int BookedIn() const { return _bookedIn; }
    int CountRequirableResources() const { return _maxCapacity - _deliveredCount - _bookedIn; }
    bool IsFill() const { return _maxCapacity == _deliveredCount + _bookedIn; }
    bool IsFillFactical() const { return _maxCapacity == _landedCount; }
    Platform::GameObject* Anchor() const { return _anchor.Get(); }

private:
    ResourceType _resourceType;
    int _maxCapacity;
    int _deliveredCount = 0;
    int _landedCount = 0;
    int _bookedIn = 0;
    Platform::Ref<Platform::GameObject> _anchor;
    // Landing callbacks outlive nothing: they check this before touching the module.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
