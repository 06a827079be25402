#pragma once

#include "game/types/ResourceCapacity.hpp"
#include "platform/core/Event.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/scene/Component.hpp"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace Platform {
class Transform;
}  // namespace Platform

class BaseResource;
class RewardResourceInfoTable;

// A pile of units dropped by a reward or a purchase. Created from a template by the resource
// manager; it lands after flyTime, hands its units out one claim at a time, and shrinks away by
// itself once the last claimed unit has been picked up. It owns its units until they are picked
// up and never destroys them itself.
class ResourceContainer final : public Platform::ComponentBase<ResourceContainer> {
public:
    using GroundedCallback = std::function<void(ResourceContainer&)>;

    std::vector<Platform::Ref<BaseResource>> resourcesTemplates;
    Platform::Ref<Platform::Transform> resourcePosition;
    float mergePunchScale = 1.3f;
    float flyTime = 4.0f;
    Platform::Ref<RewardResourceInfoTable> rewardResourceInfoTable;

    // A clone takes the template's settings, not its units.
    template <typename V>
    void Fields(V& v) {
        v("resourcesTemplates", resourcesTemplates);
        v("resourcePosition", resourcePosition);
        v("mergePunchScale", mergePunchScale);
        v("flyTime", flyTime, Platform::NotNegative());
        v("rewardResourceInfoTable", rewardResourceInfoTable);
    }

    // Fills the pile and starts its landing timer. Every entry's type needs a template; an entry
    // without one is skipped with an error line.
    void Init(GroundedCallback onGroundedCallback, std::vector<ResourceCapacity> resourcesCapacity);
    // A worker has claimed the unit.
    void RemoveResource(BaseResource& removedResource);
    void MergeContainer(ResourceContainer& mergedContainer);
    void StartInfo();

    ::ResourceType ResourceType() const { return _resourceType; }
    bool IsEmpty() const { return _isEmpty; }
    const std::vector<Platform::Ref<BaseResource>>& CreatedResources() const { return _awailableToGiveResources; }
    const std::vector<Platform::Ref<BaseResource>>& WaitForTakeResources() const { return _waitForTakeResources; }

private:
    struct TakeSubscription {
        Platform::Ref<BaseResource> resource;
        Platform::Event<>::Handle handle;
    };

    void UpdateTable();
    void CreateResources(std::vector<ResourceCapacity> resourcesCapacity);
    void SubscribeResourceTakeEvents(BaseResource& resource);
    void TakeResource(BaseResource& resource);
    Platform::Routine WaitForEmptyCorr();
    void DestroyContainer();

    ::ResourceType _resourceType = ::ResourceType::Wood;
    bool _isEmpty = false;
    std::vector<Platform::Ref<BaseResource>> _awailableToGiveResources;
    std::vector<Platform::Ref<BaseResource>> _waitForTakeResources;
    std::vector<TakeSubscription> _takeSubscriptions;
    glm::vec3 _startScale{1.0f};
    bool _destroying = false;
};
