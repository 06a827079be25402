#pragma once

#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/UpgradeWorkLink.hpp"
#include "game/people/upgrades/PeopleUpgradeType.hpp"

// A building whose level is the level of one worker upgrade: each completed level sets that
// upgrade to the building's new level (lower or higher than before). The upgrade manager hands
// itself over when it is created; until then, and once it is gone, a completion changes no upgrade.
//
// Scene settings: those of every building, and "upgradeType" (a PeopleUpgradeType name).
class UpgradeWork final : public Platform::ComponentBase<UpgradeWork, BaseBuilding>, public UpgradeWorkLink {
public:
    PeopleUpgradeType upgradeType = PeopleUpgradeType::None;

    // A clone is not handed to the manager: it waits for its own hand-over.
    template <typename V>
    void Fields(V& v) {
        BaseBuilding::Fields(v);
        v("upgradeType", upgradeType);
    }

    void InitUpgradeManager(PeoplesUpgradeManager* upgradeManager) override;
    PeopleUpgradeType UpgradeType() const { return upgradeType; }

protected:
    void OnInit(int buildingLevel) override;
    Platform::GameObject& OnStartBuilding(int buildesLevel) override;
    void OnCompleteBuilding(int newBuildingLevel) override;

private:
    // Not owned; empty before the hand-over and once the manager is gone.
    Platform::Ref<PeoplesUpgradeManager> _upgradeManager;
};
