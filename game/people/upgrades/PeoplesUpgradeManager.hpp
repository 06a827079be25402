#pragma once

#include "game/people/upgrades/PeopleUpgradeType.hpp"
#include "game/people/upgrades/UpgradeLevelParamsHandler.hpp"
#include "game/persistence/GameDataHandler.hpp"
#include "game/persistence/SaveRecords.hpp"
#include "platform/core/Event.hpp"
#include "platform/scene/Ref.hpp"

#include <vector>

class PeoplesUpgradeCostList;
class UpgradeWorkLink;

// The tribe's shared upgrade levels and the per-worker availability entries, both kept in the
// workers' save record. Created once per run by the work assignment before any worker starts;
// the most recently created one answers the static SpeedCraftLevel and CanFishing. The upgrade
// buildings it hands itself to hold it through a Platform::Ref, which reads as empty once it is
// gone (they may outlive it).
class PeoplesUpgradeManager : public Platform::Object {
public:
    using PeoplesDataHandler = Morlun::GameData::Loader::GameDataHandler<Morlun::GameData::Loader::AllPeoplesData>;

    // Raised after every level change, with the accessor of the changed upgrade.
    Platform::Event<const UpgradeLevelParamsHandler&> OnUpgrade;

    // The upgrade buildings are only visited here, to hand them this manager; none is kept.
    PeoplesUpgradeManager(PeoplesDataHandler* peoplesDataHandler, const std::vector<UpgradeWorkLink*>& upgradeWorks,
                          const PeoplesUpgradeCostList* upgradeCostList);
    PeoplesUpgradeManager(const PeoplesUpgradeManager&) = delete;
    PeoplesUpgradeManager& operator=(const PeoplesUpgradeManager&) = delete;
    ~PeoplesUpgradeManager();

    // One availability entry per regular worker; a changed count starts again with only the
    // first worker available (upgrade levels stay).
    void CheckForInitData(int peoplesCount);
    // The live record's entry; null for an index outside it.
    Morlun::GameData::Loader::PeopleData* GetPeopleData(int index) const;
    int ActivePeopleCount() const;

    int GetUpgradeLevel(PeopleUpgradeType upgradeType) const;
    // Stores the level as given (lower ones too), raises OnUpgrade, saves the file. None is ignored.
    void SetUpgradeLevel(PeopleUpgradeType upgradeType, int newLevel);
    void Save();

    const PeoplesUpgradeCostList* UpgradeCostList() const { return _upgradeCostList; }
    const std::vector<UpgradeLevelParamsHandler>& UpgradeParamsHandlers() const { return _upgradeParamsHandlers; }

    // 0 / false while no manager exists (before the workers are set up).
    static int SpeedCraftLevel();
    static bool CanFishing();
    // Forgets the current manager, as the test world does between tests.
    static void ResetInstanceForTests() { _instObj.Reset(); }

private:
    const UpgradeLevelParamsHandler* Find(PeopleUpgradeType upgradeType) const;

    static inline Platform::Ref<PeoplesUpgradeManager> _instObj;

    PeoplesDataHandler* _peoplesDataHandler;
    // Set when the workers' record could not be copied aside before its reset: the file is kept.
    bool _saveRefused = false;
    const PeoplesUpgradeCostList* _upgradeCostList;
    std::vector<UpgradeLevelParamsHandler> _upgradeParamsHandlers;
};
