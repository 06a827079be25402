#pragma once

#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/TowerStage.hpp"
#include "platform/core/Event.hpp"

#include <vector>

// The central tower. Its level is the world level: each completed level opens more of the
// world, lets one more worker join and moves the camera, all through OnUpgradeTower. Each
// authored level has a floor (a stage) that replaces the one below it. The scene holds exactly one.
//
// Scene settings: those of every building, and "stages" (TowerStages, one per authored level).
class WorldTower final : public Platform::ComponentBase<WorldTower, BaseBuilding> {
public:
    std::vector<Platform::Ref<TowerStage>> stages;

    // Raised with the new level after every completed level, authored or not.
    Platform::Event<int> OnUpgradeTower;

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
