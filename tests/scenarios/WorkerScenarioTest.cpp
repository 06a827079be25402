// Workers with the orc's own modules (walking on the path grid, its animation clips and their
// events) fill storages for real: the resource manager hands out trees and pile units, units fly
// onto each worker's back anchor and into the storage's slots.
#include "game/buildings/ResourcePosition.hpp"
#include "game/people/instructions/FillStoragesInstruction.hpp"
#include "game/people/module/PathfindingMoveModule.hpp"
#include "game/people/module/SoundModule.hpp"
#include "game/people/module/TouchModule.hpp"
#include "game/people/module/VisualModule.hpp"
#include "game/people/PeopleController.hpp"
#include "game/resources/world/GameResourceManager.hpp"
#include "game/resources/world/TreeController.hpp"
#include "platform/path/AvoidanceController.hpp"
#include "platform/path/CapsuleMover.hpp"
#include "platform/path/PathGrid.hpp"
#include "platform/path/PathRequester.hpp"
#include "tests/game/people/WorkerTestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Platform;
using namespace WorkerFixtures;

namespace {

// One world level with two trees of three units each (back after a minute) and a pile template.
const char* kWorld = R"({
  "templates": [
    { "name": "W", "components": [ { "type": "BaseResource", "resourceType": "Wood" } ] },
    { "name": "Pile", "components": [ { "type": "ResourceContainer", "resourcesTemplates": ["W"],
        "resourcePosition": "Pile/Point", "flyTime": 4 } ], "children": [ { "name": "Point" } ] } ],
  "objects": [
    { "name": "Level0", "components": [ { "type": "WorldLevelResources",
        "allContiniouslyResource": ["Level0/TreeA", "Level0/TreeB"] } ],
      "children": [
        { "name": "TreeA", "position": [-4, 0, -4], "components": [ { "type": "TreeController",
            "resourceType": "Wood", "miningType": "Chop", "gettedResourceTemplate": "W", "capacity": 3,
            "recoveryTime": { "minValue": 60, "maxValue": 60 } } ] },
        { "name": "TreeB", "position": [4, 0, -4], "components": [ { "type": "TreeController",
            "resourceType": "Wood", "miningType": "Chop", "gettedResourceTemplate": "W", "capacity": 3,
            "recoveryTime": { "minValue": 60, "maxValue": 60 } } ] } ] },
    { "name": "Landing", "position": [0, 0, 0] },
    { "name": "Resources", "components": [ { "type": "GameResourceManager", "worldLevelResources": ["Level0"],
        "resourceContainerTemplate": "Pile", "rewardResourcePosition": "Landing",
        "rewardResourceSpawnArea": [5, 0, 3] } ] } ] })";

// Shared set-up for both tests: a path grid, the orc template, the two trees and the resource
// manager. A test then adds its storage, makes orcs and runs the world until their instructions
// report done.
struct WorkerScenarioTest : WorkerTestWorld {
    Event<int> onUpgradeTower;
    GameResourceManager* resources = nullptr;

    void SetUp() override {
        StartWorld(3);
        PathGrid& grid = GameObject::Create("Ground").AddComponent<PathGrid>();
        grid.size = glm::vec2(30, 30);
        // The size has to be set first, because the grid is built from it.
        grid.Build();
        // MakeOrc looks up the "Orc" template from this scene and dereferences the result
        // unchecked, so the load must come before any orc is made.
        LoadSceneFile(world.GetEngine(), Testing::SourcePath("assets/scenes/people.json"));
        Load(kWorld);
        // The manager is a component of the scene just loaded, so it can only be fetched after
        // Load. The callbacks in Fill use this pointer.
        resources = &Get<GameResourceManager>("Resources");
        resources->Init(onUpgradeTower, Morlun::GameData::Loader::DataLoader::WorldDataHandler());
    }

