#include "game/buildings/ResourcePosition.hpp"
#include "game/people/instructions/CollectContiniouslyResourcesInstruction.hpp"
#include "game/people/instructions/CollectFreeResourceInstruction.hpp"
#include "game/people/instructions/FillStoragesInstruction.hpp"
#include "game/people/instructions/GetFromStorageInstruction.hpp"
#include "game/people/instructions/GiveToStorageInstruction.hpp"
#include "game/people/instructions/TakeContiniousResourceInstruction.hpp"
#include "game/resources/world/BigRock.hpp"
#include "game/resources/world/TreeController.hpp"
#include "tests/game/people/WorkerTestWorld.hpp"

#include <gtest/gtest.h>

#include <regex>

using namespace Platform;
using namespace WorkerFixtures;

namespace {

// A rock that never runs down (it refills on every take), a tree of two units, and three free
// wood units in a row.
const char* kSources = R"({
  "templates": [ { "name": "W", "components": [ { "type": "BaseResource", "resourceType": "Wood" } ] },
                 { "name": "R", "components": [ { "type": "BaseResource", "resourceType": "Rock" } ] } ],
  "objects": [
    { "name": "Rock", "position": [0, 0, 4], "components": [ { "type": "BigRock", "resourceType": "Rock",
        "miningType": "Mining", "gettedResourceTemplate": "R", "capacity": 100 } ] },
    { "name": "Tree", "position": [4, 0, 4], "components": [ { "type": "TreeController", "resourceType": "Wood",
        "miningType": "Chop", "gettedResourceTemplate": "W", "capacity": 2,
        "recoveryTime": { "minValue": 60, "maxValue": 60 } } ] },
    { "name": "F1", "position": [1, 0, -2], "template": "W" },
    { "name": "F2", "position": [2, 0, -2], "template": "W" },
    { "name": "F3", "position": [3, 0, -2], "template": "W" } ] })";

struct InstructionsTest : WorkerTestWorld {
    void SetUp() override {
        StartWorld(1);
        Load(kSources);
    }

    // The counts of the "Добыча ресурса" lines, in order.
    std::vector<int> TakenPerStrike() const {
        std::vector<int> counts;
        static const std::regex taken("Взято <color=#[0-9A-F]{6}>([0-9]+)</color>");
        for (const std::string& line : world.Lines(LogLevel::Info)) {
            std::smatch match;
            if (line.find("Добыча ресурса ") != std::string::npos && std::regex_search(line, match, taken))
                counts.push_back(std::stoi(match[1]));
        }
        return counts;
    }

    std::vector<BaseResource*> FreeUnits() {
        return {&Get<BaseResource>("F1"), &Get<BaseResource>("F2"), &Get<BaseResource>("F3")};
    }
};

}  // namespace

// Each stroke adds the yield to an accumulator; a whole unit or more is asked for at once, the
// fraction dropped, and the last request capped by what is still needed.
TEST_F(InstructionsTest, YieldPerActionDecidesTheUnitsOfEachStroke) {
    struct Case {
        float perAction;
        int required;
        std::vector<int> taken;
    };
    int index = 0;
    for (const Case& c : {Case{0.5f, 2, {0, 1, 0, 1}}, Case{1.5f, 3, {1, 1, 1}}, Case{2.5f, 5, {2, 2, 1}}}) {
        world.ClearLogs();
        Worker worker = MakeIdleWorker("Orc" + std::to_string(index++), {0, 0, 0}, c.perAction);
        auto take = std::make_shared<TakeContiniousResourceInstruction>(
            WorkState::Neccessary, worker.controller->InstructionBasis(),
            Ref<BaseContiniouslyResource>(&Get<BigRock>("Rock")), c.required);
        auto done = RunInstruction(worker, take);
        ASSERT_TRUE(world.RunUntil([&] { return *done; }, 600)) << c.perAction;
        EXPECT_EQ(TakenPerStrike(), c.taken) << c.perAction;
        EXPECT_TRUE(take->WasSuccess());
        EXPECT_EQ(take->GettedResourceCount(), c.required);
        EXPECT_EQ(worker.Carried(), c.required);
        EXPECT_EQ(worker.visual->strikes, static_cast<int>(c.taken.size()));
        EXPECT_TRUE(world.HasLineContaining(LogLevel::Info, "Инструкция добычи Выполнена <color=#FFEA04>полностью"));
    }
}

