/*
 * Checks how a construction site counts one kind of resource. A module tracks units that are
 * booked, handed over and landed, in that order, and tells listeners about each landing. A
 * requirement record is a snapshot of such a module that passes bookings on to it while it exists.
 */
#include "game/buildings/BuildRequiredResourceCountModule.hpp"
#include "game/buildings/RequiredResourceCount.hpp"
#include "game/resources/BaseResource.hpp"
#include "tests/game/resources/UnitFixtures.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Platform;
using Platform::Testing::TestWorld;
using namespace UnitFixtures;

TEST(BuildRequiredResourceCountModule, TwelveBookedIsFillButNotFilledUntilTheTwelfthLands) {
    TestWorld world;
    GameObject& building = GameObject::Create("Building");
    BuildRequiredResourceCountModule module(ResourceType::Wood, 12, building.GetTransform());
    ASSERT_NE(module.Anchor(), nullptr);
    EXPECT_EQ(module.Anchor()->Name(), "(Wood) BuildPosition");
    EXPECT_EQ(module.Anchor()->GetTransform().Parent(), &building.GetTransform());

    // The return value is what did not fit: all 10 fit into 12, but of the next 5 only 2 do, so 3
    // come back.
    EXPECT_EQ(module.BookPositionsCount(10), 0);
    EXPECT_EQ(module.BookPositionsCount(5), 3);
    EXPECT_TRUE(module.IsFill());
    EXPECT_EQ(module.CountRequirableResources(), 0);
    // IsFill counts bookings as well, while IsFillFactical waits for units that have landed.
    EXPECT_FALSE(module.IsFillFactical());
    EXPECT_TRUE(world.HasLine(LogLevel::Info, "Wood   BOOKED IN Add:   12"));

    std::vector<int> filled;
    module.OnFillChange.Add([&filled](BuildRequiredResourceCountModule*, int count) { filled.push_back(count); });
    for (int i = 0; i < 11; ++i) module.SetOnePosition(MakeUnit(), false);  // consumed whatever the flag says
    world.RunFor(0.35);
    // All eleven were handed over before any landed, and handing over already raises the delivered
    // count. That is why each of these landings reports 11.
    EXPECT_EQ(filled.size(), 11u);
    EXPECT_FALSE(module.IsFillFactical());
    module.SetOnePosition(MakeUnit(), true);
    EXPECT_TRUE(world.HasLine(LogLevel::Info, "Wood   Set build resource. Booked:   11"));
    EXPECT_TRUE(world.HasLine(LogLevel::Info, "Wood   Set build resource. Booked:   0"));
    EXPECT_TRUE(module.IsFill());
    EXPECT_FALSE(module.IsFillFactical());
    world.RunFor(0.2);
    // The last unit is still on its way at 0.2 s and has arrived by 0.35 s.
    EXPECT_FALSE(module.IsFillFactical());
    world.RunFor(0.15);
    EXPECT_TRUE(module.IsFillFactical());
    // The delivered count at each landing.
    EXPECT_EQ(filled, (std::vector<int>{11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 12}));
    module.DestroyPositions();
    world.Step();
    EXPECT_EQ(building.GetTransform().ChildCount(), 0u);
}

TEST(RequiredResourceCount, LinkedCountIsFixedAtLinkingAndUnlinkedBookingIsAnError) {
    TestWorld world;
    GameObject& building = GameObject::Create("Building");
    auto module = std::make_shared<BuildRequiredResourceCountModule>(ResourceType::Rock, 10, building.GetTransform());
    module->BookPositionsCount(3);
    RequiredResourceCount linked(module);
    EXPECT_EQ(linked.ResourceType(), ResourceType::Rock);
    // 10 needed less 3 booked gives 7. The later booking reaches the module, 3 + 2 = 5, but leaves
    // this number alone.
    EXPECT_EQ(linked.Count(), 7);
    linked.BookPositionsCount(2);
    EXPECT_EQ(module->BookedIn(), 5);
    EXPECT_EQ(linked.Count(), 7);

    RequiredResourceCount plain;
    EXPECT_EQ(plain.ResourceType(), ResourceType::Wood);
    EXPECT_EQ(plain.Count(), 0);
    // A record made from a type and a count has no module to book in, so booking only logs an
    // error.
    RequiredResourceCount authored(ResourceType::Eat, 4);
    authored.BookPositionsCount(1);
    EXPECT_TRUE(
        world.HasLine(LogLevel::Error, "Попытка забронировать место при неуказанном модуле счетчика ресурсов!"));
    module.reset();  // the building dropped it: booking through the record books nothing
    // The same message was logged above, so the log is emptied to make sure the next check sees a
    // new one.
    world.ClearLogs();
    linked.BookPositionsCount(1);
    EXPECT_TRUE(
        world.HasLine(LogLevel::Error, "Попытка забронировать место при неуказанном модуле счетчика ресурсов!"));
}
