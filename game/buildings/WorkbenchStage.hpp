#pragma once

#include "game/buildings/BuildingVisualStage.hpp"

// One visual step of the workbench; every built step stays visible.
class WorkbenchStage final : public Platform::ComponentBase<WorkbenchStage, BuildingVisualStage> {
public:
};