    // An orc from the game's worker template with its walking parts and the worker itself.
    PeopleController& MakeOrc(const std::string& name, const glm::vec3& position) {
        GameObject& orc = world.GetEngine().Instantiate(*world.GetEngine().FindTemplate("Orc"));
        orc.SetName(name);
        orc.GetTransform().SetPosition(position);
        // The walking parts are added here and wired to the move module by hand. The visual, sound
        // and touch modules are looked up on the orc and its children instead.
        auto& move = orc.AddComponent<Game::People::Module::PathfindingMoveModule>();
        move.avoidanceController = &orc.AddComponent<AvoidanceController>();
        move.moveController = &orc.AddComponent<CapsuleMover>();
        move.pathRequester = &orc.AddComponent<PathRequester>();
        PeopleController& worker = orc.AddComponent<PeopleController>();
        Transform& model = *orc.GetTransform().Find("Model");
        worker.moveModule = &move;
        worker.visualModule = model.GetGameObject().GetComponent<Game::People::Module::VisualModule>();
        worker.soundModule = orc.GetComponent<Game::People::Module::SoundModule>();
        worker.touchModule =
            orc.GetTransform().Find("TouchTarget")->GetGameObject().GetComponent<Game::People::Module::TouchModule>();
        // Carried units get parented to this anchor, and the first test compares their parent with
        // it.
        worker.stackModule.baseResource = model.Find("Body/Torso/BackAnchor");
        // A single default row, so the carrying limits are the row's own defaults; for wood the
        // first test expects 2.
        worker.stackModule.capacityLevels = {InventoryCapacityLevel{}};
        // One option per mining type, each with single-entry tables of 1. The trees in this world
        // ask for Chop.
        for (MiningType type : {MiningType::Chop, MiningType::Mining, MiningType::Fishing, MiningType::PickUp}) {
            ResourceMiningOption option;
            option.miningType = type;
            option.resourcePerAction = {1.0f};
            option.maxGetCountCoeff = {1.0f};
            worker.miningOptions.push_back(option);
        }
        // Init comes last, once the modules, capacity row and mining options it may read are in
        // place.
        worker.Init(upgrades.get(), nullptr);
        return worker;
    }

    // Starts a fill instruction on the worker and returns a flag that turns true when it finishes.
    // The world still has to be run for anything to happen.
    std::shared_ptr<bool> Fill(PeopleController& worker, std::vector<ResourceStorage*> storages) {
        // The callbacks are called after Fill has returned, so the storage list is captured by
        // value; a reference to the parameter would dangle. The storages themselves are only
        // pointed to and must outlive the run.
        auto fill = std::make_shared<FillStoragesInstruction>(
            WorkState::None, worker.InstructionBasis(),
            [storages](const Transform&) -> ResourceStorage* {
                // Storages are offered in list order: the first that isn't full wins, and null
                // means that all are full or the list is empty.
                for (ResourceStorage* storage : storages)
                    if (!storage->IsFill()) return storage;
                return nullptr;
            },
            [this](const Transform& at, ResourceType type) { return resources->GetNearestBaseResource(at, type); },
            [this](const Transform& at, ResourceType type) {
                return resources->GetNearestContiniousResource(at, type);
            });
        Worker handle;
        handle.controller = &worker;
        return RunInstruction(handle, fill);
    }

    static int Units(ResourceStorage& storage) { return storage.CountFacticalResources(); }
};

}  // namespace

