/*
 * Ties the buildings of the scene to their saved entries by list position and relays their events.
 * Init settles on a record with one entry per building, restores each building from its entry and
 * only then subscribes to the handler's events. A completed level goes from the building into its
 * entry, then to the listeners and finally to the file. The storage queries read the live
 * buildings through the same handler list, so their results follow its order.
 */
#include "game/buildings/BuildingsManager.hpp"

#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/Camp.hpp"
#include "game/buildings/PlaceHolder.hpp"
#include "game/buildings/ResourceStorage.hpp"
#include "game/buildings/TowerStage.hpp"
#include "game/buildings/UpgradeWork.hpp"
#include "game/buildings/Workbench.hpp"
#include "game/buildings/WorkbenchStage.hpp"
#include "game/buildings/WorldTower.hpp"
#include "game/persistence/RecordReset.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/GameObject.hpp"

#include <memory>
#include <string>

using Morlun::GameData::Loader::AllBuildingsData;
using Morlun::GameData::Loader::BuildingData;

void BuildingsManager::Awake() {
    MakeHandlers();
}

void BuildingsManager::MakeHandlers() {
    // Does nothing once handlers exist, so Awake and Init can both call it, whichever comes first.
    // Building the list again would lose subscriptions, because a copied handler starts without
    // listeners.
    if (!buildings.empty() || _listedBuildings.empty()) return;
    buildings.reserve(_listedBuildings.size());
    for (const auto& building : _listedBuildings) buildings.emplace_back(building);
}

void BuildingsManager::Init(BuildingsDataHandler* buildingDataHandler) {
    // A second run would restore the buildings over their current progress and add the same
    // listeners to each handler again.
    if (_initialized) {
        Platform::Log::Error("BuildingsManager " + Name() + ": Init called twice; the second call is ignored");
        return;
    }
    MakeHandlers();
    _initialized = true;
    _buildingDataHandler = buildingDataHandler;
    std::shared_ptr<AllBuildingsData> record = buildingDataHandler ? buildingDataHandler->Value() : nullptr;
    if (!record) {
        // Without the file nothing can be restored or saved; the buildings still work, unbuilt.
        Platform::Log::Error("BuildingsManager " + Name() + ": no buildings file; every building starts at level 0");
        for (BuildingHandler& handler : buildings) {
            handler.Init(BuildingData());
            handler.OnBuildCommand.Add(this, &BuildingsManager::BuildCommand);
            handler.OnBuildComplete.Add(this, &BuildingsManager::BuildComplete);
        }
        return;
    }

    bool resized = !record->BuildingsDatas || record->BuildingsDatas->size() != buildings.size();
    // A null entry counts as a mismatch even when the sizes agree, because the restore loop
    // dereferences each entry.
    if (!resized)
        for (const auto& entry : *record->BuildingsDatas) resized = resized || !entry;
    if (resized) {
        // Levels are not carried over by position (the list's order may have changed), so a
        // record of another size starts again; the game it held is copied aside first. The
        // one-entry default of a first start holds nothing to keep.
        const size_t found = record->BuildingsDatas ? record->BuildingsDatas->size() : 0;
        // The order of the conditions matters: a first-start record skips the copy, and any other
        // record is replaced only after Before reports success.
        if (!IsFirstStartRecord(*record) &&
            !Morlun::GameData::Loader::RecordReset::Before(buildingDataHandler->FilePath(), "buildings", found,
                                                           buildings.size())) {
            // Without a copy the file stays as it is: the buildings play unbuilt and unsaved.
            _buildingDataHandler = nullptr;
            record = std::make_shared<AllBuildingsData>(static_cast<int>(buildings.size()));
        } else {
            record->BuildingsDatas.emplace();
            for (size_t i = 0; i < buildings.size(); ++i)
                record->BuildingsDatas->push_back(std::make_shared<BuildingData>());
            buildingDataHandler->Save();
        }
    }
    for (size_t i = 0; i < buildings.size(); ++i) {
        BuildingHandler& handler = buildings[i];
        // A missing building is logged but keeps its place in the list, so the buildings after it
        // still match their own entries. Its handler's Init returns without doing anything.
        if (!handler.Building())
            Platform::Log::Error("BuildingsManager " + Name() + ": building " + std::to_string(i) + " is missing");
        handler.Init(*(*record->BuildingsDatas)[i]);
        handler.OnBuildCommand.Add(this, &BuildingsManager::BuildCommand);
        handler.OnBuildComplete.Add(this, &BuildingsManager::BuildComplete);
    }
}

