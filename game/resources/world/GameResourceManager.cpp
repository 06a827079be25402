#include "game/resources/world/GameResourceManager.hpp"

#include "game/buildings/WorldTower.hpp"
#include "game/resources/BaseResource.hpp"
#include "game/resources/ResourceContainer.hpp"
#include "game/resources/world/BaseContiniouslyResource.hpp"
#include "game/resources/world/WorldLevelResources.hpp"
#include "game/types/ResourceType.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"

#include <algorithm>
#include <string>

using namespace Platform;
using Morlun::GameData::Loader::RecordList;
using Morlun::GameData::Loader::WorldData;
using Morlun::GameData::Loader::WorldResourceLevelData;

namespace {

// Squared distances sort in the same order as real ones, so the root is left out.
float SquaredDistance(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 d = a - b;
    return glm::dot(d, d);
}

// The earliest of the nearest: a strict comparison keeps the first of equal distances, as a
// stable sort on distance followed by taking the first would. Candidates are offered one by one
// straight from the lists that hold them: a search runs for every worker that looks for work,
// over every unit lying in the world, and copying those lists cost more than measuring them.
template <typename T>
class NearestSearch {
public:
    NearestSearch(const glm::vec3& from, ::ResourceType type) : _from(from), _type(type) {}
    void Offer(T* candidate) {
        if (!candidate) return;
        if (_type != ResourceType::None && candidate->ResourceType() != _type) return;
        const float distance = SquaredDistance(candidate->GetTransform().Position(), _from);
        // The null test lets the first match in whatever its distance; without it no candidate
        // could beat the starting _best of 0.
        if (!_nearest || distance < _best) {
            _nearest = candidate;
            _best = distance;
        }
    }
    T* Nearest() const { return _nearest; }

private:
    glm::vec3 _from;
    ::ResourceType _type;
    T* _nearest = nullptr;
    float _best = 0.0f;
};

}  // namespace

// Prefers the handler's record and falls back to the one made in Init. It is null when neither
// exists, as before Init, so code that may run then has to test the result.
WorldData* GameResourceManager::Record() const {
    if (_worldDataHandler && _worldDataHandler->Value()) return _worldDataHandler->Value().get();
    return _fallbackRecord.get();
}

void GameResourceManager::Init(WorldTower& wordTower, WorldDataHandler* worldDataHandler) {
    Init(wordTower.OnUpgradeTower, worldDataHandler);
    // The tower's level-up writes the world file and the buildings file on writes of their own: a
    // game that ends between the two keeps the tower's level without the world level it opened,
    // and that level's resources (which the tower's next level needs) would stay closed for good.
    // The world level follows the tower's. A world file ahead of the tower is kept: the level it
    // opened comes with the tower's next level anyway.
    WorldData* record = Record();
    const int towerLevel = wordTower.BuildingLevel();
    if (record && record->WorldLevel < towerLevel) {
        Log::Warning("GameResourceManager: the world file holds world level " + std::to_string(record->WorldLevel) +
                     ", below the tower's level " + std::to_string(towerLevel) + "; the world opens up to the tower's");
        UpgradeWorldResource(towerLevel);
    }
}

void GameResourceManager::Init(Event<int>& onUpgradeTower, WorldDataHandler* worldDataHandler) {
    _worldDataHandler = worldDataHandler;
    // The event may fire after this manager is gone, so the handler holds a Ref and tests it
    // instead of using a bare this.
    Ref<GameResourceManager> self(this);
    onUpgradeTower.Add([self](int newTowerLevel) {
        if (self) self->UpgradeWorldResource(newTowerLevel);
    });
    if (!_worldDataHandler || !_worldDataHandler->Value()) {
        // Nothing to restore from and nowhere to save to: the world runs from a new record.
        Log::Error("GameResourceManager: no world save record; the world starts new and is not saved");
        _fallbackRecord = std::make_shared<WorldData>();
    }
    WorldData* record = Record();
    auto& entries = record->WorldLevelDatas;
    if (!entries) entries.emplace();
    if (entries->size() < worldLevelResources.size()) {
        // A record written for fewer levels: the new levels start with nothing spent.
        Log::Error("WorldData holds " + std::to_string(entries->size()) + " level entries for " +
                   std::to_string(worldLevelResources.size()) + " world levels; the missing ones start new");
        // The added entries are null, which marks those levels as having no saved state.
        entries->resize(worldLevelResources.size());
    }
    // Read before the loop, because level->Init is handed the entry itself. A missing first entry
    // marks a new record, which is then written out at once.
    bool hadFirstEntry = !entries->empty() && (*entries)[0] != nullptr;
    // Level i is open when WorldLevel is at least i, so a WorldLevel of 1 opens levels 0 and 1.
    // UpdateWorldResourceAwailable applies the same rule later.
    for (size_t i = 0; i < worldLevelResources.size(); ++i)
        if (WorldLevelResources* level = worldLevelResources[i].Get())
            level->Init(record->WorldLevel >= static_cast<int>(i), (*entries)[i]);
    if (!hadFirstEntry) SaveData();
    std::vector<ResourceCapacity> saved;
    if (record->RewardResources) saved = record->RewardResources->Items();
    InitializeResourceContainers(saved);
}

