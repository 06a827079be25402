#include "game/resources/world/GameResourceManager.hpp"

#include "game/persistence/SaveFormat.hpp"
#include "game/resources/world/BigRock.hpp"
#include "game/resources/world/TreeController.hpp"
#include "platform/data/BackgroundWriter.hpp"
#include "platform/data/FileSystem.hpp"
#include "tests/game/resources/world/WorldTestScene.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

using namespace Platform;
using Morlun::GameData::Loader::DataLoader;
using Morlun::GameData::Loader::SaveFileWriter;
using Morlun::GameData::Loader::SaveFormat;
using Morlun::GameData::Loader::WorldData;

namespace {

// Three levels along the X axis from a camp at the origin. Level 0: seven free units from x 1 to
// 7, an Eat unit at (22, 0, -3) level with where a wood pile lands, and two trees; level 1: an
// ore unit and a rock; level 2: one more ore unit. Piles land around (20, 0, 0).
const char* kWorld = R"({
  "templates": [
    { "name": "W", "components": [ { "type": "BaseResource", "resourceType": "Wood" } ] },
    { "name": "R", "components": [ { "type": "BaseResource", "resourceType": "Rock" } ] },
    { "name": "O", "components": [ { "type": "BaseResource", "resourceType": "Ore" } ] },
    { "name": "E", "components": [ { "type": "BaseResource", "resourceType": "Eat" } ] },
    { "name": "Pile", "components": [ { "type": "ResourceContainer", "resourcesTemplates": ["W", "R", "E"],
        "resourcePosition": "Pile/Point", "flyTime": 4 } ], "children": [ { "name": "Point" } ] } ],
  "objects": [
    { "name": "Level0", "components": [ { "type": "WorldLevelResources",
        "allFreeResources": ["Level0/F1", "Level0/F2", "Level0/F3", "Level0/F4", "Level0/F5", "Level0/F6",
                             "Level0/F7", "Level0/Tie"],
        "allContiniouslyResource": ["Level0/TreeA", "Level0/TreeB"] } ],
      "children": [
        { "name": "F1", "position": [1, 0, 0], "template": "W" }, { "name": "F2", "position": [2, 0, 0], "template": "W" },
        { "name": "F3", "position": [3, 0, 0], "template": "R" }, { "name": "F4", "position": [4, 0, 0], "template": "W" },
        { "name": "F5", "position": [5, 0, 0], "template": "W" }, { "name": "F6", "position": [6, 0, 0], "template": "R" },
        { "name": "F7", "position": [7, 0, 0], "template": "W" }, { "name": "Tie", "position": [22, 0, -3], "template": "E" },
        { "name": "TreeA", "position": [0, 0, 5], "components": [ { "type": "TreeController", "resourceType": "Wood",
            "miningType": "Chop", "gettedResourceTemplate": "W", "capacity": 4 } ] },
        { "name": "TreeB", "position": [0, 0, 10], "components": [ { "type": "TreeController", "resourceType": "Wood",
            "miningType": "Chop", "gettedResourceTemplate": "W", "capacity": 4,
            "recoveryTime": { "minValue": 60, "maxValue": 60 } } ] } ] },
    { "name": "Level1", "components": [ { "type": "WorldLevelResources", "allFreeResources": ["Level1/Ore"],
        "allContiniouslyResource": ["Level1/Rock"] } ],
      "children": [
        { "name": "Ore", "position": [0, 0, -1], "template": "O" },
        { "name": "Rock", "position": [0, 0, -2], "components": [ { "type": "BigRock", "resourceType": "Rock",
            "miningType": "Mining", "gettedResourceTemplate": "R", "capacity": 20 } ] } ] },
    { "name": "Level2", "components": [ { "type": "WorldLevelResources", "allFreeResources": ["Level2/Ore"] } ],
      "children": [ { "name": "Ore", "position": [0, 0, -0.5], "template": "O" } ] },
    { "name": "Landing", "position": [20, 0, 0] },
    { "name": "Camp" },
    { "name": "Resources", "components": [ { "type": "GameResourceManager",
        "worldLevelResources": ["Level0", "Level1", "Level2"], "resourceContainerTemplate": "Pile",
        "rewardResourcePosition": "Landing", "rewardResourceSpawnArea": [2, 0, 3] } ] } ] })";

