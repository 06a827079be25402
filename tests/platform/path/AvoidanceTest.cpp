/*
 * Checks that walkers steer round one another, that the velocity solver obeys its lines and speed
 * limit, that points convert between space and the movement plane, and that a capsule falls and
 * walks. The crowd tests share a fixture: walkers are added with a start, goal and speed, and then
 * Run steps the world, asks each walking agent for a delta and applies it to the transform itself.
 * Run reports the closest approach and the count of overlapping frames, which the tests hold to
 * small tolerances instead of zero. The solver and conversion tests need no simulated frames and
 * compare exact or near-exact numbers.
 */
#include "platform/path/AvoidanceController.hpp"
#include "platform/path/AvoidanceSimulator.hpp"
#include "platform/path/CapsuleMover.hpp"
#include "platform/scene/GameObject.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace Platform;
using Platform::Testing::TestWorld;

// Walkers on the X-Z plane driven the way the movement module drives them: the avoidance delta
// gives the direction, the walker's own speed the pace.
struct Walker {
    AvoidanceController* agent;
    glm::vec3 goal;
    float speed;
    // When off, Run neither gives the agent a target nor moves it, yet its distance to the others
    // is still measured.
    bool walking = true;
};

struct AvoidanceTest : ::testing::Test {
    TestWorld world;
    std::vector<Walker> walkers;

    // The reference points into the vector, so the next Add may leave it dangling. Finish with it
    // before adding another walker, and use walkers[i] afterwards.
    Walker& Add(glm::vec3 from, glm::vec3 to, float speed) {
        GameObject& object = GameObject::Create("Walker");
        object.GetTransform().SetPosition(from);
        walkers.push_back(Walker{&object.AddComponent<AvoidanceController>(), to, speed});
        return walkers.back();
    }

    // Steps the world; returns the smallest centre distance between any two walkers and counts
    // the frames in which some pair overlapped by more than a tenth of a radius.
    float Run(int frames, int& overlapFrames) {
        // Stays at this value when there are fewer than two walkers, since no pair is ever
        // measured.
        float closest = 1e9f;
        overlapFrames = 0;
        const float dt = static_cast<float>(world.FrameTime());
        for (int f = 0; f < frames; ++f) {
            world.Step();
            for (Walker& w : walkers) {
                if (!w.walking) continue;
                Transform& t = w.agent->GetTransform();
                w.agent->SetTarget(w.goal, w.speed, w.speed);
                glm::vec3 delta = w.agent->CalculateMovementDelta(dt);
                float length = glm::length(delta);
                // A delta near zero has no usable direction, and dividing by its length would give
                // huge or NaN positions. The step is capped by the distance left, so a walker
                // lands on its goal instead of jittering across it.
                if (length > 1e-5f)
                    t.SetPosition(t.Position() +
                                  delta / length * std::min(w.speed * dt, glm::distance(t.Position(), w.goal)));
            }
            // Distances are taken once every walker has moved. The flag makes a frame count once
            // however many pairs overlap in it.
            bool overlap = false;
            for (size_t i = 0; i < walkers.size(); ++i)
                for (size_t j = i + 1; j < walkers.size(); ++j) {
                    float d = glm::distance(walkers[i].agent->GetTransform().Position(),
                                            walkers[j].agent->GetTransform().Position());
                    closest = std::min(closest, d);
                    // With two radii of 0.5 the limit is 0.9, so a light touch is not counted.
                    if (d < 0.9f * (walkers[i].agent->radius + walkers[j].agent->radius)) overlap = true;
                }
            if (overlap) ++overlapFrames;
        }
        return closest;
    }
};

TEST_F(AvoidanceTest, TwoAgentsHeadOnPassEachOther) {
    Add({0, 0, 0}, {10, 0, 0}, 2.0f);
    Add({10, 0, 0}, {0, 0, 0}, 2.0f);
    int overlapFrames = 0;
    // At the default frame time, about 1/30 s, 300 frames last 10 s. The straight walk of 10 units
    // at speed 2 needs 5 s, which leaves time for the detour.
    float closest = Run(300, overlapFrames);
    EXPECT_LE(overlapFrames, 3) << "closest " << closest;
    EXPECT_GT(closest, 0.7f);
    for (const Walker& w : walkers) EXPECT_LT(glm::distance(w.agent->GetTransform().Position(), w.goal), 0.2f);
}

