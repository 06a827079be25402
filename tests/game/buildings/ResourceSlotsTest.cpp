/*
 * Checks how single slots and the counter over them agree on which units have landed, which are in
 * flight and what is booked. A ResourcePosition holds one unit; a ResourceCountModule fills its
 * list of slots from the front, gives from the back and keeps two bookings, in and out. A unit
 * sent with SetOnePosition takes its slot and uses up a booking in at once, but can be booked out
 * only after it has landed. The module hears of changes through the slots' OnSetStateChange and
 * passes them on as OnFillChange. Flights need world time, so the tests run the TestWorld between
 * sending and checking.
 */
#include "game/buildings/ResourceCountModule.hpp"
#include "game/buildings/ResourcePosition.hpp"
#include "game/resources/BaseResource.hpp"
#include "tests/game/resources/UnitFixtures.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Platform;
using Platform::Testing::TestWorld;
using namespace UnitFixtures;

namespace {

// The slots start empty, 0.3 apart in height under one storage object. Their order in the vector
// is the order in which a module fills them.
std::vector<ResourcePosition*> MakeSlots(int count) {
    GameObject& storage = GameObject::Create("Storage");
    std::vector<ResourcePosition*> slots;
    for (int i = 0; i < count; ++i) {
        GameObject& slot = GameObject::Create("Slot" + std::to_string(i), &storage.GetTransform());
        slot.GetTransform().SetLocalPosition({0, 0.3f * i, 0});
        slots.push_back(&slot.AddComponent<ResourcePosition>());
    }
    return slots;
}

// 10 slots: 3 landed, 2 in flight, 4 booked in, 1 booked out.
struct TenSlots {
    std::vector<ResourcePosition*> slots;
    // Held by pointer so that the module keeps its address when the struct is returned.
    std::unique_ptr<ResourceCountModule> module;
};

TenSlots MakeTenSlots() {
    TenSlots t{MakeSlots(10), nullptr};
    // ForceSetResource lands a unit at once and goes past the module, so these three use up no
    // booking in.
    for (int i = 0; i < 3; ++i) t.slots[i]->ForceSetResource(MakeUnit());
    // Starts with 6 booked in and 1 booked out. The two SetOnePosition calls below use up one
    // booking in each, which leaves 6 - 2 = 4.
    t.module = std::make_unique<ResourceCountModule>(ResourceType::Wood, t.slots, 6, 1);
    t.module->SetOnePosition(MakeUnit(), false);
    t.module->SetOnePosition(MakeUnit(), false);
    return t;
}

}  // namespace

TEST(ResourceCountModule, CountsLandedInFlightAndBookedApart) {
    TestWorld world;
    TenSlots t = MakeTenSlots();
    ResourceCountModule& module = *t.module;
    EXPECT_EQ(module.MaxCapacity(), 10);
    EXPECT_EQ(module.BookedIn(), 4);
    EXPECT_EQ(module.CountFacticalResources(), 5);
    // Room left is slots less units, landed or in flight, less bookings in: 10 - 5 - 4 = 1.
    EXPECT_EQ(module.CountRequirableResources(), 1);
    // Only landed units can be promised, less those already booked out: 3 - 1 = 2.
    EXPECT_EQ(module.CountCanGetResources(), 2);
    EXPECT_FALSE(module.IsFill());
    EXPECT_FALSE(module.IsEmpty());
    // Filled from the front: the two in flight went to slots 3 and 4.
    EXPECT_NE(t.slots[3]->StoragedResource(), nullptr);
    EXPECT_NE(t.slots[4]->StoragedResource(), nullptr);
    EXPECT_TRUE(t.slots[5]->IsEmpty());
    // IsEmpty turns false when a unit is sent to the slot, IsEmptyFactical only when the unit
    // lands.
    EXPECT_TRUE(t.slots[4]->IsEmptyFactical());

    // The return value is the part that found no room: of 5 asked for, 1 is booked and 4 come
    // back.
    EXPECT_EQ(module.BookPositionsCount(5, true), 4);
    EXPECT_EQ(module.BookedIn(), 5);
    EXPECT_TRUE(module.IsFill());
    // The units in flight count but cannot be promised out until they land.
    EXPECT_EQ(module.BookPositionsCount(4, false), 2);
    EXPECT_EQ(module.BookedGet(), 3);
    // Full and empty speak of what can still be booked, so both hold here with 5 units in 10
    // slots: no room is left to book, and the 3 landed units are all promised.
    EXPECT_TRUE(module.IsEmpty());
    int changes = 0, lastCount = -1;
    module.OnFillChange.Add([&](ResourceCountModule* m, int count) {
        EXPECT_EQ(m, &module);
        ++changes;
        lastCount = count;
    });
    // Both flights end within this time. Each landing reports once, and the count is 5 both times
    // because units in flight were already in it. With 5 landed and 3 booked out, 2 more can be
    // promised.
    world.RunFor(0.35);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(lastCount, 5);
    EXPECT_FALSE(t.slots[4]->IsEmptyFactical());
    EXPECT_EQ(module.CountCanGetResources(), 2);
    EXPECT_EQ(module.BookPositionsCount(2, false), 0);
}

