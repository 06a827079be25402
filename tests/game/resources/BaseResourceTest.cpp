/*
 * Checks how a unit is placed, stacked, pulled out of a stack and used up. The tests build units
 * with MakeUnit, hand them to SetResourcePosition or UseResource, and then advance a TestWorld so
 * that the tweens run. Parents, links between units and the OnTake and OnUsed events change inside
 * the call itself, while positions and rotations settle only as the world steps, so the
 * expectations are split around those steps. Stacks are built bottom up, and the unit below gets
 * its flight time before the next one is sent to it.
 */
#include "game/resources/BaseResource.hpp"

#include "platform/physics/HingeJoint.hpp"
#include "tests/game/resources/UnitFixtures.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace Platform;
using Platform::Testing::TestWorld;
using namespace UnitFixtures;

namespace {

Transform& MakeNode(const char* name, glm::vec3 position = glm::vec3(0.0f)) {
    GameObject& node = GameObject::Create(name);
    node.GetTransform().SetPosition(position);
    return node.GetTransform();
}

}  // namespace

TEST(BaseResource, PlacementWithDurationZeroLandsOnTheNextTweenUpdateStraightened) {
    TestWorld world;
    Transform& slot = MakeNode("Slot", {2, 0, 0});
    // Slot, unit and visual child all start rotated, so the identity checks at the end cannot pass
    // on a pose that was never touched.
    slot.SetEulerAngles({0, 45, 0});
    BaseResource& unit = MakeUnit();
    Transform& self = unit.GetTransform();
    self.SetPosition({5, 3, 1});
    self.SetEulerAngles({30, 40, 10});
    self.GetChild(0)->SetLocalEulerAngles({0, 0, 90});
    // MakeUnit delivers a kinematic body, so it is made dynamic here to let the later check show
    // that the placement itself switches it.
    unit.selfBody->SetIsKinematic(false);
    int takes = 0;
    unit.OnTake.Add([&takes] { ++takes; });

    unit.SetResourcePosition(slot, nullptr, 0, 0, 0);
    EXPECT_EQ(takes, 1);  // before any movement
    EXPECT_EQ(self.Parent(), &slot);
    // Reparenting keeps the world position. Even a flight of zero length moves nothing until the
    // next tween update.
    EXPECT_TRUE(Near(self.Position(), {5, 3, 1}));
    EXPECT_TRUE(unit.selfBody->IsKinematic());

    world.Step();
    EXPECT_TRUE(Near(self.LocalPosition(), glm::vec3(0.0f)));
    EXPECT_TRUE(IsIdentity(self.LocalRotation()));
    EXPECT_TRUE(IsIdentity(self.GetChild(0)->LocalRotation()));
}

TEST(BaseResource, StacksThreeUnitsOnTheBaseWithJointsAndLighterUpperUnits) {
    // Both variants run in a fresh world, so joints and masses of the first pass cannot leak into
    // the second.
    for (bool jointed : {true, false}) {
        SCOPED_TRACE(jointed ? "jointed" : "not jointed");
        TestWorld world;
        Transform& base = MakeNode("Base", {1, 1, 0});
        BaseResource& first = MakeUnit(ResourceType::Wood, jointed, 7.0f);
        BaseResource& second = MakeUnit(ResourceType::Wood, jointed, 7.0f);
        BaseResource& third = MakeUnit(ResourceType::Wood, jointed, 7.0f);
        // The upper units start on opposite sides of the base, so their final local x of 0 has to
        // come from the flight.
        second.GetTransform().SetPosition({4, 0, 0});
        third.GetTransform().SetPosition({-4, 0, 0});

        first.SetResourcePosition(base, nullptr, 0.4f, 1, 0.3f);
        world.RunFor(0.3);
        second.SetResourcePosition(base, &first, 0.4f, 1, 0.3f);
        // In flight: aimed at a landing point above the first unit, already linked to it.
        ASSERT_NE(second.GetTransform().Parent(), nullptr);
        EXPECT_EQ(second.GetTransform().Parent()->Parent(), &first.GetTransform());
        EXPECT_EQ(first.UpperResource(), &second);
        EXPECT_EQ(second.DownResource(), &first);
        world.RunFor(0.3);
        third.SetResourcePosition(base, &second, 0.4f, 1, 0.3f);
        world.RunFor(0.4);

        for (BaseResource* unit : {&first, &second, &third}) EXPECT_EQ(unit->GetTransform().Parent(), &base);
        // The third argument is the step in height per unit: the second lands at 0.4 and the third
        // at 0.4 + 0.4 = 0.8, both measured from the base because they end up as its children.
        EXPECT_TRUE(Near(second.GetTransform().LocalPosition(), {0, 0.4f, 0}, 1e-3f));
        EXPECT_TRUE(Near(third.GetTransform().LocalPosition(), {0, 0.8f, 0}, 1e-3f));
        // The one child that remains is the visual that the fixture adds.
        EXPECT_EQ(first.GetTransform().ChildCount(), 1u);  // the landing points are gone
        EXPECT_EQ(second.UpperResource(), &third);
        if (jointed) {
            // The division by 3.5 compounds up the stack: 7 becomes 2 for the second unit and
            // about 0.57 for the third.
            EXPECT_FLOAT_EQ(second.selfBody->Mass(), 7.0f / 3.5f);
            EXPECT_FLOAT_EQ(third.selfBody->Mass(), 7.0f / 3.5f / 3.5f);
            HingeJoint* joint = second.Joint();
            ASSERT_NE(joint, nullptr);
            // The joint component lives on the lower unit and connects to the body of the upper
            // one, yet it is the upper unit that hands it out through Joint().
            EXPECT_EQ(&joint->GetGameObject(), &first.GetGameObject());
            EXPECT_EQ(joint->connectedBody.Get(), second.selfBody.Get());
            EXPECT_TRUE(joint->useLimits && joint->useSpring && joint->enableCollision);
            EXPECT_EQ(joint->limits.min, -10.0f);
            EXPECT_EQ(joint->limits.max, 10.0f);
            EXPECT_EQ(joint->spring.spring, 5000.0f);
            EXPECT_EQ(joint->spring.damper, 50.0f);
            EXPECT_EQ(joint->anchor, glm::vec3(0, 0.5f, 0));
            EXPECT_EQ(joint->axis, glm::vec3(0, 0, 1));
            EXPECT_TRUE(second.selfBody->IsKinematic());
            ASSERT_NE(third.Joint(), nullptr);
            EXPECT_EQ(&third.Joint()->GetGameObject(), &second.GetGameObject());
        } else {
            EXPECT_FLOAT_EQ(second.selfBody->Mass(), 7.0f);
            EXPECT_EQ(second.Joint(), nullptr);
            EXPECT_EQ(first.GetGameObject().GetComponent<HingeJoint>(), nullptr);
        }
    }
}

