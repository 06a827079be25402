/*
 * Runs the movement module on a small simulated field and checks what a walking instruction would
 * see from outside: position, speed, events, messages and completion. Each test places walkers
 * through the fixture, gives a target with SetTarget, then steps the world, because a path request
 * is answered only on a later frame and nothing moves before that. Event handlers copy what the
 * module raises into a Walker record, so a test can count starts and ends after the fact.
 * Completion is either polled through PathIsComplete or awaited by a Waiter coroutine.
 */
#include "game/people/module/PathfindingMoveModule.hpp"

#include "platform/path/AvoidanceController.hpp"
#include "platform/path/CapsuleMover.hpp"
#include "platform/path/GridObstacle.hpp"
#include "platform/path/PathGrid.hpp"
#include "platform/path/PathRequester.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/scene/GameObject.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Platform;
using Game::People::Module::PathfindingMoveModule;
using Morlun::Types::MoveTargetPoint;
using Platform::Testing::TestWorld;

// Holds its object where it is, after everything else has moved it: a character walking into
// something it cannot pass.
struct Pin : ComponentBase<Pin> {
    // Set this before stepping the world: the default would pull the object to the origin on the
    // first frame.
    glm::vec3 at{0.0f};
    void LateUpdate() override { GetTransform().SetPosition(at); }
};

// Waits for the module's completion and notes when it came.
struct Waiter : ComponentBase<Waiter> {
    bool released = false;
    Routine WaitCorr(PathfindingMoveModule* module) {
        // A named awaiter: g++ 12 destroys one made inside the co_await expression twice.
        WaitUntil complete = module->WaitForCompletePath();
        // Resumes only once the module reports completion, so a release shows that an instruction
        // awaiting the move would go on too.
        co_await complete;
        released = true;
    }
};

// The event handlers hold a raw pointer to this record, so its address must not change while the
// world runs.
struct Walker {
    PathfindingMoveModule* module = nullptr;
    int starts = 0;
    int ends = 0;
    std::vector<float> speeds;
    std::vector<std::string> messages;
};

// A 20 × 20 field of half-unit cells from (-10, -10) to (10, 10) at ground height 0.
struct MoveModuleTest : ::testing::Test {
    TestWorld world;
    PathGrid* grid = nullptr;
    // Held by pointer so that adding a second walker can grow the vector without moving the first
    // record, which handlers and test references still point to.
    std::vector<std::unique_ptr<Walker>> walkers;

    void SetUp() override {
        grid = &GameObject::Create("Ground").AddComponent<PathGrid>();
        grid->center = glm::vec3(0.0f);
        grid->size = glm::vec2(20, 20);
        grid->cellSize = 0.5f;
        // Centre, size and cell size have to be set before this call, since the cells are laid out
        // from them: 20 / 0.5 gives 40 cells a side.
        grid->Build();
    }

    // Wires the three helper components before Init, then subscribes, so the handlers are in place
    // before a test's first SetTarget. The returned reference stays valid for the whole test.
    Walker& AddWalker(glm::vec3 position) {
        GameObject& object = GameObject::Create("Walker");
        object.GetTransform().SetPosition(position);
        auto walker = std::make_unique<Walker>();
        PathfindingMoveModule& module = object.AddComponent<PathfindingMoveModule>();
        module.avoidanceController = Ref<AvoidanceController>(object.AddComponent<AvoidanceController>());
        module.moveController = Ref<CapsuleMover>(object.AddComponent<CapsuleMover>());
        module.pathRequester = Ref<PathRequester>(object.AddComponent<PathRequester>());
        module.Init();
        Walker* w = walker.get();
        w->module = &module;
        module.OnStartMove.Add([w] { ++w->starts; });
        module.OnEndMove.Add([w] { ++w->ends; });
        module.OnChangeSpeed.Add([w](float s) { w->speeds.push_back(s); });
        module.OnSendMessage.Add([w](const std::string& m) { w->messages.push_back(m); });
        walkers.push_back(std::move(walker));
        return *w;
    }

