/*
 * Sets up the stages from the building's level, then activates one more at each completed level.
 */
#include "game/buildings/Workbench.hpp"

#include "game/buildings/WorkbenchStage.hpp"

void Workbench::OnInit(int buildingLevel) {
    for (size_t k = 0; k < stages.size(); ++k)
        if (WorkbenchStage* stage = stages[k].Get()) stage->Init(static_cast<int>(k) < buildingLevel);
}

Platform::GameObject& Workbench::OnStartBuilding(int) {
    return GetGameObject();
}

void Workbench::OnCompleteBuilding(int newBuildingLevel) {
    // Levels count from 1, stages from 0: level 3 activates stages[2].
    if (newBuildingLevel < 1 || newBuildingLevel > static_cast<int>(stages.size())) return;
    if (WorkbenchStage* stage = stages[static_cast<size_t>(newBuildingLevel - 1)].Get()) stage->Activate();
}
