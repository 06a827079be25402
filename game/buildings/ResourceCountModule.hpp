#pragma once

#include "game/types/ResourceType.hpp"
#include "platform/core/Event.hpp"
#include "platform/scene/Ref.hpp"

#include <vector>

class BaseResource;
class ResourcePosition;

// The counter over the slots of one resource type, with room promised to incoming deliveries
// (BookedIn) and units promised to takers (BookedGet). Bookings are counts, not slots: the slot is
// chosen when a unit arrives (the first empty one) or leaves (the last filled one), so a place
// fills from the front of its list and empties from the back.
//
// Owned by its storage, which replaces it by a larger one as it grows; it listens to its slots
// only while it lives.
class ResourceCountModule {
public:
    Platform::Event<ResourceCountModule*, int> OnFillChange;

    ResourceCountModule(ResourceType storageType, std::vector<ResourcePosition*> resourcePositions, int bookedIn,
                        int bookedGet);
    ResourceCountModule(const ResourceCountModule&) = delete;
    ResourceCountModule& operator=(const ResourceCountModule&) = delete;
    ~ResourceCountModule();

    // Books room (inStorage) or units; returns the part of the request that was refused.
    int BookPositionsCount(int requestPositionsCount, bool inStorage);
    void UnbookPositionsCount(int requestPositionsCount, bool inStorage);
    // A booked unit arrives. Without an empty slot (a caller that did not book) the unit is
    // refused: it stays where it is, nothing is counted, a warning is logged and false returned.
    bool SetOnePosition(BaseResource& resource, bool useResource);
    // A booked unit leaves from the last filled slot; none if every slot is empty.
    BaseResource* GiveOnePosition();

    ResourceType GetResourceType() const { return _resourceType; }
    int BookedIn() const { return _bookedIn; }
    int BookedGet() const { return _bookedGet; }
    int MaxCapacity() const { return static_cast<int>(_resourcePositions.size()); }
    int CountFacticalResources() const;
    int CountRequirableResources() const;
    int CountCanGetResources() const;
    bool IsFill() const { return CountRequirableResources() == 0; }
    bool IsEmpty() const { return CountCanGetResources() == 0; }
    const std::vector<Platform::Ref<ResourcePosition>>& Positions() const { return _resourcePositions; }

private:
    struct Subscription {
        Platform::Ref<ResourcePosition> position;
        Platform::Event<>::Handle handle;
    };

    ResourceType _resourceType;
    std::vector<Platform::Ref<ResourcePosition>> _resourcePositions;
    std::vector<Subscription> _subscriptions;
    int _bookedIn;
    int _bookedGet;
};
