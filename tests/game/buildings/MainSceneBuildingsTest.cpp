// The village of the main scene: the buildings list a new player follows, and a restart that
// brings back built levels and stored units from the files and the preference store.
#include "game/buildings/BuildingsManager.hpp"
#include "game/buildings/BuildLevelsInfoList.hpp"
#include "game/buildings/BuildRequiredResourceCountModule.hpp"
#include "game/buildings/Camp.hpp"
#include "game/buildings/FoodStorage.hpp"
#include "game/buildings/UpgradeWork.hpp"
#include "game/buildings/WoodStorage.hpp"
#include "game/buildings/WorldTower.hpp"
#include "game/core/GameContent.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/RegisterGameComponents.hpp"
#include "game/people/upgrades/PeoplesUpgradeCostList.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/resources/BaseResource.hpp"
#include "platform/audio/AudioService.hpp"
#include "platform/input/TapHandler.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneFile.hpp"
#include "tests/game/AllComponents.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Morlun::GameData::Loader::DataLoader;
using Platform::Testing::TestWorld;

namespace {

// Has to run before Start, since the scene is loaded with the content and component types
// registered here.
void RegisterEverything() {
    InstallGameContent();
    RegisterAllComponents();
}

class MainSceneBuildingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEverything();
        Start();
    }

    // Loads the scene on the stores the game itself uses and lets the game manager initialise
    // the buildings.
    void Start() {
        Platform::PrefsStore::Install(world.GetEngine(), world.DataDir());
        Platform::LoadSceneFile(world.GetEngine(), Platform::Testing::SourcePath("assets/scenes/main.json"));
        gameManager = world.GetEngine().FindObjectOfType<GameManager>();
        ASSERT_NE(gameManager, nullptr);
        ASSERT_TRUE(world.RunUntil([this] { return gameManager->Initialized(); }, 30));
        manager = world.GetEngine().FindObjectOfType<BuildingsManager>();
        ASSERT_NE(manager, nullptr);
    }
    void Restart() {
        world.Restart();
        Start();
    }

    // The value of the type is used as an index, so the names must stay in the order of
    // ResourceType. None has no unit here and must not be passed.
    BaseResource& Unit(ResourceType type) {
        const char* names[] = {"WoodUnit", "RockUnit", "OreUnit", "MetalUnit", "EatUnit"};
        Platform::GameObject* unitTemplate = world.GetEngine().FindTemplate(names[static_cast<int>(type)]);
        return *world.GetEngine().Instantiate(*unitTemplate).GetComponent<BaseResource>();
    }
    // One level in test mode (2 Wood, 2 Rock, 4 s), the units handed over by hand.
    void BuildLevel(int index) {
        BuildingHandler& handler = manager->Buildings()[static_cast<size_t>(index)];
        const int target = handler.Building()->BuildingLevel() + 1;
        // Test mode goes on before the building is selected, so that the construction starts with
        // the test requirements. It goes off again once the level has risen, so the checks between
        // builds see the normal costs.
        GameManagerState::IsTest = true;
        handler.SelectToBuilding();
        // A copy again, since met requirements leave the building's own list during the loop.
        for (const auto& requirement : std::vector(handler.Building()->RequiredResources())) {
            requirement->BookPositionsCount(requirement->MaxCapacity());
            for (int i = 0; i < requirement->MaxCapacity(); ++i)
                handler.Building()->BuildingSetResource(Unit(requirement->GetResourceType()));
        }
        ASSERT_TRUE(world.RunUntil([&] { return handler.Building()->BuildingLevel() == target; }, 400))
            << handler.Building()->Name() << " still at level " << handler.Building()->BuildingLevel() << ", state "
            << static_cast<int>(handler.Building()->ActiveBuildProccess()) << ", open requirements "
            << handler.Building()->RequiredResources().size();
        GameManagerState::IsTest = false;
        // Lets whatever follows a completed level finish before the next building is selected.
        world.Step(2);
    }

    TestWorld world;
    GameManager* gameManager = nullptr;
    BuildingsManager* manager = nullptr;
};

// The buildings a new player builds in list order before the tower has grown: all but the
// decorative totem and well at the end of the list.
constexpr size_t kFirstRoad = 11;