    // The size is the full extent around the position: a wall at 0 that is 1 wide covers x from
    // -0.5 to 0.5.
    void Wall(glm::vec3 position, glm::vec3 size) {
        GameObject& object = GameObject::Create("Wall");
        object.GetTransform().SetPosition(position);
        object.AddComponent<GridObstacle>().size = size;
    }

    static glm::vec3 Pos(const Walker& w) { return w.module->GetTransform().Position(); }

    // Whether a message of the given text was sent, whatever its colour.
    static bool Said(const Walker& w, const std::string& text) {
        // The leading ">" and the closing tag force a match on the whole coloured text, so "Set"
        // alone would not match a "Set Target" message.
        return std::any_of(w.messages.begin(), w.messages.end(),
                           [&](const std::string& m) { return m.find(">" + text + "</color>") != std::string::npos; });
    }
};

TEST_F(MoveModuleTest, WalksALongPathAtFullSpeedThenSlowsAndTurnsToTheLookTarget) {
    Walker& w = AddWalker({-8, 0, 0});
    w.module->SetTarget(MoveTargetPoint({8, 0, 0}, {8, 0, 5}), 0.0f);
    // Read before any frame has run, so the message must be sent inside SetTarget itself.
    EXPECT_EQ(w.messages.front(), "<color=#00FFFF>[MoveModule]</color>: <color=#FFEA04>Set Target</color>");
    EXPECT_FALSE(w.module->PathIsComplete());

    // Two frames: the path arrives, then the first step.
    world.Step(2);
    EXPECT_EQ(w.starts, 1);
    EXPECT_TRUE(Said(w, "Start Move"));
    EXPECT_FLOAT_EQ(w.module->CurrentSpeed(), 5.0f);
    // 15 units at 5 units per second is 3 s; the walker is still under way after 2 s.
    world.RunFor(2.0);
    EXPECT_FLOAT_EQ(w.module->CurrentSpeed(), 5.0f);
    // Two seconds at 5 units per second lead to x = 2; the tolerance covers the step already
    // taken, 5 / 30 or about 0.17, and a little more.
    EXPECT_NEAR(Pos(w).x, -8.0f + 5.0f * 2.0f, 0.4f);
    // The speed profile: full speed while more than a unit is left, then in proportion to what is
    // left (read after each frame's step, so against the distance before the step).
    int slowFrames = 0;
    ASSERT_TRUE(world.RunUntil(
        [&] {
            float remaining = w.module->RemainingDistance();
            float speedNow = w.module->CurrentSpeed();
            // Skips the frames without a walking step, such as the final turn, where speed and
            // remaining distance are not tied together.
            if (w.module->IsMoving() && remaining > 0.0f) {
                if (remaining >= 1.0f) {
                    EXPECT_FLOAT_EQ(speedNow, 5.0f) << "at " << remaining;
                } else {
                    // With 0.4 units left, for example, the speed should be 2.
                    EXPECT_NEAR(speedNow, 5.0f * remaining, 1e-4f) << "at " << remaining;
                    ++slowFrames;
                }
            }
            return w.module->PathIsComplete();
        },
        200));
    // Without this count the proportional branch could go unvisited and the test would still pass.
    EXPECT_GE(slowFrames, 3) << "it slows down over the last unit";
    EXPECT_EQ(w.starts, 1);
    EXPECT_EQ(w.ends, 1);
    // 0.1 is the module's own reach with a target avoidance of 0; the other 0.2 is slack for the
    // last step.
    EXPECT_LE(std::fabs(Pos(w).x - 8.0f), 0.1f + 0.2f);
    EXPECT_NEAR(Pos(w).y, 0.0f, 1e-3f);
    // Speed events: full speed first, 0 last, every one a share of the maximum.
    ASSERT_GE(w.speeds.size(), 3u);
    EXPECT_FLOAT_EQ(w.speeds.front(), 1.0f);
    EXPECT_FLOAT_EQ(w.speeds.back(), 0.0f);
    for (float s : w.speeds) {
        EXPECT_GE(s, 0.0f);
        EXPECT_LE(s, 1.0f);
    }
    // Facing the look target (+Z from the end point) after the turn.
    glm::vec3 forward = w.module->GetTransform().Forward();
    EXPECT_NEAR(forward.z, 1.0f, 0.05f);
    EXPECT_TRUE(w.module->WaitForStopOnce.IsHappened());
    EXPECT_TRUE(Said(w, "End move"));
}