// A tree of two asked for three: it gives what it has and the work ends as not complete; the
// units it handed out count at once, before they have landed on the stack.
TEST_F(InstructionsTest, ASourceRunningDryEndsTheWorkIncomplete) {
    Worker worker = MakeIdleWorker("Orc", {4, 0, 0}, 1.0f);
    auto take = std::make_shared<TakeContiniousResourceInstruction>(
        WorkState::Neccessary, worker.controller->InstructionBasis(),
        Ref<BaseContiniouslyResource>(&Get<TreeController>("Tree")), 3);
    RunInstruction(worker, take);
    ASSERT_TRUE(world.RunUntil([&] { return take->GettedResourceCount() == 2; }, 300));
    EXPECT_LT(worker.Carried(), 2);
    world.RunFor(3.0);
    EXPECT_FALSE(take->WasSuccess());
    EXPECT_EQ(worker.Carried(), 2);
    EXPECT_TRUE(world.HasLineContaining(LogLevel::Info, "НЕ полностью (закончился ресурс)"));
    EXPECT_EQ(worker.visual->calls.back(), "tool None");
}

// The free-unit collection compares the whole stack with its count: a worker that already
// carries two needs one pick-up for three.
TEST_F(InstructionsTest, CollectingFreeUnitsCountsWhatIsAlreadyCarried) {
    upgrades->SetUpgradeLevel(PeopleUpgradeType::Inventory, 0);
    Worker worker = MakeIdleWorker("Orc", {0, 0, -2});
    worker.controller->stackModule.TakeResource(&UnitFixtures::MakeUnit());
    worker.controller->stackModule.TakeResource(&UnitFixtures::MakeUnit());
    std::vector<BaseResource*> free = FreeUnits();
    size_t next = 0;
    auto collect = std::make_shared<CollectFreeResourceInstruction>(
        WorkState::Neccessary, worker.controller->InstructionBasis(),
        [&](const Transform&) -> BaseResource* { return next < free.size() ? free[next++] : nullptr; }, 3);
    RunInstruction(worker, collect);
    world.RunFor(3.0);
    EXPECT_TRUE(collect->WasSuccess());
    EXPECT_EQ(next, 1u);
    EXPECT_EQ(worker.Carried(), 3);
    EXPECT_EQ(free[0]->GetTransform().Parent(), worker.back);
    EXPECT_TRUE(world.HasLineContaining(LogLevel::Info, "Собрано необходимое количество"));

    // Run out of free units: failure, and the remaining two were picked up on the way.
    auto more = std::make_shared<CollectFreeResourceInstruction>(
        WorkState::Neccessary, worker.controller->InstructionBasis(),
        [&](const Transform&) -> BaseResource* { return next < free.size() ? free[next++] : nullptr; }, 10);
    RunInstruction(worker, more);
    world.RunFor(5.0);
    EXPECT_FALSE(more->WasSuccess());
    EXPECT_EQ(worker.Carried(), 5);
    EXPECT_TRUE(world.HasLineContaining(LogLevel::Info, "Закончились свободные ресурсы"));
}

