// The worker's three top-level behaviours with scripted modules: constructing a building (site
// clearing, supplying, working), resting by the fire between storage fills, and waiting at the
// camp for the player's tap; above all where each one looks at a cancel and what it finishes
// first.
#include "game/buildings/Camp.hpp"
#include "game/buildings/GroundBlock.hpp"
#include "game/buildings/RequiredResourceCount.hpp"
#include "game/people/instructions/ActivateOrcInstruction.hpp"
#include "game/people/instructions/BuildingInstruction.hpp"
#include "game/people/instructions/FillStoragesInstruction.hpp"
#include "game/people/instructions/IdleInstruction.hpp"
#include "tests/game/people/WorkerTestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Platform;
using namespace WorkerFixtures;
using BuildingFixtures::TestBuilding;

namespace {

struct BehavioursTest : WorkerTestWorld {
    ::Camp* camp = nullptr;

    void SetUp() override {
        StartWorld(1);
        GameObject& fire = GameObject::Create("Camp");
        fire.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        camp = &fire.AddComponent<::Camp>();
    }

    // A site of two ground blocks (two hits each) that needs 2 Wood, ordered.
    TestBuilding& MakeSite(std::vector<GroundBlock*>& blocks) {
        GameObject& object = GameObject::Create("Hut");
        object.GetTransform().SetPosition({0.0f, 0.0f, 6.0f});
        TestBuilding& building = object.AddComponent<TestBuilding>();
        building.buildLevelsInfo = BuildingFixtures::MakeLevels({{{{ResourceType::Wood, 2}}, 1.0f}});
        for (float x : {-2.0f, 2.0f}) {
            GameObject& blockObject = GameObject::Create("Block", &object.GetTransform());
            blockObject.GetTransform().SetLocalPosition({x, 0.0f, 0.0f});
            GroundBlock& block = blockObject.AddComponent<GroundBlock>();
            building.destroyedBlocks.emplace_back(&block);
            blocks.push_back(&block);
        }
        building.Init(BuildingFixtures::AtLevel(0));
        building.StartBuild();
        return building;
    }

    int Count(const Worker& worker, const std::string& call) const {
        return static_cast<int>(std::count(worker.visual->calls.begin(), worker.visual->calls.end(), call));
    }
};

template <typename T>
std::shared_ptr<T> Bound(std::shared_ptr<T> instruction, const Worker& worker) {
    instruction->SetBasis(worker.controller->InstructionBasis());
    return instruction;
}

struct ClearingCancel {
    const char* when;
    double at;
};

}  // namespace

// A cancel while the site is being cleared does not stop the clearing: every block is broken,
// then the supplying is skipped (nothing is booked or fetched) and the order ends as already
// built, whenever during the clearing the cancel came.
TEST_F(BehavioursTest, ACancelDuringSiteClearingClearsTheSiteAndSkipsTheSupplying) {
    // The walk to the first block takes 1.3 s and to the second 0.8 s; a block breaks on its
    // second hit, the hits 0.4 s apart, and the stroke ends 0.4 s after the last one.
    const ClearingCancel cases[] = {{"walking to the first block", 0.3},
                                    {"striking the first block", 1.9},
                                    {"walking to the second block", 2.8},
                                    {"striking the second block", 3.8}};
    for (const ClearingCancel& c : cases) {
        SCOPED_TRACE(c.when);
        world.ClearLogs();
        std::vector<GroundBlock*> blocks;
        TestBuilding& site = MakeSite(blocks);
        Worker worker = MakeIdleWorker("Orc", {0.0f, 0.0f, 0.0f});
        int searches = 0;
        auto build =
            Bound(std::make_shared<BuildingInstruction>(
                      WorkState::Neccessary, Ref<BaseBuilding>(&site),
                      [&](const Transform&, ResourceType) -> ResourceStorage* { return ++searches, nullptr; },
                      [&](const Transform&, ResourceType) -> BaseResource* { return ++searches, nullptr; },
                      [&](const Transform&, ResourceType) -> BaseContiniouslyResource* { return ++searches, nullptr; }),
                  worker);
        auto done = RunInstruction(worker, build);
        world.RunFor(c.at);
        ASSERT_FALSE(*done);
        ASSERT_TRUE(blocks[0]->IsActive() || blocks[1]->IsActive()) << "the cancel must come during the clearing";
        build->CancelInstruction();
        ASSERT_TRUE(world.RunUntil([&] { return *done; }, 30 * 30));

        EXPECT_FALSE(blocks[0]->IsActive());
        EXPECT_FALSE(blocks[1]->IsActive());
        EXPECT_EQ(worker.visual->calls.back(), "tool None") << "the tool is put away after the clearing";
        EXPECT_EQ(searches, 0);
        for (const auto& requirement : site.RequiredResources()) EXPECT_EQ(requirement->BookedIn(), 0);
        EXPECT_FALSE(world.HasLineContaining(LogLevel::Info, "На данный момент надо"));
        EXPECT_TRUE(world.HasLineContaining(LogLevel::Info, "Здание уже было построено"));
        EXPECT_FALSE(build->WasSuccess());
        Destroy(site.GetGameObject());
        Destroy(worker.controller->GetGameObject());
        world.Step();
    }
}