std::vector<Ref<WorldLevelResources>> GameResourceManager::_activeResourceLevel() const {
    std::vector<Ref<WorldLevelResources>> active;
    for (const Ref<WorldLevelResources>& level : worldLevelResources)
        if (level && level->IsActive) active.push_back(level);
    return active;
}

// Needs no null test on the piles, since CheckAndGetIAPContainers has just dropped the dead and
// empty ones.
std::vector<Ref<BaseResource>> GameResourceManager::_rewardedResources() {
    std::vector<Ref<BaseResource>> units;
    for (const Ref<ResourceContainer>& pile : CheckAndGetIAPContainers())
        for (const Ref<BaseResource>& unit : pile->CreatedResources())
            if (unit) units.push_back(unit);
    return units;
}

std::vector<Ref<BaseResource>> GameResourceManager::_savedResources() {
    std::vector<Ref<BaseResource>> units = _rewardedResources();
    // Piles still in the air belong to the player too: a purchase must survive the game ending
    // during the flight.
    std::vector<Ref<ResourceContainer>> flying;
    for (const Ref<ResourceContainer>& pile : _flyingResourceContainers) {
        if (!pile) continue;
        flying.push_back(pile);
        for (const Ref<BaseResource>& unit : pile->CreatedResources())
            if (unit) units.push_back(unit);
    }
    // Also forgets piles that no longer exist. The shorter list is swapped in only here because
    // the loop above is still walking the old one.
    _flyingResourceContainers = std::move(flying);
    return units;
}

BaseResource* GameResourceManager::GetNearestBaseResource(const Transform& currentPoint, ::ResourceType resourceType) {
    // The levels' units first, then those of the landed piles.
    NearestSearch<BaseResource> search(currentPoint.Position(), resourceType);
    for (const Ref<WorldLevelResources>& level : worldLevelResources)
        if (level && level->IsActive)
            for (const Ref<BaseResource>& unit : level->allFreeResources) search.Offer(unit.Get());
    for (const Ref<ResourceContainer>& pile : CheckAndGetIAPContainers())
        for (const Ref<BaseResource>& unit : pile->CreatedResources()) search.Offer(unit.Get());
    BaseResource* nearest = search.Nearest();
    if (!nearest) return nullptr;
    for (const Ref<WorldLevelResources>& level : _activeResourceLevel()) level->RemoveResource(*nearest);
    for (const Ref<ResourceContainer>& pile : CheckAndGetIAPContainers()) pile->RemoveResource(*nearest);
    OnFreeResourceClaimed.Invoke(nearest->ResourceType());
    if (++_currentStep >= removeResourceToSave) {
        _currentStep = 0;
        SaveData();
    }
    return nearest;
}

BaseContiniouslyResource* GameResourceManager::GetNearestContiniousResource(const Transform& currentPoint,
                                                                            ::ResourceType resourceType) {
    // Sources held back count only when no other source of the type has resources.
    const glm::vec3 from = currentPoint.Position();
    // Each pass starts a new search and the first hit returns, so distance is never compared
    // across passes: a source held back 2 away loses to an ordinary one 50 away.
    for (bool heldBackToo : {false, true}) {
        NearestSearch<BaseContiniouslyResource> search(from, resourceType);
        for (const Ref<WorldLevelResources>& level : worldLevelResources)
            if (level && level->IsActive)
                for (const Ref<BaseContiniouslyResource>& source : level->allContiniouslyResource)
                    if (source && level->Offers(*source, heldBackToo)) search.Offer(source.Get());
        if (BaseContiniouslyResource* nearest = search.Nearest()) {
            // Tells the active levels that the source is now assigned, so a call to this method is
            // more than a query.
            for (const Ref<WorldLevelResources>& level : _activeResourceLevel()) level->GetResource(*nearest);
            return nearest;
        }
    }
    return nullptr;
}