// Taking from a storage succeeds only when carried plus taken is exactly the count; giving
// succeeds only when the storage ends up full; a unit the storage has no slot for stays carried.
TEST_F(InstructionsTest, StorageHandOversReportExactCounts) {
    WoodStorage& storage = MakeWoodStorage("Wood", 5, {0, 0, 6});
    for (int i = 0; i < 3; ++i) {
        storage.BookPositionsCount(1, true);
        storage.SetResource(UnitFixtures::MakeUnit());
    }
    world.RunFor(0.5);
    ASSERT_EQ(storage.CountCanGetResources(), 3);

    Worker worker = MakeIdleWorker("Orc", {0, 0, 0});
    StackModule& stack = worker.controller->stackModule;
    stack.TakeResource(&UnitFixtures::MakeUnit());
    auto take = std::make_shared<GetFromStorageInstruction>(
        WorkState::Neccessary, worker.controller->InstructionBasis(), Ref<ResourceStorage>(&storage), false, 2, 0.5f);
    auto done = RunInstruction(worker, take);
    ASSERT_TRUE(world.RunUntil([&] { return *done; }, 300));
    EXPECT_FALSE(take->WasSuccess());  // 1 carried + 2 taken is not 2
    EXPECT_EQ(worker.Carried(), 3);
    EXPECT_EQ(storage.CountFacticalResources(), 1);
    EXPECT_EQ(storage.StorageCounter()->BookedGet(), 0);
    EXPECT_TRUE(world.HasLineContaining(LogLevel::Info, "Частично. Что-то пошло не так"));

    struct Case {
        int extraUnits;
        int booked;
        bool success;
        int carriedAfter;
        int storedAfter;
    };
    // 3 into 1 of 5: delivered, not full; 1 more: full on the exact fill; 1 more without room.
    for (const Case& c : {Case{0, 3, false, 0, 4}, Case{1, 1, true, 0, 5}, Case{1, 0, true, 1, 5}}) {
        for (int i = 0; i < c.extraUnits; ++i) stack.TakeResource(&UnitFixtures::MakeUnit());
        storage.BookPositionsCount(c.booked, true);
        auto give =
            std::make_shared<GiveToStorageInstruction>(WorkState::Neccessary, worker.controller->InstructionBasis(),
                                                       Ref<ResourceStorage>(&storage), true, true, 0.5f);
        auto given = RunInstruction(worker, give);
        ASSERT_TRUE(world.RunUntil([&] { return *given; }, 300));
        world.RunFor(0.5);
        EXPECT_EQ(give->WasSuccess(), c.success) << c.storedAfter << "/" << c.carriedAfter;
        EXPECT_EQ(worker.Carried(), c.carriedAfter);
        EXPECT_EQ(storage.CountFacticalResources(), c.storedAfter);
        EXPECT_EQ(storage.StorageCounter()->BookedIn(), 0);
    }
    for (BaseResource* unit : stack.TakenResources()) EXPECT_EQ(unit->GetTransform().Parent(), worker.back);
}

// Idle filling of a 5-slot wood storage from three free units and then a tree of two, with a
// cancel at each stage. Whenever it comes, the instruction ends having released the room it will
// not fill and delivered what it carries: no booking is left and every unit is in one place.
struct CancelPoint {
    const char* stage;
    double cancelAt;  // below 0: no cancel
};

struct FillStoragesCancelTest : InstructionsTest, ::testing::WithParamInterface<CancelPoint> {};