struct GameResourceManagerTest : WorldTestScene {
    Event<int> onUpgradeTower;
    GameResourceManager* manager = nullptr;
    std::shared_ptr<std::atomic<int>> writes = std::make_shared<std::atomic<int>>(0);

    void SetUp() override { Start(); }
    void TearDown() override { WaitForWrites(); }

    // The game's start as far as these tests go: the save files, the scene, the manager's Init.
    void Start() {
        LoadSaveData();
        WaitForWrites();
        // The hook is shared by all four save files: only the world file's writes are counted.
        auto counter = writes;
        SaveFileWriter::BeforeRename =
            [counter, worldFile = DataLoader::WorldDataHandler()->FilePath()](const std::string& path) {
                if (path == worldFile) ++*counter;
                return true;
            };
        Load(kWorld);
        manager = &Get<GameResourceManager>("Resources");
        manager->Init(onUpgradeTower, DataLoader::WorldDataHandler());
    }

    void RestartGame() {
        WaitForWrites();
        world.Restart();
        writes->store(0);
        Start();
    }

    // Writes run in the background; a test reads the file or counts the writes once every queued
    // or running write of every save file has ended (a rewrite kept while one ran included).
    void WaitForWrites() {
        if (auto* writer = world.GetEngine().FindService<Platform::Data::BackgroundWriter>()) writer->WaitAll();
    }

    std::shared_ptr<WorldData> File() {
        WaitForWrites();
        auto bytes = Data::FileSystem::ReadFile(DataLoader::WorldDataHandler()->FilePath());
        EXPECT_TRUE(bytes) << bytes.Error();
        auto record = SaveFormat::Decode<WorldData>(bytes.Value().data(), bytes.Value().size());
        EXPECT_TRUE(record) << record.Error();
        return record.Value();
    }
    int Writes() {
        WaitForWrites();
        return writes->load();
    }
    static int Spent(const WorldData& record, size_t level) {
        const auto& entry = (*record.WorldLevelDatas)[level];
        return entry ? entry->AmountSpentFreeResource : -1;
    }
    static std::vector<ResourceCapacity> Rewards(const WorldData& record) {
        return record.RewardResources ? record.RewardResources->Items() : std::vector<ResourceCapacity>{};
    }

    WorldLevelResources& Level(int i) { return Get<WorldLevelResources>("Level" + std::to_string(i)); }
    BaseResource* Nearest(const glm::vec3& from, ResourceType type) {
        Node("Camp").SetPosition(from);
        return manager->GetNearestBaseResource(Node("Camp"), type);
    }
    BaseContiniouslyResource* NearestSource(ResourceType type) {
        Node("Camp").SetPosition(glm::vec3(0.0f));
        return manager->GetNearestContiniousResource(Node("Camp"), type);
    }
};

}  // namespace

TEST_F(GameResourceManagerTest, NewGameCreatesThreeLevelEntriesSavesOnceAndOpensLevelsWithTheTower) {
    EXPECT_EQ(Writes(), 1);
    std::shared_ptr<WorldData> file = File();
    ASSERT_TRUE(file->WorldLevelDatas);
    ASSERT_EQ(file->WorldLevelDatas->size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Spent(*file, i), 0) << i;
    EXPECT_EQ(file->WorldLevel, 0);
    EXPECT_TRUE(Level(0).IsActive);
    EXPECT_FALSE(Level(1).IsActive);
    EXPECT_FALSE(Level(2).IsActive);
    // Level 1's ore and rock are not reachable yet; a search that finds nothing changes nothing.
    EXPECT_EQ(Nearest(glm::vec3(0.0f), ResourceType::Ore), nullptr);
    EXPECT_EQ(NearestSource(ResourceType::Rock), nullptr);
    EXPECT_EQ(Writes(), 1);

    onUpgradeTower.Invoke(1);
    EXPECT_TRUE(Level(1).IsActive);
    EXPECT_FALSE(Level(2).IsActive);
    EXPECT_EQ(Writes(), 2);
    EXPECT_EQ(File()->WorldLevel, 1);
    EXPECT_EQ(Nearest(glm::vec3(0.0f), ResourceType::Ore), &Get<BaseResource>("Level1/Ore"));
    EXPECT_EQ(NearestSource(ResourceType::Rock), &Get<BigRock>("Level1/Rock"));
    // Level 2's ore, nearer still, stays out of reach.
    EXPECT_EQ(Nearest(glm::vec3(0.0f), ResourceType::Ore), nullptr);
}