void GameResourceManager::InitializeResourceContainers(std::vector<ResourceCapacity> resourcesCount) {
    // Each saved entry comes back as a pile of its own; restored piles never merge.
    const ResourceContainer* pileTemplate = resourceContainerTemplate.Get();
    for (const ResourceCapacity& entry : resourcesCount) {
        if (entry.Count() <= 0) continue;
        // False as well when there is no pile template. That case passes the skip below, which
        // tests pileTemplate again, and CreateRewardedResource reports it instead.
        const bool known = pileTemplate &&
                           std::any_of(pileTemplate->resourcesTemplates.begin(), pileTemplate->resourcesTemplates.end(),
                                       [&entry](const Ref<BaseResource>& unit) {
                                           return unit && unit->ResourceType() == entry.ResourceType();
                                       });
        if (pileTemplate && !known) {
            // A pile with nothing in it would never empty, and so never go.
            const int type = static_cast<int>(entry.ResourceType());
            // The type comes from the save and may lie outside the enum, so only a value in range
            // is looked up by name; others are printed as numbers.
            const bool named = type >= 0 && type <= static_cast<int>(ResourceType::None);
            Log::Error("GameResourceManager: the saved reward of " + std::to_string(entry.Count()) +
                       (named ? std::string(" ") + ResourceTypeName(entry.ResourceType()) + " units"
                              : " units of type " + std::to_string(type)) +
                       " has no unit template and is skipped");
            continue;
        }
        // Passing false means the pile neither merges on landing nor triggers a save.
        CreateRewardedResource({entry}, false);
    }
}

void GameResourceManager::CreateResourceContainers(::ResourceType resourceType) {
    CreateRewardedResource({ResourceCapacity(resourceType, 50)}, true);
}

void GameResourceManager::CreateResourceContainers(const std::vector<ResourceCapacity>& resourceCapacities) {
    CreateRewardedResource(resourceCapacities, true);
}

// Drops one pile holding all the given contents. needCheck separates a new reward, which is saved
// at once and may merge on landing, from a restored one.
void GameResourceManager::CreateRewardedResource(const std::vector<ResourceCapacity>& resourcesCount, bool needCheck) {
    std::vector<ResourceCapacity> contents = resourcesCount;
    if (contents.empty()) {
        Log::Error("GameResourceManager: a reward pile with no contents is not dropped");
        return;
    }
    const ResourceContainer* pileTemplate = resourceContainerTemplate.Get();
    if (!pileTemplate) {
        Log::Error("GameResourceManager: no pile template; a reward of " + std::to_string(contents.front().Count()) +
                   " units is not dropped");
        return;
    }
    Transform* landing = rewardResourcePosition.Get();
    if (!landing) landing = &GetTransform();
    ResourceContainer& pile = Instantiate(*pileTemplate, landing);
    float x = rewardResourceSpawnArea.x;
    float z = rewardResourceSpawnArea.z;
    glm::vec3 offset;
    // The first entry alone picks the corner, even for mixed contents. With an area of x 2 and z
    // 3, Wood goes to (2, 3), Rock to (-2, 3) and everything else to (2, -3), measured from the
    // landing point. The area's y is not used.
    switch (contents.front().ResourceType()) {
        case ResourceType::Wood:
            offset = glm::vec3(x, 0.0f, z);
            break;
        case ResourceType::Rock:
            offset = glm::vec3(-x, 0.0f, z);
            break;
        default:
            offset = glm::vec3(x, 0.0f, -z);
            break;
    }
    pile.GetTransform().SetPosition(landing->Position() + offset);
    Ref<GameResourceManager> self(this);
    // Listed before Init, so that the landing callback finds an entry to erase and the save at the
    // end of this method counts the new units.
    _flyingResourceContainers.emplace_back(&pile);
    pile.Init(
        [self, needCheck](ResourceContainer& grounded) {
            if (!self) return;
            auto& flying = self->_flyingResourceContainers;
            // Taken off the flying list before it joins the landed ones. CheckRewardBoxCount
            // saves, and a pile of 50 standing in both lists would be recorded as 100.
            flying.erase(std::remove_if(flying.begin(), flying.end(),
                                        [&grounded](const Ref<ResourceContainer>& p) { return p == &grounded; }),
                         flying.end());
            if (needCheck)
                self->CheckRewardBoxCount(grounded);
            else
                self->SetResourceContainerAsMain(grounded);
        },
        contents);
    // A restored pile is in the file already; a new one is saved now, not when it lands.
    if (needCheck) SaveData();
}