TEST(BaseResource, TakingTheMiddleUnitDropsTheUpperOneToTheBase) {
    TestWorld world;
    Transform& base = MakeNode("Base");
    Transform& elsewhere = MakeNode("Elsewhere", {10, 0, 0});
    BaseResource& first = MakeUnit();
    BaseResource& second = MakeUnit();
    BaseResource& third = MakeUnit();
    first.SetResourcePosition(base, nullptr, 0, 0, 0);
    // A zero-length placement needs one tween update to land, so the world steps before the next
    // unit is stacked.
    world.Step();
    second.SetResourcePosition(base, &first, 0.4f, 0, 0);
    world.Step();
    third.SetResourcePosition(base, &second, 0.4f, 0, 0);
    world.Step(2);
    ASSERT_NE(third.Joint(), nullptr);
    // The tilt gives the drop something to straighten. At 8 degrees the quaternion's w is about
    // 0.9976, which IsIdentity rejects.
    third.GetTransform().SetLocalEulerAngles({0, 0, 8});

    second.SetResourcePosition(elsewhere, nullptr, 0, 0, 0);
    // The links are cleared on both sides within the call, before any step, so the stack never
    // holds a half-removed middle unit.
    EXPECT_EQ(first.UpperResource(), nullptr);
    EXPECT_EQ(third.DownResource(), nullptr);
    EXPECT_EQ(second.UpperResource(), nullptr);
    EXPECT_EQ(second.DownResource(), nullptr);
    EXPECT_TRUE(third.selfBody->IsKinematic());

    world.RunFor(0.25);
    float halfway = third.GetTransform().LocalPosition().y;
    // The third unit falls from 0.8 to 0, so after 0.25 s it must be strictly between the two.
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 0.8f);
    EXPECT_EQ(third.Joint(), nullptr);  // broken and gone within 0.1 s
    EXPECT_EQ(second.Joint(), nullptr);
    EXPECT_EQ(first.GetGameObject().GetComponent<HingeJoint>(), nullptr);
    world.RunFor(0.3);
    EXPECT_TRUE(Near(third.GetTransform().LocalPosition(), glm::vec3(0.0f), 1e-3f));
    EXPECT_TRUE(IsIdentity(third.GetTransform().LocalRotation()));
    EXPECT_EQ(third.GetTransform().Parent(), &base);
}

TEST(BaseResource, ConsumedUnitJumpsInKeepsItsSizeAndIsDestroyedAfterFiftyFiveHundredths) {
    // Steps of 0.01 s are fine enough to tell 0.53 s from 0.57 s, the two moments that bracket the
    // destruction.
    TestWorld world(1.0 / 100.0);
    Transform& anchor = MakeNode("Anchor", {3, 0, 0});
    BaseResource& unit = MakeUnit();
    unit.GetTransform().SetPosition({0, 1, 0});
    int used = 0;
    unit.OnUsed.Add([&used] { ++used; });
    // The Ref turns false once the object is destroyed, whereas the plain reference to the unit
    // must not be used after that point.
    Ref<GameObject> object(&unit.GetGameObject());
    bool jumpDone = false;
    unit.UseResource(anchor, 1, 0.3f).OnComplete([&jumpDone] { jumpDone = true; });
    EXPECT_EQ(used, 1);
    EXPECT_EQ(unit.GetTransform().Parent(), &anchor);
    world.RunFor(0.31);
    EXPECT_TRUE(jumpDone);
    EXPECT_TRUE(Near(unit.GetTransform().LocalPosition(), glm::vec3(0.0f), 1e-3f));
    world.RunFor(0.53 - 0.31);
    ASSERT_TRUE(object);
    EXPECT_TRUE(Near(unit.GetTransform().LocalScale(), glm::vec3(1.0f)));
    world.RunFor(0.04);
    EXPECT_FALSE(object);
}