// Nothing to clear and nothing to bring: the worker walks to the building, waits for the
// construction to start, works at it until it completes and ends with success.
TEST_F(BehavioursTest, ABuildingThatNeedsNothingMoreIsWorkedAtUntilComplete) {
    GameObject& object = GameObject::Create("Hut");
    object.GetTransform().SetPosition({0.0f, 0.0f, 6.0f});
    TestBuilding& site = object.AddComponent<TestBuilding>();
    site.buildLevelsInfo = BuildingFixtures::MakeLevels({{{{ResourceType::Wood, 2}}, 3.0f}});
    site.Init(BuildingFixtures::AtLevel(0));
    site.StartBuild();
    BuildingFixtures::DeliverAll(site);
    Worker worker = MakeIdleWorker("Orc", {0.0f, 0.0f, 0.0f});
    auto build = Bound(std::make_shared<BuildingInstruction>(WorkState::Neccessary, Ref<BaseBuilding>(&site), nullptr,
                                                             nullptr, nullptr),
                       worker);
    auto done = RunInstruction(worker, build);
    ASSERT_TRUE(world.RunUntil([&] { return *done; }, 30 * 30));
    EXPECT_TRUE(build->WasSuccess());
    EXPECT_EQ(site.BuildingLevel(), 1);
    ASSERT_EQ(worker.move->targets.size(), 1u);
    EXPECT_NEAR(glm::distance(worker.move->targets[0], glm::vec3(0.0f, 0.0f, 6.0f)), 0.0f, 1e-4f);
    const std::vector<std::string>& calls = worker.visual->calls;
    auto built = std::find(calls.begin(), calls.end(), "build");
    ASSERT_NE(built, calls.end());
    EXPECT_EQ(std::find(built, calls.end(), "idle") + 1, calls.end()) << "idle once the construction is complete";
    EXPECT_TRUE(world.HasLineContaining(LogLevel::Info, "Процесс постройки завершен"));
}