TEST_F(GameResourceManagerTest, SavesAfterEveryThirdClaimOnly) {
    const int expectedFile[] = {0, 0, 3, 3, 3, 6};
    for (int claim = 0; claim < 6; ++claim) {
        // A search that finds nothing between the claims does not count toward the step.
        EXPECT_EQ(Nearest(glm::vec3(0.0f), ResourceType::Metal), nullptr);
        BaseResource* unit = Nearest(glm::vec3(0.0f), ResourceType::None);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->GetTransform().Position().x, float(claim + 1)) << "nearest first";
        EXPECT_EQ(Level(0).AmountSpentFreeResource(), claim + 1);
        EXPECT_EQ(Spent(*File(), 0), expectedFile[claim]) << "after claim " << claim + 1;
    }
    EXPECT_EQ(Writes(), 3);  // the new game's, and after the 3rd and 6th claims
}

TEST_F(GameResourceManagerTest, RestartRemovesAsManyRandomFreeUnitsAsWereClaimed) {
    for (int claim = 0; claim < 5; ++claim) ASSERT_NE(Nearest(glm::vec3(0.0f), ResourceType::None), nullptr);
    onUpgradeTower.Invoke(1);  // saves the 4th and 5th claims with the new level
    ASSERT_EQ(Spent(*File(), 0), 5);

    RestartGame();
    world.Step();
    EXPECT_EQ(Level(0).AmountSpentFreeResource(), 5);
    EXPECT_EQ(Level(0).FreeResources().size(), 3u);
    int lying = 0;
    for (const char* name : {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "Tie"})
        if (world.GetEngine().Find(std::string("Level0/") + name)) ++lying;
    EXPECT_EQ(lying, 3) << "the others are destroyed";
    EXPECT_EQ(Level(1).FreeResources().size(), 1u);
    EXPECT_TRUE(Level(1).IsActive);
    EXPECT_EQ(WorldLevelResources::RemovedFreeResourcesLine("Level0", 5), "Level0: Убрано 5 свободных ресурсов");
    EXPECT_EQ(Writes(), 0) << "a restored record is not saved at start";
}

TEST_F(GameResourceManagerTest, SourceGivenToThreeWorkersIsHeldBackForTwoSecondsExceptFromTheForcedSearch) {
    auto& treeA = Get<TreeController>("Level0/TreeA");
    auto& treeB = Get<TreeController>("Level0/TreeB");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(NearestSource(ResourceType::Wood), &treeA) << i;
    EXPECT_EQ(NearestSource(ResourceType::Wood), &treeB) << "held back: the next tree is offered";
    EXPECT_EQ(NearestSource(ResourceType::None), &treeB);

    // With the other tree felled only the forced search is left, and it offers the held one.
    treeB.GetResource(Node("Camp"), 4, 1.0f);
    ASSERT_FALSE(treeB.HasResource());
    EXPECT_EQ(NearestSource(ResourceType::Wood), &treeA);
    EXPECT_EQ(Level(0).AssignmentCount(treeA), 4);

    world.RunFor(2.1);
    EXPECT_EQ(Level(0).AssignmentCount(treeA), 0);
    EXPECT_EQ(NearestSource(ResourceType::Wood), &treeA);
    EXPECT_EQ(Level(0).AssignmentCount(treeA), 1);
    EXPECT_EQ(NearestSource(ResourceType::Eat), nullptr);
}

