/*
 * Runs a real BuildingsManager over small buildings made in code and checks what it restores,
 * announces, saves and picks. A test creates its buildings, puts levels into the loader's
 * buildings record where it needs them, and only then calls Init, which matches the record to the
 * buildings by list position. After that, levels rise through BuildNextLevel and are read back
 * from the building or, through StoredLevels, from the decoded file. The loader's data is static
 * and shared by the whole process, so the fixture loads it before every test.
 */
#include "game/buildings/BuildingsManager.hpp"

#include "game/buildings/BuildLevelsInfoList.hpp"
#include "game/buildings/BuildRequiredResourceCountModule.hpp"
#include "game/buildings/PlaceHolder.hpp"
#include "game/buildings/ResourcePosition.hpp"
#include "game/buildings/RockStorage.hpp"
#include "game/buildings/StorageStage.hpp"
#include "game/buildings/TowerStage.hpp"
#include "game/buildings/UpgradeWork.hpp"
#include "game/buildings/WoodStorage.hpp"
#include "game/buildings/Workbench.hpp"
#include "game/buildings/WorldTower.hpp"
#include "game/people/upgrades/PeoplesUpgradeManager.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/persistence/SaveFormat.hpp"
#include "platform/data/BackgroundWriter.hpp"
#include "platform/data/FileSystem.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/scene/GameObject.hpp"
#include "tests/game/resources/UnitFixtures.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Morlun::GameData::Loader::AllBuildingsData;
using Morlun::GameData::Loader::BuildingData;
using Morlun::GameData::Loader::DataLoader;
using Morlun::GameData::Loader::SaveFormat;
using Platform::GameObject;
using Platform::Testing::TestWorld;

namespace {

// One level of one Wood, built in a tenth of a second, as many levels as asked.
std::shared_ptr<BuildLevelsInfoList> Levels(int count, bool unlimited = true) {
    auto list = std::make_shared<BuildLevelsInfoList>();
    list->buildingName = "Test";
    // Unlimited upgrades let a building climb past the levels listed here. The tower test relies
    // on it: a tower restored at level 5 still builds level 6 from a list of three.
    list->unlimitedUpgrades = unlimited;
    for (int i = 0; i < count; ++i) {
        BuildLevelInfo info;
        info.requiredResources.emplace_back(ResourceType::Wood, 1);
        info.buildTime = 0.1f;
        list->buildLevelInfos.push_back(info);
    }
    return list;
}

// Puts the stage on a child of the building and gives it a visual child of its own, so a test can
// tell whether the stage is active apart from whether its visual is shown.
template <typename Stage>
Stage& AddStage(GameObject& building, int index) {
    GameObject& object = GameObject::Create("Stage" + std::to_string(index), &building.GetTransform());
    Stage& stage = object.AddComponent<Stage>();
    stage.visual = &GameObject::Create("Visual", &object.GetTransform());
    return stage;
}

// A storage of one stage with the given number of slots at a position.
template <typename Kind>
Kind& MakeStorage(ResourceType type, const glm::vec3& position, int slots, BaseResource& unitTemplate) {
    GameObject& object = GameObject::Create("Storage");
    object.GetTransform().SetPosition(position);
    Kind& storage = object.AddComponent<Kind>();
    storage.storageType = type;
    storage.resourceTemplate = &unitTemplate;
    StorageStage& stage = AddStage<StorageStage>(object, 1);
    // The number of slots is the storage's capacity: with two slots, a stored count of 2 already
    // makes it full.
    for (int s = 0; s < slots; ++s)
        stage.resourcePositions.emplace_back(
            &GameObject::Create("Slot", &object.GetTransform()).AddComponent<ResourcePosition>());
    storage.storageStages.emplace_back(&stage);
    storage.overlevelResourcePosition = &GameObject::Create("Overlevel", &object.GetTransform()).GetTransform();
    storage.buildLevelsInfo = Levels(1);
    return storage;
}

// The building starts with three levels and no stages. A test that looks at stages adds them
// itself before Init.
template <typename Kind>
Kind& MakeBuilding(const char* name = "Building") {
    Kind& building = GameObject::Create(name).AddComponent<Kind>();
    building.buildLevelsInfo = Levels(3);
    return building;
}

// Stages are numbered from 1 to match levels. With four stages, level 1 shows stages[0] and level
// 3 shows stages[2], while level 5 has no stage of its own and stays on stages[3].
WorldTower& MakeTower(int stages) {
    WorldTower& tower = MakeBuilding<WorldTower>("Tower");
    for (int k = 0; k < stages; ++k) tower.stages.emplace_back(&AddStage<TowerStage>(tower.GetGameObject(), k + 1));
    return tower;
}

// The save files through the real loader; file writes happen at the end of the frame.
class BuildingsManagerTest : public ::testing::Test {
protected:
    // The deferred writer has to be installed before Load, because loading already writes a file
    // on a first start and that write must go through this writer too.
    void SetUp() override {
        world.GetEngine().SetService<Platform::Data::BackgroundWriter>(
            std::make_unique<Platform::Data::DeferredBackgroundWriter>(world.GetEngine()));
        Load();
    }

