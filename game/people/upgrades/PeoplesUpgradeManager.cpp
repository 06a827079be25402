/*
 * Ties upgrade types to int fields of the workers' save record and routes level reads and writes
 * through those ties. The constructor builds the accessor table; GetUpgradeLevel and
 * SetUpgradeLevel search it, and a write changes the record, tells the listeners and then saves.
 * The worker entries sit in the same record but are reached through the file handler at every
 * call, while the accessors stay with the record found at construction. CheckForInitData has to
 * run before GetPeopleData can be counted on to have an entry per worker.
 */
#include "game/people/upgrades/PeoplesUpgradeManager.hpp"

#include "game/buildings/UpgradeWorkLink.hpp"
#include "game/persistence/RecordReset.hpp"
#include "platform/core/Log.hpp"

#include <memory>

using Morlun::GameData::Loader::AllPeoplesData;
using Morlun::GameData::Loader::PeopleData;

namespace {

// An accessor for one int field of the record; the record is held so that the accessor keeps
// working on the object it was made for.
UpgradeLevelParamsHandler MakeAccessor(PeopleUpgradeType type, const std::shared_ptr<AllPeoplesData>& record,
                                       int32_t AllPeoplesData::*field) {
    // Both lambdas copy the shared pointer, so the record lives at least as long as the accessor.
    // With a null record the level reads 0 and a write is dropped.
    return UpgradeLevelParamsHandler(
        type, [record, field] { return record ? static_cast<int>((*record).*field) : 0; },
        [record, field](int level) {
            if (record) (*record).*field = level;
        });
}

}  // namespace

PeoplesUpgradeManager::PeoplesUpgradeManager(PeoplesDataHandler* peoplesDataHandler,
                                             const std::vector<UpgradeWorkLink*>& upgradeWorks,
                                             const PeoplesUpgradeCostList* upgradeCostList)
    : _peoplesDataHandler(peoplesDataHandler), _upgradeCostList(upgradeCostList) {
    // The buildings receive the pointer while the accessor table is still empty, so a level asked
    // for inside InitUpgradeManager would read 0.
    for (UpgradeWorkLink* upgradeWork : upgradeWorks)
        if (upgradeWork) upgradeWork->InitUpgradeManager(this);

    std::shared_ptr<AllPeoplesData> record = _peoplesDataHandler ? _peoplesDataHandler->Value() : nullptr;
    if (!record) Platform::Log::Error("PeoplesUpgradeManager: no workers' save record; upgrade levels read 0");
    // The order is the lookup order of GetUpgradeLevel and SetUpgradeLevel.
    _upgradeParamsHandlers = {
        MakeAccessor(PeopleUpgradeType::SpeedMove, record, &AllPeoplesData::MoveSpeedLevel),
        MakeAccessor(PeopleUpgradeType::SpeedGetWood, record, &AllPeoplesData::GetWoodSpeedLevel),
        MakeAccessor(PeopleUpgradeType::SpeedGetRock, record, &AllPeoplesData::GetRockSpeedLevel),
        MakeAccessor(PeopleUpgradeType::SpeedCraft, record, &AllPeoplesData::CraftSpeedLevel),
        MakeAccessor(PeopleUpgradeType::Inventory, record, &AllPeoplesData::InventoryLevel),
        MakeAccessor(PeopleUpgradeType::FishingCount, record, &AllPeoplesData::CountFishingLevel),
        MakeAccessor(PeopleUpgradeType::CountWood, record, &AllPeoplesData::CountWoodLevel),
        MakeAccessor(PeopleUpgradeType::CountRock, record, &AllPeoplesData::CountRockLevel),
        MakeAccessor(PeopleUpgradeType::FishingSpeed, record, &AllPeoplesData::FishingSpeed),
    };
    // Set last, so the static queries never answer from a manager whose table is unfinished.
    _instObj = this;
}

// If a newer manager has already taken over _instObj, the comparison fails and that registration
// stays.
PeoplesUpgradeManager::~PeoplesUpgradeManager() {
    // The static accessors must not reach a manager that is gone.
    if (_instObj == this) _instObj.Reset();
}