TEST_F(MainSceneBuildingsTest, TheBuildingsListLetsANewPlayerBuildInItsOwnOrder) {
    std::vector<std::string> names;
    for (BuildingHandler& handler : manager->Buildings()) names.push_back(handler.BuildingName());
    // The counts and places below follow the shipped content: a building added to (or taken out of)
    // the BuildingsManager's "buildings" list in assets/scenes/buildings.json changes them.
    ASSERT_EQ(names.size(), 13u) << "the BuildingsManager in assets/scenes/buildings.json lists " << names.size()
                                 << " buildings: update this count, and the first-road checks below, to the new list";
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 7),
              (std::vector<std::string>{"Axe", "Tower", "Workbench", "Wood storage", "Pickaxe", "Food hut",
                                        "Backpack maker"}));
    EXPECT_EQ(manager->WorldTower(), manager->Buildings()[1].Building());
    EXPECT_NE(dynamic_cast<FoodStorage*>(manager->Buildings()[5].Building()), nullptr);
    EXPECT_NE(dynamic_cast<WoodStorage*>(manager->Buildings()[3].Building()), nullptr);
    EXPECT_EQ(manager->AllStorages().size(), 4u)
        << "a storage was added or removed in assets/scenes/buildings.json: update the count of storages here";
    EXPECT_EQ(manager->CommonBuildingsLevel(), 0);
    EXPECT_EQ(GameManager::CommonBuildingsLevel(), 0);

    // A level a building gives is never also sold: a purchase would be undone by the building.
    auto prices =
        PeoplesUpgradeCostList::LoadFile(Platform::Testing::SourcePath("assets/data/PeoplesUpgradeCostList.json"));
    ASSERT_TRUE(prices) << prices.Error();
    std::vector<PeopleUpgradeType> given;
    for (UpgradeWork* work : manager->AllUpgradeWorks()) {
        EXPECT_NE(work->UpgradeType(), PeopleUpgradeType::None) << work->Name();
        given.push_back(work->UpgradeType());
    }
    EXPECT_EQ(given, (std::vector<PeopleUpgradeType>{PeopleUpgradeType::SpeedGetWood, PeopleUpgradeType::SpeedGetRock,
                                                     PeopleUpgradeType::Inventory, PeopleUpgradeType::FishingCount,
                                                     PeopleUpgradeType::SpeedMove}))
        << "the upgrade buildings (UpgradeWork) of assets/scenes/buildings.json changed: list their upgrade types "
           "here, "
        << "in the BuildingsManager's order";
    for (const PeopleUpgradeInfo& info : prices.Value().PeopleUpgrades())
        for (PeopleUpgradeType type : given) EXPECT_NE(info.UpgradeType(), type) << info.UpgradeName();

    // Following the list, every first level is open once the ones before it are built.
    for (size_t i = 0; i < manager->Buildings().size(); ++i) {
        BaseBuilding& building = *manager->Buildings()[i].Building();
        auto next = building.GetCurrentLevelInfoCost();
        ASSERT_TRUE(next) << building.Name();
        // The decorative buildings (the last two of the list) wait for the tower to grow; they are
        // not on the first road.
        if (i >= kFirstRoad) continue;
        EXPECT_TRUE(next->IsAwailable()) << building.Name() << " is locked: " << next->GetRequiredInfoText();
        BuildLevel(static_cast<int>(i));
        EXPECT_EQ(building.BuildingLevel(), 1) << building.Name();
    }
    EXPECT_EQ(GameManager::CommonBuildingsLevel(), static_cast<int>(kFirstRoad))
        << "every building before the decorative ones gives one common level; a new building outside that road "
        << "goes after the totem and the well, or kFirstRoad changes";
}

TEST_F(MainSceneBuildingsTest, RestingWorkersFaceTheCampFire) {
    Camp* camp = manager->Camp();
    ASSERT_NE(camp, nullptr);
    Platform::GameObject* fire = world.GetEngine().Find("Camp/Fire");
    ASSERT_NE(fire, nullptr);
    const glm::vec3 firePosition = fire->GetTransform().Position();
    // The stand point is random, so several are drawn. Each must keep more than 1 unit away from
    // the fire while its look target is the fire itself.
    for (int i = 0; i < 10; ++i) {
        Morlun::Types::MoveTargetPoint point = camp->GetRandomPosition();
        EXPECT_GT(glm::length(point.MovePosition() - firePosition), 1.0f);
        EXPECT_LT(glm::length(point.LookTarget() - firePosition), 1e-4f)
            << "stand point " << i << " faces (" << point.LookTarget().x << ", " << point.LookTarget().z << ")";
    }
}

TEST_F(MainSceneBuildingsTest, ARestartRestoresLevelsAndStoredUnits) {
#if defined(__EMSCRIPTEN__)
    // Stored counts live in the preference store, which in the browser build is the page's
    // storage; node has none, so a restart here would start from nothing. The page test in
    // web/tests reloads a real page instead.
    GTEST_SKIP() << "needs the page's storage";
#endif
    BuildLevel(0);  // the axe opens the tower
    // Built twice so that the tower comes back at level 2, where a restored floor can be told
    // apart from the first one.
    BuildLevel(1);
    BuildLevel(1);
    BuildLevel(3);
    auto* woodStorage = dynamic_cast<WoodStorage*>(manager->Buildings()[3].Building());
    ASSERT_NE(woodStorage, nullptr);
    // Room for all four units is booked before they are handed over. The test goes on only if the
    // call returns 0.
    ASSERT_EQ(woodStorage->BookPositionsCount(4, true), 0);
    for (int i = 0; i < 4; ++i) woodStorage->SetResource(Unit(ResourceType::Wood));
    // The units need time to arrive before they show in the count checked next.
    world.RunFor(3.0);
    ASSERT_EQ(woodStorage->CountFacticalResources(), 4)
        << woodStorage->MaxCapacity() << " " << woodStorage->CountRequirableResources();

    // The old scene is gone after this call, so woodStorage is dangling until it is looked up
    // again below.
    Restart();
    std::vector<int> levels;
    for (BuildingHandler& handler : manager->Buildings()) levels.push_back(handler.Building()->BuildingLevel());
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The sum of the restored levels: 1 for the axe, 2 for the tower and 1 for the wood storage.
    EXPECT_EQ(GameManager::CommonBuildingsLevel(), 4);
    woodStorage = dynamic_cast<WoodStorage*>(manager->Buildings()[3].Building());
    EXPECT_EQ(woodStorage->CountFacticalResources(), 4);
    EXPECT_TRUE(woodStorage->IsActiveBuilding());
    WorldTower& tower = *manager->WorldTower();
    // Three stages are needed because the checks read up to stages[2]. At level 2 only stages[1]
    // may show, so neither the replaced floor nor the next one is visible after the restart.
    ASSERT_GE(tower.stages.size(), 3u);
    EXPECT_FALSE(tower.stages[0]->visual->ActiveSelf());
    EXPECT_TRUE(tower.stages[1]->visual->ActiveSelf());
    EXPECT_FALSE(tower.stages[2]->visual->ActiveSelf());
}

}  // namespace