TEST_F(WorkerScenarioTest, OneWorkerFillsAStorageFromTreesThenFromAPile) {
    // Six slots match the trees exactly: two trees of three units each.
    WoodStorage& storage = MakeWoodStorage("WoodStorage", 6, {0, 0, 6});
    PeopleController& orc = MakeOrc("Orc 1", {0, 0, 2});
    Transform* back = orc.stackModule.baseResource.Get();
    ASSERT_NE(back, nullptr);

    auto done = Fill(orc, {&storage});
    // Both values are sampled inside the wait condition, since by the end the back is empty again
    // and the peak could no longer be seen.
    int mostCarried = 0;
    bool sawUnitOnBack = false;
    ASSERT_TRUE(world.RunUntil(
        [&] {
            mostCarried = std::max(mostCarried, orc.stackModule.ResourceCount());
            for (BaseResource* unit : orc.stackModule.TakenResources())
                sawUnitOnBack = sawUnitOnBack || unit->GetTransform().Parent() == back;
            return *done;
        },
        30 * 120));
    EXPECT_EQ(Units(storage), 6);
    EXPECT_EQ(orc.stackModule.ResourceCount(), 0);
    EXPECT_EQ(mostCarried, 2);  // the wood limit of the first capacity row
    EXPECT_TRUE(sawUnitOnBack);
    // All 6 units were cut (2 x 3), and a sum of 0 also shows that neither tree has grown back
    // yet.
    EXPECT_EQ(
        Get<TreeController>("Level0/TreeA").CurrentCapacity() + Get<TreeController>("Level0/TreeB").CurrentCapacity(),
        0);
    // The count alone could be right with units still elsewhere, so each slot must hold a unit
    // that is parented to it.
    for (const auto& slot : storage.StorageCounter()->Positions()) {
        ASSERT_NE(slot->StoragedResource(), nullptr);
        EXPECT_EQ(slot->StoragedResource()->GetTransform().Parent(), &slot->GetTransform());
    }

    // The storage grows by five slots; a pile of fifty wood lands; the trees are still gone, so
    // the five come from the pile.
    storage.StartBuild();
    BuildingFixtures::DeliverAll(storage);
    // 6 old slots plus 5 new ones give 11.
    ASSERT_TRUE(world.RunUntil([&] { return storage.MaxCapacity() == 11; }, 300));
    resources->CreateResourceContainers(ResourceType::Wood);
    // The pile template has a flyTime of 4, so 4.5 leaves it time to land before a worker needs
    // it.
    world.RunFor(4.5);
    ASSERT_EQ(resources->CurrentResourceContainers().size(), 1u);
    ResourceContainer& pile = *resources->CurrentResourceContainers().front();
    // A second instruction for the same orc; the new flag replaces the old one, which is already
    // true.
    done = Fill(orc, {&storage});
    ASSERT_TRUE(world.RunUntil([&] { return *done; }, 30 * 120));
    EXPECT_EQ(Units(storage), 11);
    // 50 units minus the 5 carried off leave 45.
    EXPECT_EQ(pile.CreatedResources().size(), 45u);
    EXPECT_EQ(storage.StorageCounter()->BookedIn(), 0);
}

// Three workers fill one 5-slot storage at once: each books before it gathers, so together they
// never send more units than there are slots, and nobody carries a unit home that has no room.
TEST_F(WorkerScenarioTest, ThreeWorkersShareOneStorageThroughBookings) {
    // Three workers with room for 2 units each could bring 6, one more than the 5 slots, so the
    // bookings have to cut one load short.
    WoodStorage& storage = MakeWoodStorage("WoodStorage", 5, {0, 0, 6});
    resources->CreateResourceContainers(ResourceType::Wood);
    world.RunFor(4.5);
    std::vector<PeopleController*> orcs = {&MakeOrc("Orc 1", {-2, 0, 2}), &MakeOrc("Orc 2", {0, 0, 2}),
                                           &MakeOrc("Orc 3", {2, 0, 2})};
    std::vector<std::shared_ptr<bool>> done;
    // All three instructions start before the world advances, so the workers compete for the same
    // free slots.
    for (PeopleController* orc : orcs) done.push_back(Fill(*orc, {&storage}));
    const ResourceCountModule& counter = *storage.StorageCounter();
    int worst = 0;
    EXPECT_TRUE(world.RunUntil(
        [&] {
            // Stored and booked units together are what the storage has promised room for: 3
            // stored and 2 booked already fill all 5 slots.
            int sent = counter.CountFacticalResources() + counter.BookedIn();
            worst = std::max(worst, sent);
            // Checked at every poll, because a brief overbooking could have evened out by the end.
            EXPECT_GE(counter.CountRequirableResources(), 0);
            return std::all_of(done.begin(), done.end(), [](const auto& d) { return *d; });
        },
        30 * 120))
        << "stored " << Units(storage) << ", booked in " << counter.BookedIn() << ", done " << *done[0] << *done[1]
        << *done[2] << ", carried " << orcs[0]->stackModule.ResourceCount() << orcs[1]->stackModule.ResourceCount()
        << orcs[2]->stackModule.ResourceCount();
    // For example, loads of 2, 2 and 1 reach 5, while a third full load would make this 6.
    EXPECT_LE(worst, 5);
    EXPECT_EQ(Units(storage), 5);
    EXPECT_EQ(counter.BookedIn(), 0);
    // A unit left on any back would mean that a worker gathered more than it could deliver.
    int carried = 0;
    for (PeopleController* orc : orcs) carried += orc->stackModule.ResourceCount();
    EXPECT_EQ(carried, 0);
    EXPECT_FALSE(world.HasLineContaining(LogLevel::Warning, "no slot left"));
    EXPECT_FALSE(world.HasLineContaining(LogLevel::Warning, "no empty slot"));
}
