// The shipped content, level by level: every authored level of every building, ten levels past
// each list that goes on, and every upgrade level the food buys changes something the game uses
// (read with the simulator's own definition of what a level changed), and no level costs more
// than 1.6 times the one before it, the first level past a list included.
#include "app/sim/LevelEffect.hpp"
#include "game/buildings/BuildingsManager.hpp"
#include "game/buildings/BuildLevelsInfoList.hpp"
#include "game/buildings/ResourceStorage.hpp"
#include "game/buildings/StorageStage.hpp"
#include "game/buildings/UpgradeWork.hpp"
#include "game/buildings/WorldTower.hpp"
#include "game/core/GameContent.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/RegisterGameComponents.hpp"
#include "game/people/PeoplesManager.hpp"
#include "game/people/upgrades/PeoplesUpgradeCostList.hpp"
#include "game/people/upgrades/PeoplesUpgradeManager.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/resources/world/GameResourceManager.hpp"
#include "platform/path/GridObstacle.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/scene/SceneFile.hpp"
#include "platform/scene/Transform.hpp"
#include "tests/game/AllComponents.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using App::Sim::ChangedText;
using App::Sim::ReadGameEffects;
using App::Sim::WhatChanged;

constexpr float kMaxStep = 1.6f;
constexpr int kPastTheList = 10;

int TotalUnits(const BuildLevelInfo& info) {
    int total = 0;
    for (const RequiredResourceCount& required : info.RequiredResources()) total += required.Count();
    return total;
}

class ContentLevelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallGameContent();
        RegisterAllComponents();
        Platform::PrefsStore::Install(world.GetEngine(), world.DataDir());
        Platform::LoadSceneFile(world.GetEngine(), Platform::Testing::SourcePath("assets/scenes/main.json"));
        auto* game = world.GetEngine().FindObjectOfType<GameManager>();
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(world.RunUntil([game] { return game->Initialized(); }, 30));
        buildings = world.GetEngine().FindObjectOfType<BuildingsManager>();
        peoples = world.GetEngine().FindObjectOfType<PeoplesManager>();
        resources = world.GetEngine().FindObjectOfType<GameResourceManager>();
        ASSERT_TRUE(buildings && peoples && resources && peoples->UpgradeManager());
    }
    void TearDown() override { Morlun::GameData::Loader::DataLoader::ResetForTests(); }

    // The levels a building's list describes and that the test walks: the authored ones, and ten
    // past them when the building grows without end.
    static int LevelsToWalk(const BuildLevelsInfoList& list) {
        const int authored = static_cast<int>(list.buildLevelInfos.size());
        return list.unlimitedUpgrades ? authored + kPastTheList : authored;
    }

    // What setting an upgrade from one level to the next changes, as the simulator reads it.
    std::string UpgradeChange(PeopleUpgradeType type, int from) {
        PeoplesUpgradeManager& upgrades = *peoples->UpgradeManager();
        upgrades.SetUpgradeLevel(type, from);
        const App::Sim::GameEffects before = ReadGameEffects(buildings, peoples, resources);
        upgrades.SetUpgradeLevel(type, from + 1);
        const App::Sim::GameEffects after = ReadGameEffects(buildings, peoples, resources);
        upgrades.SetUpgradeLevel(type, 0);
        return ChangedText(WhatChanged(before, after));
    }

    // Whether some level of some building waits for `list` at exactly `level`: building that
    // level opens it.
    bool Unlocks(const BuildLevelsInfoList& list, int level) {
        for (BuildingHandler& handler : buildings->Buildings()) {
            const BuildLevelsInfoList& other = *handler.Building()->buildLevelsInfo;
            for (int l = 0; l < LevelsToWalk(other); ++l) {
                const std::optional<BuildLevelInfo> info = other.GetBuildLevelInfo(l);
                if (info && info->reqiuredBuilding.lock().get() == &list && info->requiredLevel == level) return true;
            }
        }
        return false;
    }

    // The slots a storage has at a level: its stages' up to the level, then so many per level.
    static int Capacity(const ResourceStorage& storage, int level) {
        const int stages = static_cast<int>(storage.storageStages.size());
        int slots = 0;
        for (int i = 0; i < std::min(level, stages); ++i)
            slots += static_cast<int>(storage.storageStages[static_cast<size_t>(i)]->ResourcePositions().size());
        return slots + storage.resourceCountPerOverlevel * std::max(0, level - stages);
    }

    // What completing `level` changes that the simulator's measures show, for each kind of
    // building; empty when nothing.
    std::string BuildingChange(BaseBuilding& building, int level) {
        std::vector<std::string> changed;
        if (auto* work = dynamic_cast<UpgradeWork*>(&building)) {
            const std::string text = UpgradeChange(work->UpgradeType(), level - 1);
            if (text != "nothing") changed.push_back(text);
        } else if (auto* storage = dynamic_cast<ResourceStorage*>(&building)) {
            if (Capacity(*storage, level) > Capacity(*storage, level - 1)) changed.emplace_back("slots");
        } else if (dynamic_cast<WorldTower*>(&building)) {
            // One more worker may join per tower level, up to the scene's list; levels open the world.
            if (level < static_cast<int>(peoples->peoples.size())) changed.emplace_back("worker");
            if (level < static_cast<int>(resources->worldLevelResources.size())) changed.emplace_back("world level");
        }
        if (Unlocks(*building.buildLevelsInfo, level)) changed.emplace_back("unlock");
        return ChangedText(changed);
    }

    Platform::Testing::TestWorld world;
    BuildingsManager* buildings = nullptr;
    PeoplesManager* peoples = nullptr;
    GameResourceManager* resources = nullptr;
};

