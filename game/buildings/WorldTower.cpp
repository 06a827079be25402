/*
 * Keeps the tower's visible floor in step with its level. OnInit restores the floors at once,
 * while OnCompleteBuilding swaps two of them and then raises OnUpgradeTower.
 */
#include "game/buildings/WorldTower.hpp"

#include "game/buildings/TowerStage.hpp"

#include <algorithm>

void WorldTower::OnInit(int buildingLevel) {
    const int n = static_cast<int>(stages.size());
    // Capped so that the hiding loop stays inside stages. At level 3 of 5, floors 0 to 2 start as
    // built, then 0 and 1 are hidden.
    const int shownUpTo = std::min(buildingLevel, n);
    for (int k = 0; k < n; ++k)
        if (TowerStage* stage = stages[static_cast<size_t>(k)].Get()) stage->Init(k < buildingLevel);
    // Only the highest built floor is seen: the ones below it are covered by it.
    for (int k = 0; k < shownUpTo - 1; ++k)
        if (TowerStage* stage = stages[static_cast<size_t>(k)].Get()) stage->InitHide();
}

Platform::GameObject& WorldTower::OnStartBuilding(int) {
    return GetGameObject();
}

void WorldTower::OnCompleteBuilding(int newBuildingLevel) {
    const int n = static_cast<int>(stages.size());
    if (newBuildingLevel >= 1 && newBuildingLevel <= n) {
        // Level 3 shrinks stages[1] and activates stages[2]; level 1 has no floor below it.
        if (newBuildingLevel > 1)
            if (TowerStage* below = stages[static_cast<size_t>(newBuildingLevel - 2)].Get()) below->Hide();
        if (TowerStage* built = stages[static_cast<size_t>(newBuildingLevel - 1)].Get()) built->Activate();
    }
    OnUpgradeTower.Invoke(newBuildingLevel);
}