void BuildingsManager::BuildCommand(BaseBuilding& building) {
    OnBuildCommand.Invoke(building);
}

void BuildingsManager::BuildComplete(BuildingHandler& handler) {
    // The building keeps its own copy of its entry; the file gets the new level from it.
    std::shared_ptr<AllBuildingsData> record = _buildingDataHandler ? _buildingDataHandler->Value() : nullptr;
    // The handler lives inside the vector, so its distance from the first element is its index:
    // the third handler gives 2. This holds only for a reference into buildings, not for a copy of
    // a handler.
    const auto index = static_cast<size_t>(&handler - buildings.data());
    if (record && record->BuildingsDatas && index < record->BuildingsDatas->size() && handler.Building())
        *(*record->BuildingsDatas)[index] = handler.Building()->GetBuildingData();
    // Listeners run after the entry has the new level and before the save, so a change they make
    // to the record goes into the same write.
    OnBuildComplete.Invoke(handler);
    if (_buildingDataHandler) _buildingDataHandler->Save();
}

// One entry at level 0 gives true, one entry at level 2 gives false, and two entries give false
// even if both are at level 0. A null entry is passed over, and an empty list counts as a first
// start.
bool BuildingsManager::IsFirstStartRecord(const AllBuildingsData& record) {
    if (!record.BuildingsDatas) return true;
    if (record.BuildingsDatas->size() > 1) return false;
    for (const auto& entry : *record.BuildingsDatas)
        if (entry && entry->BuildingLevel != 0) return false;
    return true;
}

// Levels 3, 0 and 2 give 5; a handler whose building is missing adds nothing.
int BuildingsManager::CommonBuildingsLevel() const {
    int level = 0;
    for (const BuildingHandler& handler : buildings)
        if (const BaseBuilding* building = handler.Building()) level += building->BuildingLevel();
    return level;
}

std::vector<ResourceStorage*> BuildingsManager::AllStorages() const {
    std::vector<ResourceStorage*> storages;
    // The cast yields null both for a missing building and for one of another kind, so a single
    // test skips both.
    for (const BuildingHandler& handler : buildings)
        if (auto* storage = dynamic_cast<ResourceStorage*>(handler.Building())) storages.push_back(storage);
    return storages;
}

std::vector<ResourceStorage*> BuildingsManager::ActiveStorages() const {
    std::vector<ResourceStorage*> storages;
    for (ResourceStorage* storage : AllStorages())
        if (storage->IsActiveBuilding()) storages.push_back(storage);
    return storages;
}

std::vector<UpgradeWork*> BuildingsManager::AllUpgradeWorks() const {
    std::vector<UpgradeWork*> works;
    for (const BuildingHandler& handler : buildings)
        if (auto* work = dynamic_cast<UpgradeWork*>(handler.Building())) works.push_back(work);
    return works;
}

::WorldTower* BuildingsManager::WorldTower() const {
    for (const BuildingHandler& handler : buildings)
        if (auto* tower = dynamic_cast<::WorldTower*>(handler.Building())) return tower;
    return nullptr;
}

// Only storages for which IsActiveBuilding is true are considered, and the result is null when
// none of them passes the filters.
ResourceStorage* BuildingsManager::GetNearestStorage(const Platform::GameObject& currentPoint,
                                                     ResourceType resourceType, bool notFilledStorage) const {
    const glm::vec3 from = currentPoint.GetTransform().Position();
    ResourceStorage* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (ResourceStorage* storage : ActiveStorages()) {
        if (resourceType != ResourceType::None && storage->StorageType() != resourceType) continue;
        // A caller that wants to drop units off passes true and full storages are skipped; one
        // that wants to fetch units passes false and empty storages are skipped.
        if (notFilledStorage ? storage->IsFill() : storage->IsEmpty()) continue;
        const glm::vec3 offset = storage->GetTransform().Position() - from;
        // The squared distance ranks storages just as the true distance would, without a square
        // root: an offset of (3, 0, 4) gives 25 rather than 5. It is used only for comparison
        // here.
        const float distance = glm::dot(offset, offset);
        // Strictly nearer only: on a tie the storage listed first keeps it, so every run (and
        // every worker asking from the same point) gets the same answer.
        if (!nearest || distance < nearestDistance) {
            nearest = storage;
            nearestDistance = distance;
        }
    }
    return nearest;
}