    // The step ends a frame, so a write queued by the load is in the file before a test changes
    // the record in memory. On a first start the file then holds a single entry of level 0.
    void Load() {
        DataLoader::LoadGameData();
        ASSERT_TRUE(DataLoader::Loaded());
        world.Step();
    }

    // Gives the loader's live record, not a copy. Changing it touches memory only; the file keeps
    // its old levels until something saves.
    AllBuildingsData& Record() { return *DataLoader::BuildingsDataHandler()->Value(); }
    void SetLevels(const std::vector<int>& levels) {
        // Replaces the loaded list with an empty one, so the default entry does not stay in front
        // of the levels given here.
        Record().BuildingsDatas.emplace();
        for (int level : levels) {
            auto entry = std::make_shared<BuildingData>();
            entry->BuildingLevel = level;
            Record().BuildingsDatas->push_back(entry);
        }
    }
    // The levels the buildings file holds now.
    std::vector<int> StoredLevels() {
        // Without this step a write still waiting for the end of the frame would be missed and the
        // old levels read. A record without a list gives an empty vector.
        world.Step();
        auto bytes = Platform::Data::FileSystem::ReadFile(world.DataDir() + DataLoader::BuildingsFileName);
        EXPECT_TRUE(bytes);
        auto record = SaveFormat::Decode<AllBuildingsData>(bytes.Value().data(), bytes.Value().size());
        EXPECT_TRUE(record) << record.Error();
        std::vector<int> levels;
        if (record && record.Value()->BuildingsDatas)
            for (const auto& entry : *record.Value()->BuildingsDatas) levels.push_back(entry->BuildingLevel);
        return levels;
    }

    // The order of the list matters: the building at index i takes the level at index i of the
    // record and is reached through Buildings()[i]. Init is left to the caller, so that levels and
    // stages can be set first.
    BuildingsManager& MakeManager(const std::vector<BaseBuilding*>& list) {
        BuildingsManager& manager = GameObject::Create("Buildings").AddComponent<BuildingsManager>();
        for (BaseBuilding* building : list) manager.buildings.emplace_back(Platform::Ref<BaseBuilding>(building));
        return manager;
    }

    // Picks the building and brings what each requirement needs; true once the level has risen.
    bool BuildNextLevel(BuildingHandler& handler) {
        BaseBuilding& building = *handler.Building();
        // The target is taken before anything starts, so the wait below looks for exactly one
        // level more than the building has now.
        const int target = building.BuildingLevel() + 1;
        handler.SelectToBuilding();
        // Walks a copy, because requirements leave RequiredResources() once they are met and the
        // loop would otherwise run over a list that changes under it. The count is read once for
        // the same reason: booking and deliveries must use the same number.
        for (const auto& requirement : std::vector(building.RequiredResources())) {
            const int count = requirement->MaxCapacity();
            requirement->BookPositionsCount(count);
            for (int i = 0; i < count; ++i)
                building.BuildingSetResource(UnitFixtures::MakeUnit(requirement->GetResourceType()));
        }
        // The last delivery does not raise the level by itself: the units must land and the build
        // time must run out. The result is false if that has not happened within the limit of 300.
        return world.RunUntil([&] { return building.BuildingLevel() == target; }, 300);
    }