TEST_F(GameResourceManagerTest, PurchasedRockPackLandsAtItsOffsetAndMergesIntoTheLivePile) {
    manager->CreateResourceContainers(ResourceType::Rock);
    world.RunFor(2.0);
    // In flight: not searchable, but already saved.
    EXPECT_TRUE(manager->CurrentResourceContainers().empty());
    onUpgradeTower.Invoke(0);
    EXPECT_EQ(Rewards(*File()), (std::vector<ResourceCapacity>{{ResourceType::Rock, 50}}));
    world.RunFor(2.1);
    ASSERT_EQ(manager->CurrentResourceContainers().size(), 1u);
    ResourceContainer& first = *manager->CurrentResourceContainers()[0];
    EXPECT_EQ(first.GetTransform().Position(), glm::vec3(18.0f, 0.0f, 3.0f));
    EXPECT_EQ(Rewards(*File()), (std::vector<ResourceCapacity>{{ResourceType::Rock, 50}}));

    manager->CreateResourceContainers(std::vector<ResourceCapacity>{{ResourceType::Rock, 50}});
    world.RunFor(4.1);
    ASSERT_EQ(manager->CurrentResourceContainers().size(), 1u);
    EXPECT_EQ(manager->CurrentResourceContainers()[0].Get(), &first);
    EXPECT_EQ(first.CreatedResources().size(), 100u);
    EXPECT_EQ(Rewards(*File()), (std::vector<ResourceCapacity>{{ResourceType::Rock, 100}}));
    world.RunFor(1.5);
    EXPECT_EQ(world.GetEngine().FindObjectsOfType<ResourceContainer>().size(), 1u) << "the new pile is gone";

    // Units claimed from the pile but not picked up are no longer the pile's to save.
    int claimed = 0;
    while (claimed < 3 && Nearest(glm::vec3(18.0f, 0.0f, 3.0f), ResourceType::Rock)) ++claimed;
    EXPECT_EQ(claimed, 3);
    EXPECT_EQ(Rewards(*File()), (std::vector<ResourceCapacity>{{ResourceType::Rock, 97}}));
}

// A purchase is progress the moment it is made: a game that ends while the pile is still in the
// air finds it again on the next start, and a restored pile still in the air is not lost either.
TEST_F(GameResourceManagerTest, APileIsSavedFromTheMomentItIsCreated) {
    manager->CreateResourceContainers(ResourceType::Wood);
    world.RunFor(1.0);
    EXPECT_EQ(Rewards(*File()), (std::vector<ResourceCapacity>{{ResourceType::Wood, 50}}));

    RestartGame();
    // Something saves the world while the restored pile is still landing.
    onUpgradeTower.Invoke(0);
    EXPECT_EQ(Rewards(*File()), (std::vector<ResourceCapacity>{{ResourceType::Wood, 50}}));
    RestartGame();
    world.RunFor(4.1);
    ASSERT_EQ(manager->CurrentResourceContainers().size(), 1u);
    EXPECT_EQ(manager->CurrentResourceContainers()[0]->CreatedResources().size(), 50u);
}

