/*
 * Passes each completed building level to the upgrade manager as the level of upgradeType. Without
 * a manager it logs an error and returns, so the pointer is never followed when null.
 */
#include "game/buildings/UpgradeWork.hpp"

#include "game/people/upgrades/PeoplesUpgradeManager.hpp"
#include "platform/core/Log.hpp"

void UpgradeWork::OnInit(int) {}

Platform::GameObject& UpgradeWork::OnStartBuilding(int) {
    return GetGameObject();
}

void UpgradeWork::OnCompleteBuilding(int newBuildingLevel) {
    if (!_upgradeManager) {
        Platform::Log::Error("UpgradeWork " + Name() + ": no upgrade manager; " + PeopleUpgradeTypeName(upgradeType) +
                             " stays at its level");
        return;
    }
    _upgradeManager->SetUpgradeLevel(upgradeType, newBuildingLevel);
}