TEST_P(FillStoragesCancelTest, LeavesNoBookingBehind) {
    const CancelPoint c = GetParam();
    WoodStorage& storage = MakeWoodStorage("Wood", 5, {0, 0, 6});
    Worker worker = MakeIdleWorker("Orc", {0, 0, 0});
    std::vector<BaseResource*> free = FreeUnits();
    size_t next = 0;
    TreeController& tree = Get<TreeController>("Tree");
    auto fill = std::make_shared<FillStoragesInstruction>(
        WorkState::None, worker.controller->InstructionBasis(),
        [&storage](const Transform&) -> ResourceStorage* { return storage.IsFill() ? nullptr : &storage; },
        [&](const Transform&, ResourceType type) -> BaseResource* {
            return type == ResourceType::Wood && next < free.size() ? free[next++] : nullptr;
        },
        [&tree](const Transform&, ResourceType) -> BaseContiniouslyResource* {
            return tree.HasResource() ? &tree : nullptr;
        });
    auto done = RunInstruction(worker, fill);
    if (c.cancelAt >= 0) {
        world.RunFor(c.cancelAt);
        ASSERT_FALSE(*done);
        fill->CancelInstruction();
    }
    ASSERT_TRUE(world.RunUntil([&] { return *done; }, 2000));
    world.RunFor(1.0);
    const ResourceCountModule& counter = *storage.StorageCounter();
    EXPECT_EQ(counter.BookedIn(), 0);
    EXPECT_EQ(counter.BookedGet(), 0);
    EXPECT_EQ(worker.Carried(), 0);
    const int mined = 2 - tree.CurrentCapacity();
    EXPECT_EQ(storage.CountFacticalResources() + static_cast<int>(free.size() - next), 3 + mined);
    for (const auto& slot : counter.Positions())
        if (BaseResource* unit = slot->StoragedResource()) {
            EXPECT_EQ(unit->GetTransform().Parent(), &slot->GetTransform());
            EXPECT_FALSE(slot->IsEmptyFactical());
        }
    EXPECT_EQ(fill->WasSuccess(), c.cancelAt < 0);
    if (c.cancelAt < 0) {
        EXPECT_EQ(storage.CountFacticalResources(), 5);
    } else {
        EXPECT_TRUE(world.HasLineContaining(LogLevel::Info, "Инструкция заполнения хранилищ отменена"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryStage, FillStoragesCancelTest,
    ::testing::Values(CancelPoint{"walking to the first free unit", 0.1}, CancelPoint{"picking up the second", 1.2},
                      CancelPoint{"delivering the first load", 2.6}, CancelPoint{"picking up the third", 4.5},
                      CancelPoint{"mining the tree", 7.0}, CancelPoint{"delivering the last load", 11.0},
                      CancelPoint{"finishing on its own", -1.0}),
    [](const ::testing::TestParamInfo<CancelPoint>& param) {
        std::string name = param.param.stage;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

// With no source at all the collection waits, asking every 0.2 s, until it is cancelled.
TEST_F(InstructionsTest, CollectingWithoutASourceWaitsUntilCancelled) {
    Worker worker = MakeIdleWorker("Orc", {0, 0, 0});
    auto collect = std::make_shared<CollectContiniouslyResourcesInstruction>(
        WorkState::Neccessary, worker.controller->InstructionBasis(),
        [](const Transform&) -> BaseContiniouslyResource* { return nullptr; }, 2);
    RunInstruction(worker, collect);
    world.RunFor(0.9);
    auto waits = [&] {
        int n = 0;
        for (const std::string& line : world.Lines(LogLevel::Info))
            n += line.find("ДОБЫВАТЬ НЕОТКУДА! ЖДЕМ ПОКА ПОЯВИТСЯ") != std::string::npos;
        return n;
    };
    EXPECT_EQ(waits(), 5);  // at 0, 0.2, 0.4, 0.6 and 0.8 s
    collect->CancelInstruction();
    world.RunFor(0.5);
    EXPECT_FALSE(collect->WasSuccess());
    EXPECT_TRUE(world.HasLineContaining(LogLevel::Info, "Отмена ожидания нового ресурса"));
    EXPECT_TRUE(world.HasLineContaining(LogLevel::Info, "Добыча ресурсов отменена"));
    EXPECT_LE(waits(), 6);
}

// A routine stopped from outside (here: its worker goes) gives back the room it had booked.
TEST_F(InstructionsTest, AStoppedFillGivesItsBookingBack) {
    WoodStorage& storage = MakeWoodStorage("Wood", 5, {0, 0, 6});
    Worker worker = MakeIdleWorker("Orc", {0, 0, 0});
    std::vector<BaseResource*> free = FreeUnits();
    size_t next = 0;
    auto fill = std::make_shared<FillStoragesInstruction>(
        WorkState::None, worker.controller->InstructionBasis(),
        [&storage](const Transform&) -> ResourceStorage* { return storage.IsFill() ? nullptr : &storage; },
        [&](const Transform&, ResourceType) -> BaseResource* { return next < free.size() ? free[next++] : nullptr; },
        [](const Transform&, ResourceType) -> BaseContiniouslyResource* { return nullptr; });
    RunInstruction(worker, fill);
    world.RunFor(1.0);
    ASSERT_EQ(storage.StorageCounter()->BookedIn(), 2);
    Destroy(worker.controller->GetGameObject());
    world.Step(2);
    EXPECT_EQ(storage.StorageCounter()->BookedIn(), 0);
    EXPECT_EQ(storage.CountRequirableResources(), 5);
}