// Keeps new rewards of one type together: a Wood pile landing beside a live Wood pile is merged
// into it, while the first Rock pile stays on its own. An emptied pile is no target, because
// CheckAndGetIAPContainers has already dropped it.
void GameResourceManager::CheckRewardBoxCount(ResourceContainer& groundedContainer) {
    ResourceContainer* main = nullptr;
    for (const Ref<ResourceContainer>& pile : CheckAndGetIAPContainers())
        if (pile.Get() != &groundedContainer && pile->ResourceType() == groundedContainer.ResourceType()) {
            main = pile.Get();
            break;
        }
    // Done after the loop because SetResourceContainerAsMain appends to the very list the loop
    // walks, which could invalidate its iterators.
    if (!main)
        SetResourceContainerAsMain(groundedContainer);
    else
        main->MergeContainer(groundedContainer);
    SaveData();
}

// From here on the pile's units can be found by GetNearestBaseResource.
void GameResourceManager::SetResourceContainerAsMain(ResourceContainer& resourceContainer) {
    _currentResourceContainers.emplace_back(&resourceContainer);
    resourceContainer.StartInfo();
}

// Rebuilds the list on each call, without destroyed or emptied piles, and returns the member
// itself. Don't call it again while looping over its result: the move below replaces the elements
// being walked.
const std::vector<Ref<ResourceContainer>>& GameResourceManager::CheckAndGetIAPContainers() {
    std::vector<Ref<ResourceContainer>> live;
    for (const Ref<ResourceContainer>& pile : _currentResourceContainers)
        if (pile && !pile->IsEmpty()) live.push_back(pile);
    _currentResourceContainers = std::move(live);
    return _currentResourceContainers;
}

void GameResourceManager::UpdateWorldResourceAwailable() {
    // With no record the level counts as 0, which leaves only the first world level open.
    int worldLevel = Record() ? Record()->WorldLevel : 0;
    for (size_t i = 0; i < worldLevelResources.size(); ++i)
        if (WorldLevelResources* level = worldLevelResources[i].Get())
            level->SetActive(worldLevel >= static_cast<int>(i));
}

void GameResourceManager::UpgradeWorldResource(int newTowerLevel) {
    // Stored first, because UpdateWorldResourceAwailable reads the level back from the record. The
    // value replaces the old one, so a lower level would close world levels again.
    if (WorldData* record = Record()) record->WorldLevel = newTowerLevel;
    UpdateWorldResourceAwailable();
    SaveData();
}

// Rewrites RewardResources from the units that exist now, so units already claimed drop out
// without separate bookkeeping.
void GameResourceManager::SaveData() {
    WorldData* record = Record();
    if (!record) return;
    RecordList<ResourceCapacity> grouped;
    std::vector<ResourceCapacity> counts;
    // Totals are kept per type, not per pile: landed piles of 3 Wood and 2 Rock with 50 Wood still
    // in the air give Wood 53 and Rock 2, which come back as two piles on the next load.
    for (const Ref<BaseResource>& unit : _savedResources()) {
        auto found = std::find_if(counts.begin(), counts.end(), [&unit](const ResourceCapacity& entry) {
            return entry.ResourceType() == unit->ResourceType();
        });
        if (found == counts.end())
            counts.emplace_back(unit->ResourceType(), 1);
        else
            found->SetValues(found->ResourceType(), found->Count() + 1);
    }
    for (const ResourceCapacity& entry : counts) grouped.Add(entry);
    record->RewardResources = std::move(grouped);
    // Without a handler's record, the fallback is still kept up to date in memory, but nothing is
    // written.
    if (_worldDataHandler && _worldDataHandler->Value()) _worldDataHandler->Save();
}
