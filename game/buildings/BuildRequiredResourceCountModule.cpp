/*
 * Tracks one requirement as units pass from booked to delivered to landed. Booking takes places
 * out of the free count, SetOnePosition turns one booked place into a delivered one and starts the
 * unit's flight, and the end of that flight raises the landed count and notifies OnFillChange. A
 * unit should therefore be booked before it is set. DestroyPositions removes the anchor that the
 * flights aim at.
 */
#include "game/buildings/BuildRequiredResourceCountModule.hpp"

#include "game/resources/BaseResource.hpp"
#include "game/types/ResourceType.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/Engine.hpp"

#include <algorithm>
#include <string>

BuildRequiredResourceCountModule::BuildRequiredResourceCountModule(ResourceType storageType, int resourcePositionsCount,
                                                                   Platform::Transform& resourcesPosition)
    : _resourceType(storageType), _maxCapacity(resourcePositionsCount) {
    Platform::GameObject& anchor = Platform::GameObject::Create(
        std::string("(") + ResourceTypeName(storageType) + ") BuildPosition", &resourcesPosition);
    anchor.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    _anchor = &anchor;
}

int BuildRequiredResourceCountModule::BookPositionsCount(int requestPositionsCount) {
    // With capacity 12, 5 delivered and 4 booked, 3 places are free: a request for 5 books 3 and
    // returns 2. A negative request books nothing and comes back unchanged.
    int granted = std::max(0, std::min(requestPositionsCount, CountRequirableResources()));
    _bookedIn += granted;
    Platform::Log::Info(std::string(ResourceTypeName(_resourceType)) +
                        "   BOOKED IN Add:   " + std::to_string(_bookedIn));
    return requestPositionsCount - granted;
}

void BuildRequiredResourceCountModule::ReleasePositionsCount(int releasedPositionsCount) {
    const int released = std::max(0, std::min(releasedPositionsCount, _bookedIn));
    if (released == 0) return;
    _bookedIn -= released;
    Platform::Log::Info(std::string(ResourceTypeName(_resourceType)) +
                        "   BOOKED IN Release:   " + std::to_string(_bookedIn));
}

void BuildRequiredResourceCountModule::SetOnePosition(BaseResource& resource, bool useResource) {
    (void)useResource;
    // Booked and delivered change together, so their sum, and with it the free count and IsFill,
    // stays the same.
    _bookedIn -= 1;
    _deliveredCount += 1;
    Platform::Log::Info(std::string(ResourceTypeName(_resourceType)) +
                        "   Set build resource. Booked:   " + std::to_string(_bookedIn));
    Platform::GameObject* anchor = _anchor.Get();
    if (!anchor) {
        Platform::Log::Error(std::string(ResourceTypeName(_resourceType)) +
                             "   Set build resource after the build position was removed");
        return;
    }
    // The callback holds only a weak copy, which expires with the module, so a late landing
    // returns before it touches any member.
    std::weak_ptr<bool> alive = _alive;
    resource.UseResource(anchor->GetTransform(), 1.0f, 0.3f).OnComplete([this, alive] {
        if (alive.expired()) return;
        _landedCount += 1;
        OnFillChange.Invoke(this, _deliveredCount);
    });
}

void BuildRequiredResourceCountModule::DestroyPositions() {
    if (Platform::GameObject* anchor = _anchor.Get()) Platform::Destroy(*anchor);
    _anchor.Reset();
}
