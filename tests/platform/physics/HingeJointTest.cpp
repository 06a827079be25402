/*
 * Checks a sprung hinge that lets one body sway on top of another, and which rigid bodies the
 * physics world steps. A helper builds the pair; tests then move the holder by writing its
 * transform, step the world and read the joint's angle or the upper body's place. The sway is
 * bounded from both sides: it must settle within its limits for a range of masses and frame times,
 * yet be large enough to see. Breaking the joint and placing the body by code are covered as
 * changes to a joint already running.
 */
#include "platform/physics/HingeJoint.hpp"

#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/scene/Engine.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace Platform;
using Platform::Testing::TestWorld;

namespace {

// A kinematic holder with a body standing on it, joined the way stacked units are.
struct Stack {
    // Plain pointers that own nothing; joint is dead once the hinge has broken.
    GameObject* holder;
    GameObject* upper;
    HingeJoint* joint;
};

Stack MakeStack(float upperMass, bool useLimits) {
    GameObject& holder = GameObject::Create("Holder");
    holder.AddComponent<RigidBody>().SetIsKinematic(true);
    // Stacked units share the stack's base as parent; the holder stands in for it here.
    GameObject& upper = GameObject::Create("Upper", &holder.GetTransform());
    upper.GetTransform().SetLocalPosition({0, 0.8f, 0});
    RigidBody& body = upper.AddComponent<RigidBody>();
    body.SetMass(upperMass);
    body.SetIsKinematic(true);
    // The hinge sits on the holder and drives the upper body. Its anchor is 0.5 up and the body
    // 0.8, so the body's origin is 0.3 above the pivot. With z as the axis, moving the holder
    // along x makes the body tilt.
    HingeJoint& joint = holder.AddComponent<HingeJoint>();
    joint.connectedBody = &body;
    joint.anchor = {0, 0.5f, 0};
    joint.axis = {0, 0, 1};
    joint.useLimits = useLimits;
    joint.limits.min = -10;
    joint.limits.max = 10;
    joint.useSpring = true;
    joint.spring.spring = 5000;
    joint.spring.damper = 50;
    return {&holder, &upper, &joint};
}

}  // namespace

TEST(HingeJoint, BreakForceZeroBreaksOnTheNextStepAndStraightensTheBody) {
    TestWorld world;
    Stack stack = MakeStack(1.0f, true);
    int breaks = 0;
    stack.joint->OnJointBreak.Add([&breaks] { ++breaks; });
    world.Step();  // let it swing a little first
    // Set after a first step, so the joint breaks while running and not as it starts.
    stack.joint->breakForce = 0;
    world.Step();
    EXPECT_EQ(breaks, 1);
    // Breaking removes the component from the holder, so stack.joint must not be used from here
    // on.
    EXPECT_EQ(stack.holder->GetComponent<HingeJoint>(), nullptr);
    EXPECT_NEAR(stack.upper->GetTransform().Position().y, 0.8f, 1e-5f);
    EXPECT_EQ(world.GetEngine().Service<PhysicsWorld>().JointCount(), 0u);
}

