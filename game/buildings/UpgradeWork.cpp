#include "game/buildings/UpgradeWork.hpp"

#include "game/people/upgrades/PeoplesUpgradeManager.hpp"
#include "platform/core/Log.hpp"

void UpgradeWork::InitUpgradeManager(PeoplesUpgradeManager* upgradeManager) {
    _upgradeManager = Platform::Ref<PeoplesUpgradeManager>(upgradeManager);
}

void UpgradeWork::OnInit(int) {}

Platform::GameObject& UpgradeWork::OnStartBuilding(int) {
    return GetGameObject();
}

void UpgradeWork::OnCompleteBuilding(int newBuildingLevel) {
    PeoplesUpgradeManager* upgradeManager = _upgradeManager.Get();
    if (!upgradeManager) {
        Platform::Log::Error("UpgradeWork " + Name() + ": no upgrade manager; " + PeopleUpgradeTypeName(upgradeType) +
                             " stays at its level");
        return;
    }
    upgradeManager->SetUpgradeLevel(upgradeType, newBuildingLevel);
}