TEST_F(MoveModuleTest, SpeedChangesOfAtMostATenthRaiseNoEvent) {
    Walker& w = AddWalker({0, 0, 0});
    // Three units are enough to keep the walker out of the slowing zone: the few steps taken here
    // cover about half a unit, so only SetSpeed changes the speed.
    w.module->SetTarget(MoveTargetPoint({3, 0, 0}, {3, 0, 1}), 0.0f);
    world.Step(2);
    ASSERT_EQ(w.speeds.size(), 1u);
    // The maximum changes by less than a tenth: no event, though the speed follows.
    w.module->SetSpeed(4.95f);
    world.Step();
    EXPECT_EQ(w.speeds.size(), 1u);
    EXPECT_FLOAT_EQ(w.module->CurrentSpeed(), 4.95f);
    w.module->SetSpeed(4.0f);
    world.Step();
    // The share of the maximum is 1 before and after, so it is the drop of about 1 unit per second
    // that raises the event, not a change in the reported value.
    ASSERT_EQ(w.speeds.size(), 2u);
    EXPECT_FLOAT_EQ(w.speeds.back(), 1.0f) << "4 of a maximum of 4";
}

TEST_F(MoveModuleTest, ATargetInRangeOnlyTurns) {
    Walker& w = AddWalker({0, 0, 0});
    Waiter& waiter = GameObject::Create("Instruction").AddComponent<Waiter>();
    // 0.25 away: within 0.1 + 0.2 of target avoidance.
    w.module->SetTarget(MoveTargetPoint({0.25f, 0, 0}, {-5, 0, 0}), 0.2f);
    // Started after SetTarget so that it waits for this order and not for a state left from
    // before.
    waiter.StartCoroutine(waiter.WaitCorr(w.module));
    world.Step(2);
    EXPECT_TRUE(Said(w, "Target in range. Not move"));
    // The turn is part of the order: being in range does not complete it until the walker faces
    // the look target.
    EXPECT_FALSE(w.module->PathIsComplete());
    world.RunFor(0.35);
    world.Step();
    EXPECT_TRUE(w.module->PathIsComplete());
    EXPECT_TRUE(waiter.released);
    EXPECT_TRUE(w.module->WaitForStopOnce.IsHappened());
    // Start, end and speed events belong to walking, so a listener that drives a walk animation
    // hears nothing from a turn on the spot.
    EXPECT_EQ(w.starts, 0);
    EXPECT_EQ(w.ends, 0);
    EXPECT_TRUE(w.speeds.empty());
    EXPECT_LT(glm::distance(Pos(w), glm::vec3(0, 0, 0)), 1e-5f);
    EXPECT_NEAR(w.module->GetTransform().Forward().x, -1.0f, 0.05f);
}

TEST_F(MoveModuleTest, ASecondTargetWhileWalkingCancelsTheFirstWithoutItsEndEvents) {
    Walker& w = AddWalker({-8, 0, 0});
    w.module->SetTarget(MoveTargetPoint({8, 0, 0}, {8, 0, 1}), 0.0f);
    world.RunFor(1.0);
    EXPECT_EQ(w.starts, 1);
    w.module->SetTarget(MoveTargetPoint({-8, 0, 4}, {-8, 0, 8}), 0.0f);
    ASSERT_TRUE(world.RunUntil([&] { return w.module->PathIsComplete(); }, 300));
    // Each walk raises its own start, so starts and ends do not pair up when an order is replaced;
    // listeners must not count on one end for every start.
    EXPECT_EQ(w.starts, 2);
    EXPECT_EQ(w.ends, 1) << "only the second move ends";
    EXPECT_LT(glm::distance(Pos(w), glm::vec3(-8, 0, 4)), 0.3f);
}

