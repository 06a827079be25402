#pragma once

#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/WorkbenchStage.hpp"

#include <vector>

// A building whose built stages all stay in sight, one more per authored level; also used for
// the village's decorative buildings.
//
// Scene settings: those of every building, and "stages" (WorkbenchStages).
class Workbench final : public Platform::ComponentBase<Workbench, BaseBuilding> {
public:
    std::vector<Platform::Ref<WorkbenchStage>> stages;

    template <typename V>
    void Fields(V& v) {
        BaseBuilding::Fields(v);
        v("stages", stages);
    }

protected:
    void OnInit(int buildingLevel) override;
    Platform::GameObject& OnStartBuilding(int buildesLevel) override;
    void OnCompleteBuilding(int newBuildingLevel) override;
};