    TestWorld world;
};

// A record whose size does not fit is dropped whole. Twelve levels of 1 for thirteen buildings
// become thirteen zeros; they are not kept and padded with one more entry.
TEST_F(BuildingsManagerTest, ARecordOfAnotherSizeIsReplacedByFreshEntriesAndSaved) {
    struct Case {
        const char* name;
        std::vector<int> saved;  // empty: the loader's default record of a first start
        std::vector<int> expected;
        std::vector<int> stored;  // what the file then holds
    };
    // The levels differ from one another, so entries handed to the wrong buildings would show up
    // in the comparison.
    const std::vector<int> thirteen = {0, 1, 2, 0, 1, 0, 3, 0, 0, 1, 0, 0, 2};
    // The {0} in the last case is the one-entry record written by the first load. Thirteen entries
    // fit thirteen buildings, so Init saves nothing and the levels set in memory never reach the
    // file.
    const Case cases[] = {
        {"first start", {}, std::vector<int>(13, 0), std::vector<int>(13, 0)},
        {"12 entries for 13 buildings",
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
         std::vector<int>(13, 0),
         std::vector<int>(13, 0)},
        {"13 entries: kept, and the file is not rewritten", thirteen, thirteen, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty list leaves the loader's own record in place. Its single entry does not fit
        // thirteen buildings either, so the first case goes through the same replacement as the
        // second.
        if (!c.saved.empty()) SetLevels(c.saved);
        std::vector<BaseBuilding*> list;
        for (int i = 0; i < 13; ++i) list.push_back(&MakeBuilding<Workbench>());
        BuildingsManager& manager = MakeManager(list);
        manager.Init(DataLoader::BuildingsDataHandler());
        std::vector<int> levels;
        for (BuildingHandler& handler : manager.Buildings()) levels.push_back(handler.Building()->BuildingLevel());
        EXPECT_EQ(levels, c.expected);
        EXPECT_EQ(StoredLevels(), c.stored);
        // All cases share one world, so each ends by dropping the loader's data and its file
        // before loading again. If the file stayed, the third case would find the thirteen zeros
        // saved by the second instead of {0}.
        DataLoader::ResetForTests();
        Platform::Data::FileSystem::RemoveFile(world.DataDir() + DataLoader::BuildingsFileName);
        Load();
    }
}

TEST_F(BuildingsManagerTest, CommonLevelSumsTheLevelsAndAPlaceholderStaysSilentAtZero) {
    PlaceHolder& placeholder = MakeBuilding<PlaceHolder>("Placeholder");
    placeholder.isPlaceholder = true;
    BuildingsManager& manager =
        MakeManager({&MakeBuilding<Workbench>(), &MakeBuilding<Workbench>(), &MakeBuilding<Workbench>(), &placeholder});
    // The placeholder's saved 5 must be ignored: it stays at level 0 and the sum is 3 + 1 + 0 = 4,
    // not 9.
    SetLevels({3, 1, 0, 5});
    manager.Init(DataLoader::BuildingsDataHandler());
    EXPECT_EQ(placeholder.BuildingLevel(), 0);
    EXPECT_EQ(manager.CommonBuildingsLevel(), 4);

    int commands = 0, completions = 0;
    manager.OnBuildCommand.Add([&](BaseBuilding&) { ++commands; });
    manager.OnBuildComplete.Add([&](BuildingHandler&) { ++completions; });
    manager.Buildings()[3].SelectToBuilding();
    placeholder.OnBuildComplete.Invoke();  // even a stray completion is not passed on
    // Gives a late or queued announcement time to arrive before the counters are checked for zero.
    world.RunFor(1.0);
    EXPECT_EQ(commands, 0);
    EXPECT_EQ(completions, 0);
}

TEST_F(BuildingsManagerTest, ACompletedLevelIsPassedOnOnceAndWrittenToTheFile) {
    Workbench& bench = MakeBuilding<Workbench>("Workbench");
    for (int k = 0; k < 2; ++k) bench.stages.emplace_back(&AddStage<WorkbenchStage>(bench.GetGameObject(), k + 1));
    BuildingsManager& manager = MakeManager({&MakeBuilding<Workbench>(), &bench});
    // No levels are set here, so the loader's one entry meets two buildings and Init starts both
    // at 0.
    manager.Init(DataLoader::BuildingsDataHandler());
    std::vector<BaseBuilding*> commands;
    std::vector<int> completions;
    manager.OnBuildCommand.Add([&](BaseBuilding& b) { commands.push_back(&b); });
    manager.OnBuildComplete.Add([&](BuildingHandler& h) { completions.push_back(h.Building()->BuildingLevel()); });

    ASSERT_TRUE(BuildNextLevel(manager.Buildings()[1]));
    world.RunFor(0.1);
    EXPECT_EQ(commands, (std::vector<BaseBuilding*>{&bench}));
    EXPECT_EQ(completions, (std::vector<int>{1}));
    // The new level lands in the second entry, the place of the bench in the list; the other
    // building's entry stays 0.
    EXPECT_EQ(StoredLevels(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(bench.stages[0]->IsActive());
    EXPECT_FALSE(bench.stages[1]->IsActive());
    // A second start while the first is still under way is refused and sends nobody.
    manager.Buildings()[1].SelectToBuilding();
    manager.Buildings()[1].SelectToBuilding();
    // The first build sent one command. Of the two calls above only the first is accepted, which
    // makes two.
    EXPECT_EQ(commands.size(), 2u);
}

TEST_F(BuildingsManagerTest, NearestStorageFiltersByActivityTypeAndRoomAndKeepsListOrderOnTies) {
    BaseResource& wood = UnitFixtures::MakeTemplate(ResourceType::Wood);
    BaseResource& rock = UnitFixtures::MakeTemplate(ResourceType::Rock);
    // The counts must be in the store before Init, which restores the storages from them: 1 of 3
    // slots for wood, 2 of 2 for rock.
    Platform::PrefsStore::Current().SetInt("WoodCount", 1);  // both wood storages share the key
    Platform::PrefsStore::Current().SetInt("RockCount", 2);
    WoodStorage& unbuilt = MakeStorage<WoodStorage>(ResourceType::Wood, {0, 0, 1}, 3, wood);
    WoodStorage& woodA = MakeStorage<WoodStorage>(ResourceType::Wood, {5, 0, 0}, 3, wood);
    WoodStorage& woodB = MakeStorage<WoodStorage>(ResourceType::Wood, {0, 0, -5}, 3, wood);
    RockStorage& fullRock = MakeStorage<RockStorage>(ResourceType::Rock, {1, 0, 0}, 2, rock);
    // The unbuilt one comes last: it would write its own count (0) to the shared key first.
    BuildingsManager& manager = MakeManager({&MakeTower(1), &woodA, &woodB, &fullRock, &unbuilt});
    SetLevels({1, 1, 1, 1, 0});
    manager.Init(DataLoader::BuildingsDataHandler());
    // The unbuilt storage counts among all storages but not among the active ones. The tower
    // appears in neither list.
    ASSERT_EQ(manager.AllStorages().size(), 4u);
    ASSERT_EQ(manager.ActiveStorages().size(), 3u);
    ASSERT_TRUE(fullRock.IsFill());

    // The worker is left at the origin, so the distances follow directly from the storage
    // positions: squared, 1 for the unbuilt storage and the full rock storage, 25 for both wood
    // storages.
    GameObject& worker = GameObject::Create("Worker");
    struct Case {
        ResourceType type;
        bool notFilled;
        ResourceStorage* expected;
    };
    // None accepts every type. With notFilled a storage needs free room, so asking for rock gives
    // null while the only rock storage is full. Without it the storage needs a unit that can still
    // be taken. Ore has no storage here, so it gives null as well.
    const Case cases[] = {
        {ResourceType::None, true, &woodA},   // the full rock storage is passed over; A and B tie at 25
        {ResourceType::Wood, false, &woodA},  // the unbuilt storage at 1 does not count
        {ResourceType::Rock, false, &fullRock}, {ResourceType::Rock, true, nullptr},
        {ResourceType::Ore, false, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager.GetNearestStorage(worker, c.type, c.notFilled), c.expected)
            << static_cast<int>(c.type) << " " << c.notFilled;

    // The false flag books units to be taken out; true would book free places to be filled. With
    // the one unit of A booked, the tie is broken and B is chosen.
    woodA.BookPositionsCount(1, false);  // its one unit is promised: nothing left to take there
    EXPECT_EQ(manager.GetNearestStorage(worker, ResourceType::Wood, false), &woodB);
    woodA.UnbookPositionsCount(1, false);

    // This second manager knows only the unbuilt storage and is not initialised, so it has no
    // active storage to offer and must answer null.
    BuildingsManager& none = MakeManager({&unbuilt});
    EXPECT_EQ(none.GetNearestStorage(worker, ResourceType::None, true), nullptr);
}

TEST_F(BuildingsManagerTest, TowerFloorsReplaceEachOtherAndEveryLevelIsAnnounced) {
    WorldTower& tower = MakeTower(4);
    WorldTower& restored = MakeTower(4);
    WorldTower& tall = MakeTower(4);
    BuildingsManager& manager = MakeManager({&MakeBuilding<Workbench>(), &tower, &restored, &tall});
    SetLevels({0, 1, 3, 5});
    manager.Init(DataLoader::BuildingsDataHandler());
    // Three towers are in the list; the manager reports the first of them as its world tower.
    ASSERT_EQ(manager.WorldTower(), &tower);

    auto shown = [](WorldTower& t) {
        std::vector<bool> visible;
        for (const auto& stage : t.stages) visible.push_back(stage->visual->ActiveSelf());
        return visible;
    };
    EXPECT_EQ(shown(tower), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(shown(restored), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(shown(tall), (std::vector<bool>{false, false, false, true}));

    std::vector<int> upgrades;
    tower.OnUpgradeTower.Add([&](int level) { upgrades.push_back(level); });
    // The factor of ten keeps the two towers apart in one vector: 2 is the first tower reaching
    // level 2, 60 is the tall one reaching level 6.
    tall.OnUpgradeTower.Add([&](int level) { upgrades.push_back(level * 10); });

    ASSERT_TRUE(BuildNextLevel(manager.Buildings()[1]));
    world.RunFor(0.8);  // the lower floor shrinks over 0.7 s, the new one grows in
    EXPECT_TRUE(tower.stages[1]->IsActive());
    EXPECT_TRUE(tower.stages[1]->visual->ActiveSelf());
    // The replaced floor is judged by its scale, which must have shrunk to zero by now; 0.8 s
    // leaves a little more than the 0.7 s it takes.
    EXPECT_NEAR(tower.stages[0]->visual->GetTransform().LocalScale().x, 0.0f, 1e-4f);
    EXPECT_FALSE(tower.stages[2]->IsActive());

    ASSERT_TRUE(BuildNextLevel(manager.Buildings()[3]));
    world.RunFor(0.8);
    // Going from 5 to 6 with four floors has no new floor to show, so the top one must stay
    // visible and be back at full size. The level is still announced and saved.
    EXPECT_EQ(shown(tall), (std::vector<bool>{false, false, false, true}));
    EXPECT_NEAR(tall.stages[3]->visual->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(upgrades, (std::vector<int>{2, 60}));
    EXPECT_EQ(StoredLevels(), (std::vector<int>{0, 2, 3, 6}));
}

TEST_F(BuildingsManagerTest, AnUpgradeBuildingSetsItsUpgradeToItsNewLevel) {
    UpgradeWork& boots = MakeBuilding<UpgradeWork>("Boots");
    boots.upgradeType = PeopleUpgradeType::SpeedMove;
    BuildingsManager& manager = MakeManager({&boots});
    SetLevels({2});
    manager.Init(DataLoader::BuildingsDataHandler());
    std::vector<UpgradeWorkLink*> works;
    // The upgrade manager takes its buildings as UpgradeWorkLink pointers, so the list is rebuilt
    // with that type.
    for (UpgradeWork* work : manager.AllUpgradeWorks()) works.push_back(work);
    ASSERT_EQ(works.size(), 1u);
    PeoplesUpgradeManager upgrades(DataLoader::PeoplesDataHandler(), works, nullptr);
    upgrades.SetUpgradeLevel(PeopleUpgradeType::SpeedMove, 5);  // bought higher meanwhile

    ASSERT_TRUE(BuildNextLevel(manager.Buildings()[0]));
    // The building writes its own level over whatever is there. It rises from 2 to 3, so the
    // upgrade drops from 5 to 3 instead of growing to 6.
    EXPECT_EQ(upgrades.GetUpgradeLevel(PeopleUpgradeType::SpeedMove), 3);
}

// The building outlives the manager that handed itself over: a level completed afterwards reads
// the manager as gone and says so, instead of reaching into it.
TEST_F(BuildingsManagerTest, AnUpgradeBuildingCompletedAfterItsManagerIsGoneChangesNoUpgrade) {
    UpgradeWork& boots = MakeBuilding<UpgradeWork>("Boots");
    boots.upgradeType = PeopleUpgradeType::SpeedMove;
    BuildingsManager& manager = MakeManager({&boots});
    SetLevels({2});
    manager.Init(DataLoader::BuildingsDataHandler());
    {
        // The braces end the upgrade manager's life while the building lives on. Constructing it
        // with the building in the list is all that links the two.
        std::vector<UpgradeWorkLink*> works{&boots};
        PeoplesUpgradeManager upgrades(DataLoader::PeoplesDataHandler(), works, nullptr);
    }
    ASSERT_TRUE(BuildNextLevel(manager.Buildings()[0]));
    EXPECT_EQ(boots.BuildingLevel(), 3);
    EXPECT_TRUE(world.HasLine(Platform::LogLevel::Error,
                              "UpgradeWork Boots: no upgrade manager; SpeedMove stays at its level"));
    // Still 0 although the building was restored at level 2: being linked to a manager does not
    // copy the level over, only a completed level would.
    EXPECT_EQ(DataLoader::PeoplesDataHandler()->Value()->MoveSpeedLevel, 0);
}

}  // namespace