TEST_F(MoveModuleTest, ANewMoveWaitsForTheRequestStillInFlight) {
    Walker& w = AddWalker({-8, 0, 0});
    w.module->SetTarget(MoveTargetPoint({8, 0, 0}, {8, 0, 1}), 0.0f);
    w.module->SetTarget(MoveTargetPoint({-8, 0, 4}, {-8, 0, 8}), 0.0f);
    // Matches like Said, but counts, because here it matters how often a request was sent.
    auto count = [&](const std::string& text) {
        return std::count_if(w.messages.begin(), w.messages.end(), [&](const std::string& m) {
            return m.find(">" + text + "</color>") != std::string::npos;
        });
    };
    EXPECT_EQ(count("Recalculate Path..."), 1) << "the second move waits for the first request";
    world.Step();
    EXPECT_EQ(count("Path recalculated!"), 1);
    // The same frame that delivers the first answer also sends the second request, so the waiting
    // move loses no extra frame.
    EXPECT_EQ(count("Recalculate Path..."), 2);
    ASSERT_TRUE(world.RunUntil([&] { return w.module->PathIsComplete(); }, 300));
    EXPECT_LT(glm::distance(Pos(w), glm::vec3(-8, 0, 4)), 0.3f);
}

TEST_F(MoveModuleTest, ABlockedWalkerGivesUpAfterStandingStillFor07Seconds) {
    Walker& w = AddWalker({-8, 0, 0});
    // The module keeps trying to walk, but each step is undone in LateUpdate, so its progress
    // stays at zero.
    Pin& pin = w.module->GetGameObject().AddComponent<Pin>();
    pin.at = glm::vec3(-8, 0, 0);
    w.module->SetTarget(MoveTargetPoint({8, 0, 0}, {8, 0, 1}), 0.0f);
    world.Step(2);
    EXPECT_EQ(w.starts, 1);
    // 0.7 s is 21 frames of 1/30 s; the move ends on the frame that reaches it.
    world.Step(19);
    // At most 20 walking frames have passed, 20 / 30 or about 0.67 s, which is still under the
    // limit.
    EXPECT_FALSE(Said(w, "Long move time!"));
    world.Step(2);
    EXPECT_TRUE(Said(w, "Long move time!"));
    ASSERT_TRUE(world.RunUntil([&] { return w.module->PathIsComplete(); }, 20));
    EXPECT_EQ(w.ends, 1) << "the end is reported as after a walk";
    EXPECT_FLOAT_EQ(w.speeds.back(), 0.0f);
}

TEST_F(MoveModuleTest, AFailedSearchEndsTheMoveAtOnceWithoutWalking) {
    // A closed box of walls around (6, 6).
    Wall({6, 0, 4}, {5, 1, 1});
    Wall({6, 0, 8}, {5, 1, 1});
    // The side walls run from z = 3.5 to 8.5 and overlap the other two at the corners, leaving no
    // diagonal gap for the search.
    Wall({4, 0, 6}, {1, 1, 5});
    Wall({8, 0, 6}, {1, 1, 5});
    Walker& w = AddWalker({-6, 0, -6});
    Waiter& waiter = GameObject::Create("Instruction").AddComponent<Waiter>();
    w.module->SetTarget(MoveTargetPoint({6, 0, 6}, {6, 0, 7}), 0.0f);
    waiter.StartCoroutine(waiter.WaitCorr(w.module));
    // A failed search must still release whoever waits, or the instruction behind the move would
    // hang for good.
    ASSERT_TRUE(world.RunUntil([&] { return waiter.released; }, 30));
    EXPECT_EQ(w.starts, 0);
    EXPECT_EQ(w.ends, 0);
    EXPECT_LT(glm::distance(Pos(w), glm::vec3(-6, 0, -6)), 1e-5f);
    EXPECT_FALSE(w.module->VectorPath().has_value());
    EXPECT_TRUE(w.module->WaitForStopOnce.IsHappened());
}

