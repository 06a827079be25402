/*
 * Runs a pile from filling to removal. Units start in the available list; RemoveResource moves a
 * claimed one to the waiting list, and the unit's own OnTake later brings TakeResource, which
 * drops it from there. Claiming the last available unit starts a routine that waits for the
 * outstanding pick-ups and then shrinks the pile away. A merge moves the available units to
 * another pile and ends the emptied one the same way.
 */
#include "game/resources/ResourceContainer.hpp"

#include "game/resources/BaseResource.hpp"
#include "game/resources/RewardResourceInfoTable.hpp"
#include "game/types/ResourceType.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/tween/Tween.hpp"

#include <algorithm>
#include <string>

using namespace Platform;

namespace {

bool Contains(const std::vector<Ref<BaseResource>>& list, const BaseResource& resource) {
    return std::any_of(list.begin(), list.end(), [&resource](const Ref<BaseResource>& r) { return r == &resource; });
}

void Erase(std::vector<Ref<BaseResource>>& list, const BaseResource& resource) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [&resource](const Ref<BaseResource>& r) { return r == &resource; }),
        list.end());
}

}  // namespace

void ResourceContainer::Init(GroundedCallback onGroundedCallback, std::vector<ResourceCapacity> resourcesCapacity) {
    // Kept before any scale tween runs, because MergeContainer returns to this size.
    _startScale = GetTransform().LocalScale();
    // Only the first entry decides the pile's reported type, even in a mixed pile; an empty list
    // leaves it at Wood.
    if (!resourcesCapacity.empty()) _resourceType = resourcesCapacity.front().ResourceType();
    CreateResources(resourcesCapacity);
    if (RewardResourceInfoTable* table = rewardResourceInfoTable.Get()) table->SetActive(false);
    UpdateTable();
    // After placing: the placement's own OnTake must not reach the handler.
    for (const Ref<BaseResource>& resource : _awailableToGiveResources)
        if (resource) SubscribeResourceTakeEvents(*resource);
    Ref<ResourceContainer> self(this);
    SequenceHandle landing = Tween::Sequence();
    landing.AppendInterval(flyTime);
    landing.AppendCallback([self, onGroundedCallback] {
        if (self && onGroundedCallback) onGroundedCallback(*self);
    });
}

void ResourceContainer::CreateResources(std::vector<ResourceCapacity> resourcesCapacity) {
    Transform* parent = resourcePosition.Get();
    if (!parent) parent = &GetTransform();
    for (const ResourceCapacity& capacity : resourcesCapacity) {
        auto found = std::find_if(resourcesTemplates.begin(), resourcesTemplates.end(), [&capacity](const auto& t) {
            return t && t->ResourceType() == capacity.ResourceType();
        });
        if (found == resourcesTemplates.end()) {
            Log::Error(GetGameObject().Name() + ": no unit template for " + ResourceTypeName(capacity.ResourceType()) +
                       ", " + std::to_string(capacity.Count()) + " units not created");
            continue;
        }
        for (int i = 0; i < capacity.Count(); ++i) {
            BaseResource& resource = Instantiate(**found, parent);
            // No lower unit is passed, so the units share the parent's origin and are not linked
            // to one another. A count of 0 or less creates none.
            resource.SetResourcePosition(*parent, nullptr, 0.0f, 0.0f, 0.0f);
            _awailableToGiveResources.emplace_back(&resource);
        }
    }
}

// Counts available units only, so a claimed one is already left out, and emptied references are
// skipped. Three Wood and one Ore give 3, 0, 0, since types without a row are not counted.
void ResourceContainer::UpdateTable() {
    int wood = 0, rock = 0, food = 0;
    for (const Ref<BaseResource>& resource : _awailableToGiveResources) {
        if (!resource) continue;
        switch (resource->ResourceType()) {
            case ResourceType::Wood:
                ++wood;
                break;
            case ResourceType::Rock:
                ++rock;
                break;
            case ResourceType::Eat:
                ++food;
                break;
            default:
                break;
        }
    }
    if (RewardResourceInfoTable* table = rewardResourceInfoTable.Get()) table->UpdateValue(wood, rock, food);
}

void ResourceContainer::SubscribeResourceTakeEvents(BaseResource& resource) {
    Ref<ResourceContainer> self(this);
    Ref<BaseResource> unit(&resource);
    Event<>::Handle handle = resource.OnTake.Add([self, unit] {
        if (self && unit) self->TakeResource(*unit);
    });
    // The handle is stored with its unit so that DestroyContainer can remove this one listener and
    // leave others in place.
    _takeSubscriptions.push_back({unit, handle});
}

