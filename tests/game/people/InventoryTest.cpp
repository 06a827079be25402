/*
 * Checks how upgrade levels turn into carrying limits and mining yields, and how a worker's stack
 * takes and gives units. Limits and yields are lists indexed by the current level, with the last
 * entry used for levels past the end. The upgrade manager is handed over once in Init, but levels
 * are changed afterwards, so the tests also show that nothing is cached.
 */
#include "game/people/InventoryCapacityLevel.hpp"
#include "game/people/ResourceMiningOption.hpp"
#include "game/people/StackModule.hpp"
#include "tests/game/people/WorkerTestWorld.hpp"

#include <gtest/gtest.h>

using namespace WorkerFixtures;

namespace {

struct InventoryTest : WorkerTestWorld {
    void SetUp() override { StartWorld(1); }
};

}  // namespace

TEST_F(InventoryTest, CarryingLimitsFollowTheInventoryLevelAndKeepTheLastRow) {
    StackModule stack;
    // Left at its defaults, which are the limits expected at level 0: 2 wood, 1 rock, 2 food and 1
    // ore.
    InventoryCapacityLevel first;
    InventoryCapacityLevel second;
    second.maxWood = 4;
    second.maxRock = 3;
    second.maxFood = 5;
    second.maxOre = 2;
    stack.capacityLevels = {first, second};
    stack.Init(upgrades.get());
    struct Case {
        int level;
        ResourceType type;
        int expected;
    };
    // Level 7 lies past the two rows and uses the second, so rock gives 3. Metal and None have no
    // limit of their own and give 0 at either level.
    for (const Case& c :
         {Case{0, ResourceType::Wood, 2}, Case{0, ResourceType::Rock, 1}, Case{0, ResourceType::Eat, 2},
          Case{0, ResourceType::Ore, 1}, Case{0, ResourceType::Metal, 0}, Case{0, ResourceType::None, 0},
          Case{1, ResourceType::Wood, 4}, Case{1, ResourceType::Eat, 5}, Case{7, ResourceType::Rock, 3},
          Case{7, ResourceType::Ore, 2}, Case{7, ResourceType::Metal, 0}, Case{7, ResourceType::None, 0}}) {
        upgrades->SetUpgradeLevel(PeopleUpgradeType::Inventory, c.level);
        EXPECT_EQ(stack.MaxResourceCount(c.type), c.expected)
            << "level " << c.level << " type " << static_cast<int>(c.type);
    }
}

TEST_F(InventoryTest, TheStackGivesFromEitherEndAndNothingWhenEmpty) {
    Worker worker = MakeIdleWorker("Orc", {0, 0, 0});
    StackModule& stack = worker.controller->stackModule;
    EXPECT_EQ(stack.GiveResource(true), nullptr);
    BaseResource& a = UnitFixtures::MakeUnit();
    BaseResource& b = UnitFixtures::MakeUnit();
    BaseResource& c = UnitFixtures::MakeUnit();
    stack.TakeResource(&a);
    // A null unit is ignored: the count below is 3 after four calls, and c still rests directly on
    // b.
    stack.TakeResource(nullptr);
    stack.TakeResource(&b);
    stack.TakeResource(&c);
    EXPECT_EQ(stack.ResourceCount(), 3);  // at once, before any unit has landed
    world.RunFor(0.5);
    EXPECT_EQ(a.GetTransform().Parent(), worker.back);
    EXPECT_EQ(c.DownResource(), &b);
    // True takes the newest unit and false the oldest, so from a, b, c first c and then a leave,
    // and b remains.
    EXPECT_EQ(stack.GiveResource(true), &c);
    EXPECT_EQ(stack.GiveResource(false), &a);
    EXPECT_EQ(stack.ResourceCount(), 1);
}

TEST_F(InventoryTest, MiningOptionsReadTheirCountUpgradeAtEveryCall) {
    upgrades->SetUpgradeLevel(PeopleUpgradeType::CountWood, 1);
    upgrades->SetUpgradeLevel(PeopleUpgradeType::CountRock, 5);
    upgrades->SetUpgradeLevel(PeopleUpgradeType::SpeedMove, 2);
    struct Case {
        MiningType type;
        PeopleUpgradeType upgrade;
        float perAction;
        float coefficient;
    };
    // Wood at level 1 picks the second value, 2.0. Rock at level 5 is past the three values and
    // gets the last, 3.0. The fishing level is never set and counts as 0, giving 1.0. PickUp has
    // no count upgrade here and follows SpeedMove, at level 2.
    for (const Case& c : {Case{MiningType::Chop, PeopleUpgradeType::CountWood, 2.0f, 0.2f},
                          Case{MiningType::Mining, PeopleUpgradeType::CountRock, 3.0f, 0.3f},
                          Case{MiningType::Fishing, PeopleUpgradeType::FishingCount, 1.0f, 0.1f},
                          Case{MiningType::PickUp, PeopleUpgradeType::SpeedMove, 3.0f, 0.3f}}) {
        ResourceMiningOption option;
        option.miningType = c.type;
        option.resourcePerAction = {1.0f, 2.0f, 3.0f};
        option.maxGetCountCoeff = {0.1f, 0.2f, 0.3f};
        option.Init(upgrades.get());
        EXPECT_EQ(option.CurrentUpgradeType(), c.upgrade) << MiningTypeName(c.type);
        EXPECT_FLOAT_EQ(option.GetResourcePerAction(), c.perAction) << MiningTypeName(c.type);
        EXPECT_FLOAT_EQ(option.GetMaxGetCountCoeff(), c.coefficient) << MiningTypeName(c.type);
    }
    ResourceMiningOption chop;
    chop.miningType = MiningType::Chop;
    chop.resourcePerAction = {1.0f, 2.0f, 3.0f};
    chop.maxGetCountCoeff = {1.0f};
    chop.Init(upgrades.get());
    // The level goes from 1 to 2 after Init; a value remembered from Init would still be 2.0.
    upgrades->SetUpgradeLevel(PeopleUpgradeType::CountWood, 2);
    EXPECT_FLOAT_EQ(chop.GetResourcePerAction(), 3.0f);
}