TEST_F(MoveModuleTest, WithoutARequesterTheMoveEndsAndSaysWhy) {
    Walker& w = AddWalker({0, 0, 0});
    // Cleared after Init, so the lack is met when the move asks for its path.
    w.module->pathRequester = Ref<PathRequester>();
    w.module->SetTarget(MoveTargetPoint({5, 0, 0}, {5, 0, 1}), 0.0f);
    ASSERT_TRUE(world.RunUntil([&] { return w.module->PathIsComplete(); }, 30));
    EXPECT_TRUE(world.HasLine(LogLevel::Error, "PathfindingMoveModule on 'Walker' has no path requester"));
    EXPECT_EQ(w.starts, 0);
}

TEST_F(MoveModuleTest, WalksAroundAnObstacleOnTheWay) {
    Wall({0, 0, 0}, {1, 1, 8});
    Walker& w = AddWalker({-5, 0, 0});
    float widest = 0;
    w.module->SetTarget(MoveTargetPoint({5, 0, 0}, {5, 0, 1}), 0.0f);
    ASSERT_TRUE(world.RunUntil(
        [&] {
            // The absolute value accepts a detour round either end, as both are equally long.
            widest = std::max(widest, std::fabs(Pos(w).z));
            // Steering at a point one unit ahead on the path rounds the wall's corner a little,
            // but never goes through the wall.
            EXPECT_FALSE(std::fabs(Pos(w).x) < 0.5f && std::fabs(Pos(w).z) < 3.5f) << Pos(w).x << " " << Pos(w).z;
            return w.module->PathIsComplete();
        },
        400));
    // The wall ends at z = 4; the 0.2 below that allows for the rounded corner.
    EXPECT_GE(widest, 3.8f) << "round the end of the wall";
    EXPECT_LT(glm::distance(Pos(w), glm::vec3(5, 0, 0)), 0.3f);
    EXPECT_EQ(w.ends, 1);
}

TEST_F(MoveModuleTest, TwoWalkersHeadOnPassEachOther) {
    Walker& a = AddWalker({-6, 0, 0});
    Walker& b = AddWalker({6, 0, 0});
    a.module->SetTarget(MoveTargetPoint({6, 0, 0}, {6, 0, 1}), 0.0f);
    b.module->SetTarget(MoveTargetPoint({-6, 0, 0}, {-6, 0, 1}), 0.0f);
    int overlapFrames = 0;
    ASSERT_TRUE(world.RunUntil(
        [&] {
            // Both walk the same line, so without avoidance they would meet near x = 0; closer
            // than 0.8 counts as overlapping.
            if (glm::distance(Pos(a), Pos(b)) < 0.8f) ++overlapFrames;
            return a.module->PathIsComplete() && b.module->PathIsComplete();
        },
        400));
    EXPECT_LE(overlapFrames, 3);
    // Passing is not enough: each must still reach its own target, so neither may give up or be
    // pushed off for good.
    EXPECT_LT(glm::distance(Pos(a), glm::vec3(6, 0, 0)), 0.3f);
    EXPECT_LT(glm::distance(Pos(b), glm::vec3(-6, 0, 0)), 0.3f);
}

TEST_F(MoveModuleTest, AnIdleWalkerSettlesOnTheGround) {
    // No target is ever given, so the fall from height 2 comes from the module's idle handling
    // alone.
    Walker& w = AddWalker({0, 2, 0});
    world.RunFor(1.0);
    EXPECT_NEAR(Pos(w).y, 0.0f, 1e-4f);
    EXPECT_TRUE(w.module->moveController->IsGrounded());
    // Settled, it is left alone; lifted by anything else, it settles again.
    w.module->GetTransform().SetPosition({1, 1.5f, 0});
    world.RunFor(1.0);
    EXPECT_NEAR(Pos(w).y, 0.0f, 1e-4f);
    // Settling moves the walker straight down and does not draw it back to where it stood before.
    EXPECT_NEAR(Pos(w).x, 1.0f, 1e-4f);
}

}  // namespace
