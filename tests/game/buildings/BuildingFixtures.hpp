#pragma once

#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildLevelsInfoList.hpp"
#include "game/buildings/BuildRequiredResourceCountModule.hpp"
#include "game/buildings/ResourcePosition.hpp"
#include "game/buildings/StorageStage.hpp"
#include "game/buildings/WoodStorage.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "tests/game/resources/UnitFixtures.hpp"

#include <memory>
#include <vector>

// Buildings made in code for the building tests.
namespace BuildingFixtures {

// A building kind with no behaviour of its own: anchors go under the building, completions are
// counted.
class TestBuilding final : public Platform::ComponentBase<TestBuilding, BaseBuilding> {
public:
    std::vector<int> completedLevels;
    int initLevel = -1;

protected:
    void OnInit(int buildingLevel) override { initLevel = buildingLevel; }
    Platform::GameObject& OnStartBuilding(int) override { return GetGameObject(); }
    void OnCompleteBuilding(int newBuildingLevel) override { completedLevels.push_back(newBuildingLevel); }
};

// A level list of the given levels, each a list of (type, count) with a build time.
struct Level {
    std::vector<std::pair<ResourceType, int>> resources;
    float buildTime = 4.0f;
};

inline std::shared_ptr<BuildLevelsInfoList> MakeLevels(const std::vector<Level>& levels, bool unlimited = true) {
    auto list = std::make_shared<BuildLevelsInfoList>();
    list->buildingName = "Test";
    list->unlimitedUpgrades = unlimited;
    for (const Level& level : levels) {
        BuildLevelInfo info;
        for (const auto& [type, count] : level.resources) info.requiredResources.emplace_back(type, count);
        info.buildTime = level.buildTime;
        list->buildLevelInfos.push_back(info);
    }
    return list;
}

inline Morlun::GameData::Loader::BuildingData AtLevel(int level) {
    Morlun::GameData::Loader::BuildingData data;
    data.BuildingLevel = level;
    return data;
}

// A wood storage with stages of the given slot counts, a unit template and an overlevel point.
inline WoodStorage& MakeStorage(const std::vector<int>& stageSlots, BaseResource& unitTemplate) {
    Platform::GameObject& object = Platform::GameObject::Create("WoodStorage");
    WoodStorage& storage = object.AddComponent<WoodStorage>();
    storage.storageType = ResourceType::Wood;
    storage.resourceTemplate = &unitTemplate;
    std::vector<Level> levels;
    for (size_t i = 0; i < stageSlots.size(); ++i) {
        Platform::GameObject& stageObject =
            Platform::GameObject::Create("Stage" + std::to_string(i + 1), &object.GetTransform());
        StorageStage& stage = stageObject.AddComponent<StorageStage>();
        stage.visual = &Platform::GameObject::Create("Visual", &stageObject.GetTransform());
        for (int s = 0; s < stageSlots[i]; ++s) {
            Platform::GameObject& slot = Platform::GameObject::Create("Slot", &object.GetTransform());
            stage.resourcePositions.emplace_back(&slot.AddComponent<ResourcePosition>());
        }
        storage.storageStages.emplace_back(&stage);
        levels.push_back({{{ResourceType::Wood, 2}}, 1.0f});
    }
    storage.overlevelResourcePosition =
        &Platform::GameObject::Create("Overlevel", &object.GetTransform()).GetTransform();
    storage.buildLevelsInfo = MakeLevels(levels);
    return storage;
}

// Books and hands over every unit of the open requirements, as workers would.
inline void DeliverAll(BaseBuilding& building) {
    auto requirements = building.RequiredResources();
    for (const auto& requirement : requirements)
        for (int i = requirement->DeliveredCount() + requirement->BookedIn(); i < requirement->MaxCapacity(); ++i) {
            requirement->BookPositionsCount(1);
            building.BuildingSetResource(UnitFixtures::MakeUnit(requirement->GetResourceType()));
        }
}

}  // namespace BuildingFixtures