TEST(ResourceCountModule, WritesTheBookingTraces) {
    TestWorld world;
    std::vector<ResourcePosition*> slots = MakeSlots(3);
    slots[0]->ForceSetResource(MakeUnit(ResourceType::Rock));
    ResourceCountModule module(ResourceType::Rock, slots, 0, 0);
    module.BookPositionsCount(1, true);
    module.BookPositionsCount(1, false);
    module.UnbookPositionsCount(1, false);
    module.SetOnePosition(MakeUnit(ResourceType::Rock), false);
    module.UnbookPositionsCount(2, true);  // more than booked: no floor
    // The lines are compared as exact text and in order, spaces included. The unbook and reduce
    // lines show what is left: out 1 - 1 = 0, in 1 - 1 = 0 through SetOnePosition, then 0 - 2 =
    // -2.
    EXPECT_EQ(world.Lines(LogLevel::Info),
              (std::vector<std::string>{"Rock   BOOKED IN Add:   1", "Rock   BOOKED OUT Add:   1",
                                        "Rock   UNBOOKED OUT :   0", "Rock   BOOKED IN REDUCE:   0",
                                        "Rock   UNBOOKED IN :   -2"}));
    // The negative booking enters the sum as it is: 3 slots - 2 units - (-2) = 3.
    EXPECT_EQ(module.CountRequirableResources(), 3);
}

TEST(ResourceCountModule, GivesFromTheBackWithoutDrivingBookedOutBelowZero) {
    TestWorld world;
    std::vector<ResourcePosition*> slots = MakeSlots(4);
    std::vector<BaseResource*> units;
    for (int i = 0; i < 3; ++i) {
        units.push_back(&MakeUnit());
        slots[i]->ForceSetResource(*units.back());
    }
    ResourceCountModule module(ResourceType::Wood, slots, 0, 0);
    int changes = 0;
    module.OnFillChange.Add([&changes](ResourceCountModule*, int) { ++changes; });
    // Nothing was booked out beforehand, so the booking has to stay at 0 instead of going to -1.
    // The slot is empty and the change is reported without any world step.
    EXPECT_EQ(module.GiveOnePosition(), units[2]);
    EXPECT_EQ(module.BookedGet(), 0);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(slots[2]->IsEmpty());
    EXPECT_TRUE(slots[2]->IsEmptyFactical());
    EXPECT_EQ(module.GiveOnePosition(), units[1]);
    EXPECT_EQ(module.GiveOnePosition(), units[0]);
    EXPECT_EQ(module.GiveOnePosition(), nullptr);
    EXPECT_EQ(module.BookedGet(), 0);
}

TEST(ResourceCountModule, RefusesAUnitWhenNoSlotIsEmptyAndLeavesItWhereItIs) {
    TestWorld world;
    std::vector<ResourcePosition*> slots = MakeSlots(2);
    for (ResourcePosition* slot : slots) slot->ForceSetResource(MakeUnit());
    ResourceCountModule module(ResourceType::Wood, slots, 0, 0);
    GameObject& back = GameObject::Create("Back");
    BaseResource& unit = MakeUnit();
    unit.GetTransform().SetParent(&back.GetTransform(), false);
    unit.GetTransform().SetLocalPosition({0, 0.4f, 0});
    int takes = 0;
    unit.OnTake.Add([&takes] { ++takes; });

    // A refusal must change nothing, since the caller still has the unit on its back: no OnTake,
    // same parent, same local position. The twenty steps give a wrongly started flight time to
    // show.
    EXPECT_FALSE(module.SetOnePosition(unit, false));
    world.Step(20);
    EXPECT_EQ(takes, 0);
    EXPECT_EQ(unit.GetTransform().Parent(), &back.GetTransform());
    EXPECT_TRUE(Near(unit.GetTransform().LocalPosition(), {0, 0.4f, 0}));
    EXPECT_EQ(module.BookedIn(), 0);
    EXPECT_EQ(module.CountFacticalResources(), 2);
    EXPECT_TRUE(world.HasLineContaining(LogLevel::Warning, "no empty slot"));
    // Using up a booking in writes an Info line, so an empty list shows that the refusal did not
    // touch the bookings.
    EXPECT_TRUE(world.Lines(LogLevel::Info).empty());
}