void ResourceContainer::RemoveResource(BaseResource& removedResource) {
    // A second claim of the same unit stops here, so it cannot enter the waiting list twice.
    if (!Contains(_awailableToGiveResources, removedResource)) return;
    Erase(_awailableToGiveResources, removedResource);
    _waitForTakeResources.emplace_back(&removedResource);
    if (_awailableToGiveResources.empty()) {
        // Set at the last claim, not the last pick-up: IsEmpty can be true while claimed units
        // still lie in the pile.
        _isEmpty = true;
        StartCoroutine(WaitForEmptyCorr());
    }
}

void ResourceContainer::TakeResource(BaseResource& resource) {
    // The counter changes here rather than in RemoveResource, so the label drops when the unit is
    // picked up, not when it is claimed.
    UpdateTable();
    if (!Contains(_waitForTakeResources, resource)) return;
    Erase(_waitForTakeResources, resource);
    resource.ClearSubscribe();
}

Routine ResourceContainer::WaitForEmptyCorr() {
    // A claimed unit destroyed before its pick-up no longer holds the pile up.
    co_await WaitUntil([this] {
        return std::none_of(_waitForTakeResources.begin(), _waitForTakeResources.end(),
                            [](const Ref<BaseResource>& r) { return bool(r); });
    });
    co_await WaitForSeconds(0.2);
    DestroyContainer();
}

void ResourceContainer::DestroyContainer() {
    // Both the waiting routine and a merge can arrive here; the flag keeps the shrink and the
    // destruction from being started twice.
    if (_destroying) return;
    _destroying = true;
    if (RewardResourceInfoTable* table = rewardResourceInfoTable.Get()) table->SetActive(false);
    // Handles are used only for units still available here. A unit that was taken or merged
    // elsewhere has had its listeners cleared, and may now carry another pile's.
    for (const TakeSubscription& subscription : _takeSubscriptions)
        if (subscription.resource && Contains(_awailableToGiveResources, *subscription.resource))
            subscription.resource->OnTake.Remove(subscription.handle);
    Ref<GameObject> object(&GetGameObject());
    // The object goes about 1.1 s after this call: 0.3 delay, 0.5 shrink, 0.3 until destruction.
    Tween::Scale(GetTransform(), glm::vec3(0.0f), 0.5f).SetDelay(0.3f).OnComplete([object] {
        if (object) Destroy(*object, 0.3);
    });
}

void ResourceContainer::MergeContainer(ResourceContainer& mergedContainer) {
    // Merging a pile into itself would otherwise end in destroying it.
    if (&mergedContainer == this) return;
    std::vector<Ref<BaseResource>> moved;
    // Claimed units are not moved; they stay in the other pile's waiting list.
    for (const Ref<BaseResource>& resource : mergedContainer._awailableToGiveResources)
        if (resource) moved.push_back(resource);
    mergedContainer._awailableToGiveResources.clear();
    if (!moved.empty()) {
        Transform* parent = resourcePosition.Get();
        if (!parent) parent = &GetTransform();
        for (const Ref<BaseResource>& resource : moved) _awailableToGiveResources.push_back(resource);
        // Before placing: each placement reaches the handler once, which only refreshes the
        // counter since these units were never claimed here.
        for (const Ref<BaseResource>& resource : moved) {
            if (!resource) continue;
            resource->ClearSubscribe();
            SubscribeResourceTakeEvents(*resource);
            resource->SetResourcePosition(*parent, nullptr, 0.0f, 0.0f, 0.0f);
        }
        Transform& self = GetTransform();
        // A merge during an earlier punch would otherwise start from an enlarged scale. With a
        // start scale of 1 and the default 1.3, the two yoyo loops go to 1.3 and back to 1 in 1.2
        // s.
        Tween::Kill(&self);
        self.SetLocalScale(_startScale);
        Tween::Scale(self, glm::vec3(1.0f) * mergePunchScale, 0.6f)
            .SetEase(Ease::OutBounce)
            .SetLoops(2, LoopType::Yoyo);
        UpdateTable();
    }
    // Comes last, after the moved units have been reparented, so they are no longer children of
    // the object about to be destroyed.
    mergedContainer.DestroyContainer();
}

// Init leaves the counter hidden, so it appears only once this is called.
void ResourceContainer::StartInfo() {
    if (RewardResourceInfoTable* table = rewardResourceInfoTable.Get()) table->SetActive(true);
}