// An entry of a type the piles have no unit for (Ore here, or a number no type has) cannot come
// back as units: it is skipped with one line and makes no empty pile that never goes away.
TEST_F(GameResourceManagerTest, RestoredEntriesWithoutAUnitTemplateAreSkippedWithOneLine) {
    WorldData& record = *DataLoader::WorldDataHandler()->Value();
    Morlun::GameData::Loader::RecordList<ResourceCapacity> rewards;
    rewards.Add({ResourceType::Ore, 7});
    rewards.Add({ResourceType::Wood, 3});
    rewards.Add({static_cast<ResourceType>(99), 5});
    record.RewardResources = rewards;
    DataLoader::WorldDataHandler()->Save();
    world.ClearLogs();
    RestartGame();
    world.RunFor(4.1);
    EXPECT_EQ(world.Lines(LogLevel::Error).size(), 2u);
    EXPECT_TRUE(world.HasLineContaining(LogLevel::Error, "7 Ore units"));
    EXPECT_TRUE(world.HasLineContaining(LogLevel::Error, "5 units of type 99"));
    ASSERT_EQ(manager->CurrentResourceContainers().size(), 1u);
    EXPECT_EQ(world.GetEngine().FindObjectsOfType<ResourceContainer>().size(), 1u);
    EXPECT_EQ(manager->CurrentResourceContainers()[0]->CreatedResources().size(), 3u);
}

TEST_F(GameResourceManagerTest, AnyTypeSearchPrefersFreeUnitsOverPileUnitsOnADistanceTie) {
    manager->CreateResourceContainers(std::vector<ResourceCapacity>{{ResourceType::Wood, 2}, {ResourceType::Eat, 1}});
    world.RunFor(4.1);
    ASSERT_EQ(manager->CurrentResourceContainers().size(), 1u);
    // The wood pile lands at (22, 0, 3); the free Eat unit lies at (22, 0, -3).
    const glm::vec3 between(22.0f, 0.0f, 0.0f);
    EXPECT_EQ(Nearest(between, ResourceType::None), &Get<BaseResource>("Level0/Tie"));
    BaseResource* fromPile = Nearest(between, ResourceType::None);
    ASSERT_NE(fromPile, nullptr);
    EXPECT_EQ(fromPile->ResourceType(), ResourceType::Wood) << "the pile's units in their order";
    EXPECT_EQ(Nearest(between, ResourceType::Eat)->GetTransform().Position(), glm::vec3(22.0f, 0.0f, 3.0f));
}

TEST_F(GameResourceManagerTest, RestartBringsBackWhatWasLeftOfFreeUnitsAndAHalfTakenPile) {
    manager->CreateResourceContainers(ResourceType::Wood);
    world.RunFor(4.1);
    // Two free units claimed and picked up, then half the pile.
    GameObject& back = GameObject::Create("Back");
    for (int i = 0; i < 2; ++i)
        Nearest(glm::vec3(0.0f), ResourceType::Wood)->SetResourcePosition(back.GetTransform(), nullptr, 0, 1, 0.3f);
    for (int i = 0; i < 25; ++i) {
        BaseResource* unit = Nearest(glm::vec3(22.0f, 0.0f, 3.0f), ResourceType::Wood);
        ASSERT_NE(unit, nullptr);
        if (i % 2 == 0) unit->SetResourcePosition(back.GetTransform(), nullptr, 0, 1, 0.3f);
    }
    world.RunFor(1.0);
    std::shared_ptr<WorldData> saved = File();  // the 27th claim saved
    EXPECT_EQ(Spent(*saved, 0), 2);
    EXPECT_EQ(Rewards(*saved), (std::vector<ResourceCapacity>{{ResourceType::Wood, 25}}));

    RestartGame();
    EXPECT_EQ(Level(0).FreeResources().size(), 6u);
    EXPECT_EQ(manager->CurrentResourceContainers().size(), 0u) << "the restored pile is still landing";
    world.RunFor(4.1);
    ASSERT_EQ(manager->CurrentResourceContainers().size(), 1u);
    ResourceContainer& pile = *manager->CurrentResourceContainers()[0];
    EXPECT_EQ(pile.CreatedResources().size(), 25u);
    EXPECT_EQ(pile.GetTransform().Position(), glm::vec3(22.0f, 0.0f, 3.0f));
    EXPECT_EQ(Nearest(glm::vec3(22.0f, 0.0f, 3.0f), ResourceType::Wood)->GetTransform().Parent(),
              pile.resourcePosition.Get());
    EXPECT_EQ(Writes(), 0) << "restoring saves nothing until something changes";
}
