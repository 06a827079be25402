// The first goals a new player is led through, walked over the authored content: the level lists,
// the price list and the storages and world levels of the main scene. Each goal must be reachable
// with what the goals before it have built.
#include "game/buildings/BuildingsManager.hpp"
#include "game/buildings/BuildLevelsInfoList.hpp"
#include "game/buildings/FoodStorage.hpp"
#include "game/buildings/StorageStage.hpp"
#include "game/buildings/WorldTower.hpp"
#include "game/core/GameContent.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/RegisterGameComponents.hpp"
#include "game/people/upgrades/PeoplesUpgradeCostList.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/resources/BaseResource.hpp"
#include "game/resources/world/BaseContiniouslyResource.hpp"
#include "game/resources/world/GameResourceManager.hpp"
#include "game/resources/world/WorldLevelResources.hpp"
#include "game/types/ResourceType.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/scene/SceneFile.hpp"
#include "tests/game/AllComponents.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using Morlun::GameData::Loader::DataLoader;
using Platform::Testing::TestWorld;

namespace {

// The tutorial's goals in order: the building-list entry each one builds and the level it reaches,
// or the purchase of a worker upgrade (entry -1) between the house and the backpack maker.
struct Goal {
    const char* stepName;
    int entry;
    int level;
};
constexpr Goal kGoals[] = {
    {"craft_axe", 0, 1},          {"build_tower", 1, 1},       {"build_workbench", 2, 1},
    {"build_wood_storage", 3, 1}, {"craft_pickaxe", 4, 1},     {"build_house", 5, 1},
    {"upgrade_people", -1, 0},    {"Upgrade_inventory", 6, 1}, {"Upgrade_tower", 1, 2},
};
// The food wait before the purchase goes on once the food storage holds more than this.
constexpr int kFoodWait = 7;

class TutorialRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallGameContent();
        RegisterAllComponents();
        Platform::PrefsStore::Install(world.GetEngine(), world.DataDir());
        Platform::LoadSceneFile(world.GetEngine(), Platform::Testing::SourcePath("assets/scenes/main.json"));
        GameManager* gameManager = world.GetEngine().FindObjectOfType<GameManager>();
        ASSERT_NE(gameManager, nullptr);
        ASSERT_TRUE(world.RunUntil([gameManager] { return gameManager->Initialized(); }, 30));
        manager = world.GetEngine().FindObjectOfType<BuildingsManager>();
        resources = world.GetEngine().FindObjectOfType<GameResourceManager>();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(resources, nullptr);
        auto list =
            PeoplesUpgradeCostList::LoadFile(Platform::Testing::SourcePath("assets/data/PeoplesUpgradeCostList.json"));
        ASSERT_TRUE(list) << list.Error();
        prices = list.Value();
        for (BuildingHandler& handler : manager->Buildings())
            if (auto* food = dynamic_cast<FoodStorage*>(handler.Building())) foodStorage = food;
        ASSERT_NE(foodStorage, nullptr);
    }
    void TearDown() override { DataLoader::ResetForTests(); }

    int Level(const BaseBuilding& building) const {
        auto it = levels.find(building.buildLevelsInfo.get());
        return it == levels.end() ? 0 : it->second;
    }
    // What the storage holds at a level: its stages' slots, then the slots of the levels beyond.
    static int Capacity(const ResourceStorage& storage, int level) {
        int capacity = 0;
        for (int i = 0; i < std::min(level, static_cast<int>(storage.storageStages.size())); ++i)
            capacity += static_cast<int>(storage.storageStages[static_cast<size_t>(i)]->ResourcePositions().size());
        return capacity +
               storage.resourceCountPerOverlevel * std::max(0, level - static_cast<int>(storage.storageStages.size()));
    }
    // Whether the world levels the tower has opened can give `count` more units of a type: a
    // renewable source a worker can work without upgrades, or enough free units not yet used.
    bool Obtainable(ResourceType type, int count, int towerLevel) {
        int freeUnits = 0;
        for (size_t i = 0; i < resources->worldLevelResources.size() && static_cast<int>(i) <= towerLevel; ++i) {
            const WorldLevelResources& level = *resources->worldLevelResources[i];
            for (const auto& source : level.allContiniouslyResource)
                if (source->ResourceType() == type && source->MiningType() != MiningType::Fishing) return true;
            for (const auto& unit : level.allFreeResources)
                if (unit->ResourceType() == type) ++freeUnits;
        }
        return freeUnits - freeUsed[type] >= count;
    }

    TestWorld world;
    BuildingsManager* manager = nullptr;
    GameResourceManager* resources = nullptr;
    FoodStorage* foodStorage = nullptr;
    PeoplesUpgradeCostList prices;
    std::map<const BuildLevelsInfoList*, int> levels;
    std::map<ResourceType, int> freeUsed;
};

