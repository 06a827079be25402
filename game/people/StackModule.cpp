/*
 * Keeps the order of the units a worker carries and works out how many it may carry. The vector
 * runs from bottom to top, so its back is the unit the next one lands on. Units are held by scene
 * references that turn empty when a unit is destroyed; taking and giving clear these out first,
 * while the const queries skip them.
 */
#include "game/people/StackModule.hpp"

#include "game/people/upgrades/PeoplesUpgradeManager.hpp"
#include "game/resources/BaseResource.hpp"
#include "game/types/DebugX.hpp"
#include "platform/scene/Transform.hpp"

#include <algorithm>
#include <string>

using Morlun::Types::DebugX;

void StackModule::Init(const PeoplesUpgradeManager* upgradeManager) {
    _upgradeManager = upgradeManager;
}

// Neither the carried units nor the upgrade manager is copied. Until its own Init runs, a copy
// therefore reads its capacity at level 0.
StackModule::StackModule(const StackModule& other)
    : baseResource(other.baseResource),
      resourceDeltaDistance(other.resourceDeltaDistance),
      jumpHeight(other.jumpHeight),
      setDuration(other.setDuration),
      capacityLevels(other.capacityLevels) {}

// The target keeps the units it already carries and its own upgrade manager; just the tuning is
// replaced.
StackModule& StackModule::operator=(const StackModule& other) {
    if (this != &other) {
        baseResource = other.baseResource;
        resourceDeltaDistance = other.resourceDeltaDistance;
        jumpHeight = other.jumpHeight;
        setDuration = other.setDuration;
        capacityLevels = other.capacityLevels;
    }
    return *this;
}

void StackModule::Prune() {
    // A unit destroyed while carried (the scene going away) is no longer on the stack.
    _takenResources.erase(std::remove_if(_takenResources.begin(), _takenResources.end(),
                                         [](const Platform::Ref<BaseResource>& unit) { return !unit; }),
                          _takenResources.end());
}

// Counts live units instead of using the vector's size, since a const method cannot prune.
int StackModule::ResourceCount() const {
    return static_cast<int>(std::count_if(_takenResources.begin(), _takenResources.end(),
                                          [](const Platform::Ref<BaseResource>& unit) { return bool(unit); }));
}

// The level is clamped to the table: with three rows, level 5 reads row 2 and a negative level
// reads row 0. An empty table gives 0, which also keeps size() - 1 from wrapping around.
int StackModule::MaxResourceCount(ResourceType resourceType) const {
    if (capacityLevels.empty()) return 0;
    int level = _upgradeManager ? _upgradeManager->GetUpgradeLevel(PeopleUpgradeType::Inventory) : 0;
    size_t row = std::min(static_cast<size_t>(std::max(level, 0)), capacityLevels.size() - 1);
    return capacityLevels[row].GetMaxResourceCount(resourceType);
}

// The carrying limit is left to the caller.
void StackModule::TakeResource(BaseResource* resource) {
    if (!resource) return;
    Prune();
    // Read before the new unit is added, or the unit would be given itself as its support. Pruning
    // first matters too: a destroyed unit at the back would give null here and hide the live ones
    // below it. Null means the stack was empty.
    BaseResource* top = _takenResources.empty() ? nullptr : _takenResources.back().Get();
    _takenResources.emplace_back(resource);
    if (Platform::Transform* anchor = baseResource.Get())
        resource->SetResourcePosition(*anchor, top, resourceDeltaDistance, jumpHeight, setDuration);
    DebugX::ColorMessage("Стало ресурсов - " + std::to_string(ResourceCount()), DebugX::Cyan);
}

// Returns null when nothing live is carried. The units that stay keep their order, and none of
// them is moved here.
BaseResource* StackModule::GiveResource(bool fromUp) {
    Prune();
    if (_takenResources.empty()) {
        DebugX::ColorMessage("Осталось ресурсов - 0", DebugX::Cyan);
        return nullptr;
    }
    BaseResource* unit;
    if (fromUp) {
        unit = _takenResources.back().Get();
        _takenResources.pop_back();
    } else {
        unit = _takenResources.front().Get();
        _takenResources.erase(_takenResources.begin());
    }
    DebugX::ColorMessage("Осталось ресурсов - " + std::to_string(ResourceCount()), DebugX::Cyan);
    return unit;
}

// Restores the order only, with no call to SetResourcePosition. toUp should match the fromUp used
// to take the unit off, so that it returns to the same end.
void StackModule::ReturnResource(BaseResource& resource, bool toUp) {
    if (toUp)
        _takenResources.emplace_back(&resource);
    else
        _takenResources.insert(_takenResources.begin(), Platform::Ref<BaseResource>(&resource));
}

// The list is a copy, so units may be given away while walking it.
std::vector<BaseResource*> StackModule::TakenResources() const {
    std::vector<BaseResource*> result;
    for (const auto& unit : _takenResources)
        if (unit) result.push_back(unit.Get());
    return result;
}