TEST_F(ContentLevelsTest, EveryBuildingLevelChangesSomethingAndNoneIsACliff) {
    int walked = 0;
    for (BuildingHandler& handler : buildings->Buildings()) {
        BaseBuilding& building = *handler.Building();
        const BuildLevelsInfoList& list = *building.buildLevelsInfo;
        const int authored = static_cast<int>(list.buildLevelInfos.size());
        ASSERT_GT(authored, 0) << building.Name();
        int previous = 0;
        for (int level = 1; level <= LevelsToWalk(list); ++level) {
            const std::optional<BuildLevelInfo> info = list.GetBuildLevelInfo(level - 1);
            ASSERT_TRUE(info) << building.Name() << " level " << level;
            const int total = TotalUnits(*info);
            for (const RequiredResourceCount& required : info->RequiredResources())
                EXPECT_GT(required.Count(), 0)
                    << building.Name() << " level " << level << " asks for no "
                    << ResourceTypeName(required.ResourceType()) << ": it could never start building";
            // The step into the first level past the list is checked like the steps within it;
            // further past it the linear rule holds (the second past is twice the first).
            // The tower's second level is the tutorial's last goal and keeps its price.
            const bool tutorialStep = dynamic_cast<WorldTower*>(&building) && level == 2;
            if (level >= 2 && level <= authored + 1 && !tutorialStep) {
                EXPECT_LE(static_cast<float>(total), kMaxStep * static_cast<float>(previous))
                    << building.Name() << " level " << level << " costs " << total << " units after " << previous;
            }
            EXPECT_GE(total, previous) << building.Name() << " level " << level << " is cheaper than the one before";
            previous = total;
            EXPECT_NE(BuildingChange(building, level), "nothing")
                << building.Name() << " level " << level << (level > authored ? " (past its list)" : "")
                << " changes nothing";
            ++walked;
        }
    }
    EXPECT_GT(walked, static_cast<int>(buildings->Buildings().size()));
}

TEST_F(ContentLevelsTest, NoUpgradeIsSoldPastWhatItChanges) {
    const PeoplesUpgradeCostList& prices = *peoples->upgradeCostList;
    ASSERT_FALSE(prices.PeopleUpgrades().empty());
    for (const PeopleUpgradeInfo& info : prices.PeopleUpgrades()) {
        const int sold = static_cast<int>(info.costs.size()) + kPastTheList;
        int level = 0;
        for (; level < sold && info.GetCost(level) >= 0; ++level)
            EXPECT_NE(UpgradeChange(info.UpgradeType(), level), "nothing")
                << info.UpgradeName() << " is sold from level " << level << " to " << level + 1 << " for "
                << info.GetCost(level) << " food and changes nothing";
        EXPECT_LT(level, sold) << info.UpgradeName() << " is sold without end";
    }
    // The first upgrade a new player buys stays cheap: the tutorial asks for it at 8 food.
    EXPECT_EQ(prices.PeopleUpgrades().front().GetCost(0), 8);
}

// The check itself: a table that runs out, or a level that doubles the one before it, is found.
TEST_F(ContentLevelsTest, ALevelNothingReadsIsFound) {
    for (UpgradeWork* work : buildings->AllUpgradeWorks()) {
        EXPECT_NE(UpgradeChange(work->UpgradeType(), 0), "nothing") << work->Name();
        EXPECT_EQ(UpgradeChange(work->UpgradeType(), 1000), "nothing") << work->Name();
    }
    EXPECT_EQ(UpgradeChange(PeopleUpgradeType::FishingSpeed, 0), "nothing");
}

// An airdrop's pile lands by the storages, on open ground: its crate covers no building's plot,
// built or not, and each pile lies within half the village's depth (9 units) of its storage.
TEST_F(ContentLevelsTest, AirdropsLandByTheStoragesClearOfEveryPlot) {
    ASSERT_TRUE(resources->rewardResourcePosition);
    const glm::vec3 landing = resources->rewardResourcePosition->Position();
    const glm::vec3 area = resources->rewardResourceSpawnArea;
    constexpr float kCrateHalf = 0.6f;  // the pile's crate is 1.2 wide
    struct Drop {
        ResourceType type;
        glm::vec3 at;
    };
    // The offsets of the three piles the airdrop panel calls in.
    const Drop drops[] = {{ResourceType::Wood, landing + glm::vec3(area.x, 0, area.z)},
                          {ResourceType::Rock, landing + glm::vec3(-area.x, 0, area.z)},
                          {ResourceType::Eat, landing + glm::vec3(area.x, 0, -area.z)}};
    for (const Drop& drop : drops) {
        for (BuildingHandler& handler : buildings->Buildings()) {
            const Platform::GridObstacle* plot = handler.Building()->borderObstacle.Get();
            ASSERT_NE(plot, nullptr) << handler.Building()->Name();
            const glm::vec3 centre = handler.Building()->GetTransform().Position() + plot->center;
            const bool apart = std::abs(drop.at.x - centre.x) >= plot->size.x / 2 + kCrateHalf ||
                               std::abs(drop.at.z - centre.z) >= plot->size.z / 2 + kCrateHalf;
            EXPECT_TRUE(apart) << ResourceTypeName(drop.type) << " pile at (" << drop.at.x << ", " << drop.at.z
                               << ") lands on the plot of " << handler.Building()->Name();
        }
        for (const ResourceStorage* storage : buildings->AllStorages()) {
            if (storage->StorageType() != drop.type) continue;
            EXPECT_LT(glm::length(storage->GetTransform().Position() - drop.at), 9.0f)
                << ResourceTypeName(drop.type) << " pile lands far from its storage";
        }
    }
}

}  // namespace