// A walking holder that stops dead: the body swings, stays bounded and settles, whatever the
// frame time (a long frame runs many fixed steps) and however stiff the spring is for the mass.
TEST(HingeJoint, DampedSpringSettlesAndStaysBounded) {
    struct Case {
        double frameTime;
        float mass;
        bool useLimits;
    };
    // The pairs mix long frames with extreme masses: 5000 of spring on a mass of 0.001 is a
    // stiffness that makes a naive integration step blow up.
    for (Case c : {Case{1.0 / 30, 20.0f, true}, Case{0.5, 20.0f, true}, Case{1.0 / 30, 0.001f, false},
                   Case{2.0, 200.0f, false}, Case{0.25, 200.0f, true}}) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frameTime << " mass " << c.mass);
        TestWorld world(c.frameTime);
        Stack stack = MakeStack(c.mass, c.useLimits);
        float largest = 0;
        for (int frame = 0; frame < 400; ++frame) {
            double t = world.GetEngine().Time();
            // 2 m/s to the right for a second, then standing.
            stack.holder->GetTransform().SetPosition({static_cast<float>(std::min(t, 1.0) * 2.0), 0, 0});
            world.Step();
            float angle = stack.joint->Angle();
            // Needed beside the bounds below: std::max(largest, NaN) returns largest, so a NaN
            // angle would not show there.
            ASSERT_TRUE(std::isfinite(angle));
            largest = std::max(largest, std::abs(angle));
            // At 1/30 s a frame this comes after about 360 of the 400 frames; longer frames get
            // there sooner.
            if (world.GetEngine().Time() > 12) break;
        }
        if (c.useLimits) {
            EXPECT_LE(largest, 10.0f);
        }
        // The looser bound is what holds the cases without limits: the body may swing but must not
        // fall over.
        EXPECT_LT(largest, 90.0f);
        EXPECT_NEAR(stack.joint->Angle(), 0.0f, 0.05f);
        EXPECT_NEAR(stack.joint->Velocity(), 0.0f, 0.5f);
        // Settled back onto its place, carried along with the holder.
        glm::vec3 settled = stack.upper->GetTransform().Position();
        // The holder stops at 1 s × 2 m/s = 2, and the body must end straight above it.
        EXPECT_NEAR(settled.x, 2.0f, 0.01f);
        EXPECT_NEAR(settled.y, 0.8f, 0.01f);
    }
}

// The counterpart of the settling test: a joint held rigid would pass there but fail here.
TEST(HingeJoint, HeavyBodySwaysVisiblyWhenItsHolderStops) {
    TestWorld world;
    Stack stack = MakeStack(60.0f, true);
    float largest = 0;
    for (int frame = 0; frame < 90; ++frame) {
        double t = world.GetEngine().Time();
        stack.holder->GetTransform().SetPosition({static_cast<float>(std::min(t, 1.0) * 2.0), 0, 0});
        world.Step();
        largest = std::max(largest, std::abs(stack.joint->Angle()));
    }
    EXPECT_GT(largest, 1.0f);
}

TEST(HingeJoint, CodePlacementBecomesTheNewRestingPlace) {
    TestWorld world;
    Stack stack = MakeStack(20.0f, true);
    // Walks the holder to x = 1.8 so that the joint is in motion when the body is placed.
    for (int i = 0; i < 10; ++i) {
        stack.holder->GetTransform().SetPosition({i * 0.2f, 0, 0});
        world.Step();
    }
    // The joint must take this written position as its new rest instead of pulling the body back
    // to 0.8.
    stack.upper->GetTransform().SetLocalPosition({0, 3, 0});
    world.Step(120);
    EXPECT_NEAR(stack.upper->GetTransform().LocalPosition().x, 0.0f, 0.01f);
    EXPECT_NEAR(stack.upper->GetTransform().LocalPosition().y, 3.0f, 0.01f);
}

TEST(RigidBody, OnlyDynamicBodiesAreSteppedAndTheyFall) {
    TestWorld world;
    GameObject& still = GameObject::Create("Still");
    still.AddComponent<RigidBody>().SetIsKinematic(true);
    GameObject& falling = GameObject::Create("Falling");
    RigidBody& body = falling.AddComponent<RigidBody>();
    PhysicsWorld& physics = world.GetEngine().Service<PhysicsWorld>();
    // A new body is dynamic by default, so just the falling one counts.
    EXPECT_EQ(physics.DynamicBodyCount(), 1u);
    world.RunFor(1.0);
    // Free fall for 1 s gives ½ × 9.81 × 1² ≈ 4.9; the tolerance allows for the error of fixed
    // steps.
    EXPECT_NEAR(falling.GetTransform().Position().y, -4.9f, 0.3f);
    EXPECT_EQ(still.GetTransform().Position().y, 0.0f);
    body.SetIsKinematic(true);
    EXPECT_EQ(physics.DynamicBodyCount(), 0u);
    float y = falling.GetTransform().Position().y;
    world.RunFor(0.5);
    // Exact, because a kinematic body is no longer stepped at all, whatever speed it had.
    EXPECT_EQ(falling.GetTransform().Position().y, y);
}