TEST_F(AvoidanceTest, AStandingAgentIsWalkedAround) {
    // The 0.05 in z sets the standing agent slightly off the walker's line, so one side is the
    // shorter way round.
    Walker& standing = Add({5, 0, 0.05f}, {5, 0, 0.05f}, 0.0f);
    standing.walking = false;
    Add({0, 0, 0}, {10, 0, 0}, 2.0f);
    int overlapFrames = 0;
    float closest = Run(300, overlapFrames);
    EXPECT_LE(overlapFrames, 3) << "closest " << closest;
    // Exact equality holds because Run does not write the transform of an agent that is not
    // walking.
    EXPECT_EQ(walkers[0].agent->GetTransform().Position(), glm::vec3(5, 0, 0.05f));
    EXPECT_LT(glm::distance(walkers[1].agent->GetTransform().Position(), walkers[1].goal), 0.2f);
}

TEST_F(AvoidanceTest, ACrowdCrossingInTheMiddleKeepsApart) {
    // Eight walkers on a circle, each to the opposite point.
    for (int i = 0; i < 8; ++i) {
        // Walker 2 gets a quarter turn: it starts near (0, 0, 6) and heads for (0, 0, -6), so all
        // eight straight lines meet at the centre.
        float a = 6.2831853f * static_cast<float>(i) / 8.0f;
        glm::vec3 p(6 * std::cos(a), 0, 6 * std::sin(a));
        Add(p, -p, 1.5f);
    }
    int overlapFrames = 0;
    Run(600, overlapFrames);
    EXPECT_LE(overlapFrames, 15);
    int arrived = 0;
    for (const Walker& w : walkers)
        if (glm::distance(w.agent->GetTransform().Position(), w.goal) < 0.5f) ++arrived;
    EXPECT_EQ(arrived, 8);
}

TEST(AvoidanceSolverTest, KeepsThePreferredVelocityWhenAllowedAndTheSpeedLimit) {
    using Line = AvoidanceSimulator::Line;
    // Allowed: left of each line's direction. One line: y >= 1 (direction +x).
    std::vector<Line> lines{{{0, 1}, {1, 0}}};
    // (0, 3) already lies above y = 1 and is shorter than 5, so it comes back unchanged.
    glm::vec2 v = AvoidanceSimulator::Solve(lines, {0, 3}, 5.0f);
    EXPECT_NEAR(v.x, 0, 1e-5f);
    EXPECT_NEAR(v.y, 3, 1e-5f);
    // (2, 0) lies below the line; the nearest allowed point is (2, 1), whose length of about 2.24
    // is within the limit.
    v = AvoidanceSimulator::Solve(lines, {2, 0}, 5.0f);
    EXPECT_NEAR(v.y, 1, 1e-5f) << "projected onto the line";
    EXPECT_NEAR(v.x, 2, 1e-5f);
    // Without lines just the speed limit acts, cutting a length of 10 to 5.
    v = AvoidanceSimulator::Solve({}, {10, 0}, 5.0f);
    EXPECT_NEAR(glm::length(v), 5.0f, 1e-5f);
}

TEST(AvoidanceControllerTest, PlaneConversions) {
    TestWorld world;
    AvoidanceController& agent = GameObject::Create("a").AddComponent<AvoidanceController>();
    // To2D drops the axis across the plane, y here and z for XY, and To3D takes that coordinate
    // back as its second argument.
    EXPECT_EQ(agent.To2D({1, 2, 3}), glm::vec2(1, 3));
    EXPECT_EQ(agent.To3D({1, 3}, 2), glm::vec3(1, 2, 3));
    agent.plane = MovementPlane::XY;
    EXPECT_EQ(agent.To2D({1, 2, 3}), glm::vec2(1, 2));
    EXPECT_EQ(agent.To3D({1, 2}, 3), glm::vec3(1, 2, 3));
}

TEST(CapsuleMoverTest, FallsToTheGroundAndWalksOnIt) {
    TestWorld world;
    GameObject& object = GameObject::Create("Capsule");
    object.GetTransform().SetPosition({0, 3, 0});
    CapsuleMover& mover = object.AddComponent<CapsuleMover>();
    EXPECT_FALSE(mover.IsGrounded());
    for (int i = 0; i < 60; ++i) {
        world.Step();
        mover.SimpleMove({1, 5, 0});  // the vertical part is ignored
    }
    EXPECT_TRUE(mover.IsGrounded());
    EXPECT_NEAR(object.GetTransform().Position().y, 0.0f, 1e-4f);
    // Sixty steps of about 1/30 s at speed 1 along x cover 2 units, counted from the first step
    // while still falling.
    EXPECT_NEAR(object.GetTransform().Position().x, 2.0f, 0.05f);
    mover.Move({0, -5, 0});
    EXPECT_NEAR(object.GetTransform().Position().y, 0.0f, 1e-4f) << "never through the ground";
    mover.Move({0, 1, 0});
    EXPECT_FALSE(mover.IsGrounded());
}

}  // namespace