// An idle worker with every storage full rests by the fire; once a storage has room it stands up
// within 0.1 s and fills it, then rests again; cancelled while seated, it stands up before the
// instruction ends.
TEST_F(BehavioursTest, AnIdleWorkerRestsStandsUpForRoomAndStandsUpWhenCancelled) {
    WoodStorage& storage = MakeWoodStorage("Wood", 2, {6.0f, 0.0f, 0.0f});
    for (int i = 0; i < 2; ++i) {
        storage.BookPositionsCount(1, true);
        storage.SetResource(UnitFixtures::MakeUnit());
    }
    BaseResource& loose = UnitFixtures::MakeUnit();
    loose.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    bool looseTaken = false;
    Worker worker = MakeIdleWorker("Orc", {0.0f, 0.0f, 0.0f});
    auto idle = Bound(std::make_shared<IdleInstruction>(
                          Ref<::Camp>(camp),
                          [&](const Transform&) -> ResourceStorage* { return storage.IsFill() ? nullptr : &storage; },
                          [&](const Transform&, ResourceType) -> BaseResource* {
                              if (looseTaken) return nullptr;
                              looseTaken = true;
                              return &loose;
                          },
                          [](const Transform&, ResourceType) -> BaseContiniouslyResource* { return nullptr; }),
                      worker);
    auto done = RunInstruction(worker, idle);
    ASSERT_TRUE(world.RunUntil([&] { return worker.visual->sitting; }, 30 * 30));
    EXPECT_GE(world.GetEngine().Time(), 3.0) << "the first phase waits 3 to 5 s before resting";
    EXPECT_NEAR(glm::distance(worker.controller->GetTransform().Position(), camp->GetTransform().Position()), 0.0f,
                1e-4f);
    world.RunFor(1.0);
    ASSERT_TRUE(worker.visual->sitting);
    ASSERT_FALSE(looseTaken);

    // A unit leaves the storage: room for one.
    storage.BookPositionsCount(1, false);
    BaseResource* taken = storage.GiveResource();
    ASSERT_NE(taken, nullptr);
    Destroy(taken->GetGameObject());
    const double roomAt = world.GetEngine().Time();
    ASSERT_TRUE(world.RunUntil([&] { return !worker.visual->sitting; }, 10));
    EXPECT_LE(world.GetEngine().Time() - roomAt, 0.1 + 1e-6);
    ASSERT_TRUE(world.RunUntil([&] { return storage.IsFill() && worker.visual->sitting; }, 60 * 30));
    EXPECT_TRUE(looseTaken);
    EXPECT_EQ(storage.CountFacticalResources(), 2);

    idle->CancelInstruction();
    ASSERT_TRUE(world.RunUntil([&] { return *done; }, 30));
    EXPECT_FALSE(worker.visual->sitting);
    EXPECT_EQ(worker.visual->calls.back(), "idle");
    EXPECT_TRUE(idle->WasSuccess());
    EXPECT_TRUE(world.HasLineContaining(LogLevel::Info, "End <color=#FF00FF>Idle</color> Instruction"));
}

// The activation: cancelled while the worker still walks to the camp, it ends on arrival without
// sitting down; cancelled while seated (the player's tap), the worker stands up and it ends.
TEST_F(BehavioursTest, AnActivationEndsWhereTheCancelFindsIt) {
    struct Case {
        const char* when;
        double at;
        bool sits;
    };
    for (const Case& c : {Case{"walking to the camp", 0.5, false}, Case{"seated by the fire", 4.0, true}}) {
        SCOPED_TRACE(c.when);
        Worker worker = MakeIdleWorker("Orc", {0.0f, 0.0f, 0.0f});  // 10 units from the camp: a 2 s walk
        auto activate = Bound(std::make_shared<ActivateOrcInstruction>(Ref<::Camp>(camp)), worker);
        auto done = RunInstruction(worker, activate);
        world.RunFor(c.at);
        ASSERT_FALSE(*done);
        EXPECT_EQ(worker.visual->sitting, c.sits);
        activate->CancelInstruction();
        ASSERT_TRUE(world.RunUntil([&] { return *done; }, 3 * 30));
        EXPECT_TRUE(activate->WasSuccess());
        EXPECT_EQ(Count(worker, "sit"), c.sits ? 1 : 0);
        EXPECT_FALSE(worker.visual->sitting);
        EXPECT_NEAR(glm::distance(worker.controller->GetTransform().Position(), camp->GetTransform().Position()), 0.0f,
                    1e-4f)
            << "the walk has no check point: it is finished first";
        Destroy(worker.controller->GetGameObject());
        world.Step();
    }
}

