#pragma once

#include "game/people/InventoryCapacityLevel.hpp"
#include "game/types/ResourceType.hpp"
#include "platform/scene/Fields.hpp"
#include "platform/scene/Ref.hpp"

#include <vector>

namespace Platform {
class SceneNode;
class Transform;
}  // namespace Platform

class BaseResource;
class PeoplesUpgradeManager;

// The worker's inventory: a physical stack of units on its back, bottom first. A unit put on it
// flies onto the unit below (or the back anchor) and hangs there by its joint; the stack only
// keeps the order and the limits. Part of its worker, set in the scene with it.
class StackModule {
public:
    Platform::Ref<Platform::Transform> baseResource;
    float resourceDeltaDistance = 0.4f;
    float jumpHeight = 1.0f;
    float setDuration = 0.3f;
    std::vector<InventoryCapacityLevel> capacityLevels;

    StackModule() = default;
    // A copy (a worker cloned from its template) takes the tuning only, never carried units.
    StackModule(const StackModule& other);
    StackModule& operator=(const StackModule& other);

    // The anchor is a reference into the worker's own hierarchy.
    template <typename V>
    void Fields(V& v) {
        v("baseResource", baseResource);
        v("resourceDeltaDistance", resourceDeltaDistance);
        v("jumpHeight", jumpHeight);
        v("setDuration", setDuration, Platform::NotNegative());
        v("capacityLevels", capacityLevels, Platform::Required());
        v.Check(!capacityLevels.empty(), "capacityLevels needs at least one row");
    }

    void Init(const PeoplesUpgradeManager* upgradeManager);
    int ResourceCount() const;
    // The carrying limit for the type at the current Inventory level; levels past the table
    // keep its last row.
    int MaxResourceCount(ResourceType resourceType) const;
    // Puts the unit on top; the count rises at once, before it has landed.
    void TakeResource(BaseResource* resource);
    // Takes the top (fromUp) or the bottom unit off; the caller moves it on.
    BaseResource* GiveResource(bool fromUp);
    // Puts a unit that could not be handed over back on top, without a new jump when it never
    // left (it is still where it was).
    void ReturnResource(BaseResource& resource, bool toUp);

    // The carried units, bottom first.
    std::vector<BaseResource*> TakenResources() const;

private:
    void Prune();

    std::vector<Platform::Ref<BaseResource>> _takenResources;
    Platform::Ref<const PeoplesUpgradeManager> _upgradeManager;
};