// Makes the number of worker entries equal to peoplesCount. With 3 entries and a count of 5, the
// three are dropped and five new ones made, the first of them available.
void PeoplesUpgradeManager::CheckForInitData(int peoplesCount) {
    if (!_peoplesDataHandler || !_peoplesDataHandler->Value()) return;
    AllPeoplesData& record = *_peoplesDataHandler->Value();
    if (peoplesCount < 0) peoplesCount = 0;
    // An absent list is not the same as an empty one: with a count of 0 it passes this test and is
    // created below.
    if (record.peopleDatas && static_cast<int>(record.peopleDatas->size()) == peoplesCount) return;
    // The workers are not matched by position either: a record of another size starts again, and
    // the game it held is copied aside first. The empty default of a first start holds nothing.
    const size_t found = record.peopleDatas ? record.peopleDatas->size() : 0;
    if (found > 0 && !Morlun::GameData::Loader::RecordReset::Before(_peoplesDataHandler->FilePath(), "workers", found,
                                                                    static_cast<size_t>(peoplesCount))) {
        // Without a copy the file stays as it is: this run keeps the workers in memory only.
        _saveRefused = true;
    }
    // The old entries go here, so a pointer obtained from GetPeopleData earlier must be fetched
    // again.
    record.peopleDatas.emplace();
    for (int i = 0; i < peoplesCount; ++i) record.peopleDatas->push_back(std::make_shared<PeopleData>());
    if (!record.peopleDatas->empty()) record.peopleDatas->front()->IsAwailable = true;
    // Goes through the _saveRefused test, so a reset without a copy does not reach the file.
    Save();
}

// The record owns the entry; callers must not delete it. An entry inside the range can itself be
// null.
PeopleData* PeoplesUpgradeManager::GetPeopleData(int index) const {
    if (!_peoplesDataHandler || !_peoplesDataHandler->Value()) return nullptr;
    const auto& datas = _peoplesDataHandler->Value()->peopleDatas;
    if (!datas || index < 0 || index >= static_cast<int>(datas->size())) return nullptr;
    return (*datas)[static_cast<size_t>(index)].get();
}

int PeoplesUpgradeManager::ActivePeopleCount() const {
    if (!_peoplesDataHandler || !_peoplesDataHandler->Value()) return 0;
    const auto& datas = _peoplesDataHandler->Value()->peopleDatas;
    if (!datas) return 0;
    int count = 0;
    for (const auto& data : *datas)
        if (data && data->IsAwailable) ++count;
    return count;
}

// The result points into the table, which is filled only in the constructor, so it stays valid as
// long as the manager does.
const UpgradeLevelParamsHandler* PeoplesUpgradeManager::Find(PeopleUpgradeType upgradeType) const {
    for (const UpgradeLevelParamsHandler& handler : _upgradeParamsHandlers)
        if (handler.UpgradeType() == upgradeType) return &handler;
    return nullptr;
}

int PeoplesUpgradeManager::GetUpgradeLevel(PeopleUpgradeType upgradeType) const {
    const UpgradeLevelParamsHandler* handler = Find(upgradeType);
    return handler ? handler->LevelValue() : 0;
}

void PeoplesUpgradeManager::SetUpgradeLevel(PeopleUpgradeType upgradeType, int newLevel) {
    const UpgradeLevelParamsHandler* handler = Find(upgradeType);
    if (!handler) return;
    handler->SetLevelValue(newLevel);
    // Listeners run between the write and the save, so a level they read back is already the new
    // one.
    OnUpgrade.Invoke(*handler);
    Save();
}

// Nothing in this class clears _saveRefused, so one refused copy stops level changes from being
// saved too, for the rest of this manager's life.
void PeoplesUpgradeManager::Save() {
    if (_peoplesDataHandler && !_saveRefused) _peoplesDataHandler->Save();
}

int PeoplesUpgradeManager::SpeedCraftLevel() {
    return _instObj ? _instObj->GetUpgradeLevel(PeopleUpgradeType::SpeedCraft) : 0;
}

// The FishingCount level doubles as the unlock: 0 answers no, 1 and above yes.
bool PeoplesUpgradeManager::CanFishing() {
    return _instObj && _instObj->GetUpgradeLevel(PeopleUpgradeType::FishingCount) > 0;
}
