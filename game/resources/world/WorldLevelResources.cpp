/*
 * Keeps one level's free units and renewable sources and answers which of them can be handed out.
 * Init must come first: it ties the level to its save entry, removes as many units as were claimed
 * earlier and sets the assignment counts to zero. After that RemoveResource records claimed units
 * in the save entry, while GetResource counts assignments and holds a busy source back for a time.
 * IsActive is only stored here; the queries do not look at it.
 */
#include "game/resources/world/WorldLevelResources.hpp"

#include "game/persistence/SaveRecords.hpp"
#include "game/resources/BaseResource.hpp"
#include "game/resources/world/BaseContiniouslyResource.hpp"
#include "game/types/DebugX.hpp"
#include "platform/core/Random.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/tween/Tween.hpp"

#include <algorithm>

using namespace Platform;
using Morlun::GameData::Loader::WorldResourceLevelData;
using Morlun::Types::DebugX;

std::string WorldLevelResources::RemovedFreeResourcesLine(const std::string& levelName, int amountSpentFreeResource) {
    return levelName + ": Убрано " + std::to_string(amountSpentFreeResource) + " свободных ресурсов";
}

void WorldLevelResources::Init(bool isActive, std::shared_ptr<WorldResourceLevelData>& levelData) {
    IsActive = isActive;
    // The slot is a reference to the caller's pointer, so a new entry lands in the record itself
    // and later claims are counted there.
    if (!levelData) levelData = std::make_shared<WorldResourceLevelData>();
    _levelData = levelData;
    // Only the number of claimed units is saved, so the same number goes, chosen at random.
    allFreeResources.erase(std::remove_if(allFreeResources.begin(), allFreeResources.end(),
                                          [](const Ref<BaseResource>& unit) { return !unit; }),
                           allFreeResources.end());
    // Units are erased directly, not through RemoveResource, which would raise the saved count and
    // with it this loop's own limit. With 10 units and a saved count of 2, two go and eight stay;
    // a count above the list size just empties the list.
    for (int i = 0; i < _levelData->AmountSpentFreeResource && !allFreeResources.empty(); ++i) {
        size_t index = static_cast<size_t>(Random::Range(0, static_cast<int>(allFreeResources.size())));
        BaseResource* unit = allFreeResources[index].Get();
        allFreeResources.erase(allFreeResources.begin() + static_cast<std::ptrdiff_t>(index));
        if (unit) Destroy(unit->GetGameObject());
    }
    // Only sources listed at this point get a count; GetResource ignores others.
    _getResourceCountDictionary.clear();
    for (const Ref<BaseContiniouslyResource>& source : allContiniouslyResource)
        if (source) _getResourceCountDictionary.emplace(source.Get(), 0);
    DebugX::ColorMessage(RemovedFreeResourcesLine(GetGameObject().Name(), _levelData->AmountSpentFreeResource),
                         DebugX::Magenta);
}

void WorldLevelResources::RemoveResource(BaseResource& removedResource) {
    auto found = std::find_if(allFreeResources.begin(), allFreeResources.end(),
                              [&removedResource](const Ref<BaseResource>& unit) { return unit == &removedResource; });
    // A unit that is not listed, or was already claimed, changes nothing, so each claim is counted
    // once.
    if (found == allFreeResources.end()) return;
    allFreeResources.erase(found);
    if (_levelData) ++_levelData->AmountSpentFreeResource;
}

void WorldLevelResources::GetResource(BaseContiniouslyResource& gettedResource) {
    auto entry = _getResourceCountDictionary.find(&gettedResource);
    if (entry == _getResourceCountDictionary.end()) return;
    // With a limit of 3, the first two assignments return here; the third brings the count to 3,
    // which Offers treats as held back, and starts the timer that sets it to 0.
    if (++entry->second < maxPeopleToContiniouslyResource) return;
    // Every assignment at or over the limit starts its own release; the first to run frees it.
    Ref<WorldLevelResources> self(this);
    // The callback uses the pointer only as a lookup key, so it never touches the source, which
    // may be gone by then.
    const BaseContiniouslyResource* key = &gettedResource;
    SequenceHandle release = Tween::Sequence();
    release.AppendInterval(recoveryTime);
    release.AppendCallback([self, key] {
        if (!self) return;
        auto held = self->_getResourceCountDictionary.find(key);
        if (held != self->_getResourceCountDictionary.end()) held->second = 0;
    });
}

std::vector<Ref<BaseResource>> WorldLevelResources::FreeResources() const {
    std::vector<Ref<BaseResource>> lying;
    for (const Ref<BaseResource>& unit : allFreeResources)
        if (unit) lying.push_back(unit);
    return lying;
}

std::vector<Ref<BaseContiniouslyResource>> WorldLevelResources::ContiniouslyResource() const {
    std::vector<Ref<BaseContiniouslyResource>> offered;
    for (const Ref<BaseContiniouslyResource>& source : allContiniouslyResource)
        if (source && Offers(*source, false)) offered.push_back(source);
    return offered;
}

std::vector<Ref<BaseContiniouslyResource>> WorldLevelResources::ForceGetContiniouslyResource() const {
    std::vector<Ref<BaseContiniouslyResource>> offered;
    for (const Ref<BaseContiniouslyResource>& source : allContiniouslyResource)
        if (source && Offers(*source, true)) offered.push_back(source);
    return offered;
}

bool WorldLevelResources::Offers(const BaseContiniouslyResource& source, bool heldBackToo) const {
    // Being held back can be overridden by the caller, but having no resource cannot.
    return source.HasResource() && (heldBackToo || AssignmentCount(source) < maxPeopleToContiniouslyResource);
}

int WorldLevelResources::AssignmentCount(const BaseContiniouslyResource& source) const {
    auto entry = _getResourceCountDictionary.find(&source);
    // A source without an entry counts as unassigned, so before Init none is held back.
    return entry == _getResourceCountDictionary.end() ? 0 : entry->second;
}

int WorldLevelResources::AmountSpentFreeResource() const {
    return _levelData ? _levelData->AmountSpentFreeResource : 0;
}
