/*
 * Counts filled, free and takeable slots by scanning them on demand, and keeps two running totals
 * for bookings in and out. A delivery is booked, then arrives through SetOnePosition; a take is
 * booked, then leaves through GiveOnePosition, and both steps use up one booking. Slot events are
 * passed on as OnFillChange with a fresh count.
 */
#include "game/buildings/ResourceCountModule.hpp"

#include "game/buildings/ResourcePosition.hpp"
#include "game/resources/BaseResource.hpp"
#include "game/types/ResourceType.hpp"
#include "platform/core/Log.hpp"

#include <algorithm>
#include <string>

namespace {

void Trace(ResourceType type, const char* what, int value) {
    Platform::Log::Info(std::string(ResourceTypeName(type)) + what + std::to_string(value));
}

}  // namespace

ResourceCountModule::ResourceCountModule(ResourceType storageType, std::vector<ResourcePosition*> resourcePositions,
                                         int bookedIn, int bookedGet)
    : _resourceType(storageType), _bookedIn(bookedIn), _bookedGet(bookedGet) {
    _resourcePositions.reserve(resourcePositions.size());
    for (ResourcePosition* position : resourcePositions) {
        // A null entry keeps its place in the list, so MaxCapacity() includes it while the three
        // counts skip it.
        _resourcePositions.emplace_back(position);
        if (!position) continue;
        // The callback holds a bare this, so the destructor has to remove it.
        Platform::Event<>::Handle handle =
            position->OnSetStateChange.Add([this] { OnFillChange.Invoke(this, CountFacticalResources()); });
        _subscriptions.push_back({Platform::Ref<ResourcePosition>(position), handle});
    }
}

// The slots can outlive this counter, since a growing storage swaps counters over the same slots;
// a listener left behind would call into a destroyed object.
ResourceCountModule::~ResourceCountModule() {
    for (const Subscription& subscription : _subscriptions)
        if (ResourcePosition* position = subscription.position.Get())
            position->OnSetStateChange.Remove(subscription.handle);
}

// A unit still in its jump is included, as its slot is assigned when the unit is sent.
int ResourceCountModule::CountFacticalResources() const {
    return static_cast<int>(std::count_if(_resourcePositions.begin(), _resourcePositions.end(),
                                          [](const auto& p) { return p && !p->IsEmpty(); }));
}

int ResourceCountModule::CountRequirableResources() const {
    int empty = static_cast<int>(std::count_if(_resourcePositions.begin(), _resourcePositions.end(),
                                               [](const auto& p) { return p && p->IsEmpty(); }));
    // With 10 slots, 4 of them assigned and 2 bookings in, 10 - 4 - 2 = 4 more units can be
    // booked.
    return empty - _bookedIn;
}

int ResourceCountModule::CountCanGetResources() const {
    // Landed units count here, not assigned ones, so a taker is not promised a unit that is still
    // in the air.
    int landed = static_cast<int>(std::count_if(_resourcePositions.begin(), _resourcePositions.end(),
                                                [](const auto& p) { return p && !p->IsEmptyFactical(); }));
    return landed - _bookedGet;
}

int ResourceCountModule::BookPositionsCount(int requestPositionsCount, bool inStorage) {
    int granted;
    if (inStorage) {
        // A request for 5 with room for 3 grants 3 and returns 2. The floor at 0 stops a negative
        // amount from shrinking the bookings.
        granted = std::max(0, std::min(requestPositionsCount, CountRequirableResources()));
        _bookedIn += granted;
        Trace(_resourceType, "   BOOKED IN Add:   ", _bookedIn);
    } else {
        granted = std::max(0, std::min(requestPositionsCount, CountCanGetResources()));
        _bookedGet += granted;
        Trace(_resourceType, "   BOOKED OUT Add:   ", _bookedGet);
    }
    return requestPositionsCount - granted;
}

void ResourceCountModule::UnbookPositionsCount(int requestPositionsCount, bool inStorage) {
    // No floor: callers release at most what they booked.
    if (inStorage) {
        _bookedIn -= requestPositionsCount;
        Trace(_resourceType, "   UNBOOKED IN :   ", _bookedIn);
    } else {
        _bookedGet -= requestPositionsCount;
        Trace(_resourceType, "   UNBOOKED OUT :   ", _bookedGet);
    }
}

bool ResourceCountModule::SetOnePosition(BaseResource& resource, bool useResource) {
    auto slot = std::find_if(_resourcePositions.begin(), _resourcePositions.end(),
                             [](const auto& p) { return p && p->IsEmpty(); });
    if (slot == _resourcePositions.end()) {
        // Only a caller that did not book gets here; its unit is left where it is for it to keep.
        Platform::Log::Warning(
            std::string(ResourceTypeName(_resourceType)) +
            "   SetOnePosition: no empty slot, the unit was not taken (booked in: " + std::to_string(_bookedIn) + ")");
        return false;
    }
    // The booking turns into an assigned slot: the empty slots and the bookings both drop by one,
    // so the room left for others stays the same.
    _bookedIn -= 1;
    Trace(_resourceType, "   BOOKED IN REDUCE:   ", _bookedIn);
    (*slot)->SetResource(resource, useResource);
    return true;
}

BaseResource* ResourceCountModule::GiveOnePosition() {
    // The floor keeps a take without a booking from making the total negative, which would offer
    // more units than have landed.
    _bookedGet = std::max(_bookedGet - 1, 0);
    // The test is IsEmpty(), so a unit still jumping can be handed out; its slot then ignores the
    // landing.
    for (auto it = _resourcePositions.rbegin(); it != _resourcePositions.rend(); ++it)
        if (*it && !(*it)->IsEmpty()) return (*it)->GiveResource();
    return nullptr;
}