TEST_F(TutorialRoadTest, EveryGoalIsReachableWithWhatTheGoalsBeforeItGave) {
    BaseBuilding& tower = *manager->Buildings()[1].Building();
    ASSERT_EQ(&tower, static_cast<BaseBuilding*>(manager->WorldTower()));
    for (const Goal& goal : kGoals) {
        SCOPED_TRACE(goal.stepName);
        if (goal.entry < 0) {
            // The player pays from the food storage, so the price must fit what it holds.
            const int capacity = Capacity(*foodStorage, Level(*foodStorage));
            EXPECT_GT(capacity, kFoodWait) << "the food wait could never end";
            ASSERT_FALSE(prices.PeopleUpgrades().empty());
            // The highlight points at the first entry of the list.
            const PeopleUpgradeInfo& first = prices.PeopleUpgrades().front();
            const int price = first.GetCost(0);
            EXPECT_GT(price, 0) << first.UpgradeName();
            EXPECT_LE(price, capacity) << first.UpgradeName() << " costs " << price << " food, the "
                                       << foodStorage->Name() << " holds " << capacity;
            EXPECT_TRUE(Obtainable(ResourceType::Eat, std::max(price, kFoodWait + 1), Level(tower)));
            continue;
        }
        BaseBuilding& building = *manager->Buildings()[static_cast<size_t>(goal.entry)].Building();
        ASSERT_EQ(Level(building), goal.level - 1) << building.Name();
        auto info = building.buildLevelsInfo->GetBuildLevelInfo(goal.level - 1);
        ASSERT_TRUE(info) << building.Name() << " has no level " << goal.level;
        if (auto required = info->reqiuredBuilding.lock()) {
            EXPECT_GE(levels[required.get()], info->requiredLevel)
                << building.Name() << " level " << goal.level << " needs " << required->buildingName << " level "
                << info->requiredLevel;
        }
        for (const RequiredResourceCount& requirement : info->requiredResources) {
            EXPECT_TRUE(Obtainable(requirement.ResourceType(), requirement.Count(), Level(tower)))
                << building.Name() << " needs " << requirement.Count() << " "
                << ResourceTypeName(requirement.ResourceType());
            freeUsed[requirement.ResourceType()] += requirement.Count();
        }
        levels[building.buildLevelsInfo.get()] = goal.level;
    }
}

TEST_F(TutorialRoadTest, EveryAuthoredPriceFitsTheFullyBuiltFoodStorageAndEverySaleHasAnEffect) {
    const int authoredLevels = static_cast<int>(foodStorage->buildLevelsInfo->buildLevelInfos.size());
    const int capacity = Capacity(*foodStorage, authoredLevels);
    for (const PeopleUpgradeInfo& info : prices.PeopleUpgrades()) {
        // Stored and shown, but nothing in the game reads it: selling it would take food for nothing.
        EXPECT_NE(info.UpgradeType(), PeopleUpgradeType::FishingSpeed) << info.UpgradeName();
        for (size_t level = 0; level < info.costs.size(); ++level)
            EXPECT_LE(info.costs[level], capacity)
                << info.UpgradeName() << " level " << level + 1 << "; the food storage holds " << capacity;
    }
}

}  // namespace