TEST(ResourcePosition, ConsumingSlotIsUsedForGood) {
    TestWorld world;
    std::vector<ResourcePosition*> slots = MakeSlots(2);
    ResourceCountModule module(ResourceType::Wood, slots, 1, 0);
    BaseResource& unit = MakeUnit();
    // The Ref turns false once the object is destroyed, so the test can ask about the unit without
    // touching it.
    Ref<GameObject> object(&unit.GetGameObject());
    module.SetOnePosition(unit, true);
    EXPECT_TRUE(slots[0]->IsUsed());
    EXPECT_FALSE(slots[0]->IsEmpty());
    EXPECT_EQ(module.CountFacticalResources(), 1);
    world.RunFor(0.7);
    EXPECT_FALSE(object);
    // The unit is gone, yet the slot does not become empty again, so it cannot take a second one.
    EXPECT_FALSE(slots[0]->IsEmpty());
    EXPECT_EQ(module.GiveOnePosition(), nullptr);  // the used slot gives nothing and stays used
    EXPECT_TRUE(slots[0]->IsUsed());
}

TEST(ResourceCountModule, StopsListeningWhenReplaced) {
    TestWorld world;
    std::vector<ResourcePosition*> slots = MakeSlots(2);
    slots[0]->ForceSetResource(MakeUnit());
    { ResourceCountModule old(ResourceType::Wood, slots, 0, 0); }
    ResourceCountModule module(ResourceType::Wood, slots, 0, 0);
    int changes = 0;
    module.OnFillChange.Add([&changes](ResourceCountModule*, int) { ++changes; });
    module.GiveOnePosition();
    EXPECT_EQ(changes, 1);
    // A handler left behind by the first module would make this 2, and the slot would call into a
    // destroyed object.
    EXPECT_EQ(slots[0]->OnSetStateChange.Count(), 1u);
}

// A unit sent on while it is still jumping onto a stack (0.1 s into its 0.2 s stacking jump)
// lands only where it was sent last: the stacking jump's end must not pull it back onto the
// stack while the slot counts it as landed. Both ways on: kept in a slot, consumed at one.
TEST(ResourcePosition, AUnitSentOnDuringItsStackingJumpLandsOnlyInTheNewSlot) {
    for (bool consume : {false, true}) {
        SCOPED_TRACE(consume ? "consumed" : "kept");
        TestWorld world;
        GameObject& back = GameObject::Create("Back");
        GameObject& slotObject = GameObject::Create("Slot");
        slotObject.GetTransform().SetPosition({5, 0, 0});
        ResourcePosition& slot = slotObject.AddComponent<ResourcePosition>();
        BaseResource& bottom = MakeUnit();
        BaseResource& top = MakeUnit();
        top.GetTransform().SetPosition({0, 0, 3});
        bottom.SetResourcePosition(back.GetTransform(), nullptr, 0.4f, 1, 0.3f);
        // Lets the bottom unit land first, so that the top one jumps onto a settled stack.
        world.RunFor(0.4);
        top.SetResourcePosition(back.GetTransform(), &bottom, 0.4f, 1, 0.3f);
        world.RunFor(0.1);
        Ref<GameObject> unit(&top.GetGameObject());
        slot.SetResource(top, consume);
        // Now 0.1 + 0.25 = 0.35 s after the stacking jump began, so its 0.2 s are over. The unit
        // must still exist here even when it is to be consumed.
        world.RunFor(0.25);
        ASSERT_TRUE(unit);
        EXPECT_EQ(top.GetTransform().Parent(), &slot.GetTransform());
        // Sending the unit on has to cut the stack links on both sides and remove the landing
        // target under the bottom unit.
        EXPECT_EQ(bottom.UpperResource(), nullptr);
        EXPECT_EQ(top.DownResource(), nullptr);
        EXPECT_EQ(world.GetEngine().Find("Back/Wood/LandingTarget"), nullptr);
        world.RunFor(0.2);
        if (!consume) {
            EXPECT_FALSE(slot.IsEmptyFactical());
            EXPECT_TRUE(Near(top.GetTransform().Position(), {5, 0, 0}));
            // One more second, so that a late pull back to the stack would show.
            world.RunFor(1.0);
            EXPECT_EQ(top.GetTransform().Parent(), &slot.GetTransform());
            EXPECT_TRUE(Near(top.GetTransform().Position(), {5, 0, 0}));
        } else {
            world.RunFor(0.5);
            EXPECT_FALSE(unit);
        }
    }
}