// The load booked in the building is given back on every way out of the order that did not
// deliver it: the order stopped from outside (the reward worker's stay restarting stops its loop)
// on its way to a storage or while it waits for units to appear; a cancelled order still brings
// the load under way, which uses the booking up. Left booked, the requirement never fills and
// the construction never starts.
TEST_F(BehavioursTest, AnUndeliveredLoadIsUnbookedOnEveryWayOut) {
    enum class Exit { StoppedOnTheWay, StoppedWaitingForUnits, Cancelled };
    for (Exit exit : {Exit::StoppedOnTheWay, Exit::StoppedWaitingForUnits, Exit::Cancelled}) {
        SCOPED_TRACE(static_cast<int>(exit));
        GameObject& object = GameObject::Create("Hut");
        object.GetTransform().SetPosition({0.0f, 0.0f, 6.0f});
        TestBuilding& site = object.AddComponent<TestBuilding>();
        site.buildLevelsInfo = BuildingFixtures::MakeLevels({{{{ResourceType::Wood, 2}}, 1.0f}});
        site.Init(BuildingFixtures::AtLevel(0));
        site.StartBuild();
        // Two units far away, so the order is still on its way when it ends.
        WoodStorage& storage = MakeWoodStorage("Wood", 2, {40.0f, 0.0f, 0.0f});
        for (int i = 0; i < 2; ++i) {
            storage.BookPositionsCount(1, true);
            storage.SetResource(UnitFixtures::MakeUnit());
        }
        Worker worker = MakeIdleWorker("Orc", {0.0f, 0.0f, 0.0f});
        // Waiting for units: no storage holds any, and there is nothing to pick up or work.
        const bool fromStorage = exit != Exit::StoppedWaitingForUnits;
        auto build = Bound(std::make_shared<BuildingInstruction>(
                               WorkState::Neccessary, Ref<BaseBuilding>(&site),
                               [&, fromStorage](const Transform&, ResourceType) -> ResourceStorage* {
                                   return fromStorage ? &storage : nullptr;
                               },
                               nullptr, nullptr),
                           worker);
        auto done = std::make_shared<bool>(false);
        RoutineHandle handle = worker.controller->StartCoroutine(
            [](std::shared_ptr<BehaviourInstruction> held, std::shared_ptr<bool> flag) -> Routine {
                co_await std::move(held->Behaviour());
                *flag = true;
            }(build, done));
        ASSERT_EQ(site.RequiredResources().size(), 1u);
        const auto& requirement = *site.RequiredResources()[0];
        world.RunFor(1.0);
        ASSERT_FALSE(*done);
        ASSERT_EQ(requirement.BookedIn(), 2);
        if (exit == Exit::Cancelled) {
            build->CancelInstruction();
            ASSERT_TRUE(world.RunUntil([&] { return *done; }, 60 * 30));
            EXPECT_EQ(requirement.DeliveredCount(), 2);
        } else {
            worker.controller->StopCoroutine(handle);
            world.Step();
            EXPECT_EQ(requirement.DeliveredCount(), 0);
        }
        EXPECT_EQ(requirement.BookedIn(), 0);
        Destroy(site.GetGameObject());
        Destroy(storage.GetGameObject());
        Destroy(worker.controller->GetGameObject());
        world.Step();
    }
}

// A storage with room for a type the worker cannot carry at all (a carrying limit of 0, as for
// Metal) is no work for it: the idle worker neither spins in one frame nor gets up for it, and
// rests by the fire; a storage-filling order given for it ends at once.
TEST_F(BehavioursTest, AStorageOfATypeTheWorkerCannotCarryIsPassedOver) {
    WoodStorage& storage = MakeWoodStorage("Wood", 2, {6.0f, 0.0f, 0.0f});
    Worker worker = MakeIdleWorker("Orc", {0.0f, 0.0f, 0.0f});
    worker.controller->stackModule.capacityLevels[0].maxWood = 0;
    auto storageWithRoom = [&](const Transform&) -> ResourceStorage* { return storage.IsFill() ? nullptr : &storage; };
    auto noUnit = [](const Transform&, ResourceType) -> BaseResource* { return nullptr; };
    auto noSource = [](const Transform&, ResourceType) -> BaseContiniouslyResource* { return nullptr; };

    auto fill = Bound(
        std::make_shared<FillStoragesInstruction>(WorkState::None, std::nullopt, storageWithRoom, noUnit, noSource),
        worker);
    auto filled = RunInstruction(worker, fill);
    world.Step();
    EXPECT_TRUE(*filled);
    EXPECT_EQ(storage.CountRequirableResources(), 2) << "nothing stays booked";

    auto idle = Bound(std::make_shared<IdleInstruction>(Ref<::Camp>(camp), storageWithRoom, noUnit, noSource), worker);
    RunInstruction(worker, idle);
    ASSERT_TRUE(world.RunUntil([&] { return worker.visual->sitting; }, 30 * 30));
    world.RunFor(2.0);
    EXPECT_TRUE(worker.visual->sitting);
    EXPECT_EQ(Count(worker, "sit"), 1);
    idle->CancelInstruction();
    world.Step();
}
