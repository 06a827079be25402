#include "platform/path/PathService.hpp"

#include "platform/path/GridObstacle.hpp"
#include "platform/path/PathGrid.hpp"
#include "platform/path/PathRequester.hpp"
#include "platform/scene/GameObject.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Platform;
using Platform::Testing::TestWorld;

// A 10 × 10 unit field of cells 1 unit wide, from (0, 0) to (10, 10), ground at y = 0.
struct PathServiceTest : ::testing::Test {
    TestWorld world;
    // Both pointers refer to components held by their game objects; the fixture does not delete
    // them.
    PathGrid* grid = nullptr;
    PathRequester* requester = nullptr;

    void SetUp() override {
        GameObject& ground = GameObject::Create("Ground");
        grid = &ground.AddComponent<PathGrid>();
        grid->center = glm::vec3(5, 0, 5);
        grid->size = glm::vec2(10, 10);
        grid->cellSize = 1.0f;
        // Called after the fields are set, so the grid is laid out from them: centre 5 and size 10
        // span 0 to 10, and the point (5.5, 5.5) falls in cell (5, 5).
        grid->Build();
        requester = &GameObject::Create("Walker").AddComponent<PathRequester>();
    }

    // The position is the middle of the box: position 2 with size 2 spans 1 to 3 and so covers
    // cells 1 and 2.
    GridObstacle& Wall(glm::vec3 position, glm::vec3 size) {
        GameObject& object = GameObject::Create("Wall");
        object.GetTransform().SetPosition(position);
        GridObstacle& obstacle = object.AddComponent<GridObstacle>();
        obstacle.size = size;  // stamped anew before the next search
        return obstacle;
    }

    // Asks and steps until the answer arrives; counts the calls.
    PathPtr Ask(glm::vec3 from, glm::vec3 to, int* calls = nullptr) {
        PathPtr answer;
        int count = 0;
        // The callback writes to locals of this function, so the answer has to arrive within the
        // three steps below.
        requester->StartPath(from, to, [&](const PathPtr& path) {
            answer = path;
            ++count;
        });
        world.Step(3);
        if (calls) *calls = count;
        EXPECT_EQ(count, 1);
        return answer;
    }

    // Every leg of a path stays on open cells.
    void ExpectClear(const GridPath& path) {
        for (size_t i = 1; i < path.vectorPath.size(); ++i)
            EXPECT_TRUE(grid->LineOfSight(path.vectorPath[i - 1], path.vectorPath[i])) << "leg " << i;
    }

    static float Length(const GridPath& path) {
        float sum = 0;
        for (size_t i = 1; i < path.vectorPath.size(); ++i)
            sum += glm::distance(path.vectorPath[i - 1], path.vectorPath[i]);
        return sum;
    }
};

TEST_F(PathServiceTest, AnswersOnALaterFrameExactlyOnceWithASmoothedPath) {
    int calls = 0;
    PathPtr seen;
    requester->StartPath({0.5f, 3, 0.5f}, {9.5f, 3, 9.5f}, [&](const PathPtr& path) {
        ++calls;
        seen = path;
    });
    EXPECT_EQ(calls, 0) << "never inside the request";
    world.Step();
    EXPECT_EQ(calls, 1);
    // Further frames would expose an answer that is delivered twice.
    world.Step(5);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(seen);
    EXPECT_FALSE(seen->error);
    EXPECT_EQ(seen->startPoint, glm::vec3(0.5f, 3, 0.5f)) << "the start as requested";
    // Open ground: straight from the start to the end, at the ground's height.
    ASSERT_EQ(seen->vectorPath.size(), 2u);
    EXPECT_EQ(seen->vectorPath.front(), glm::vec3(0.5f, 0, 0.5f));
    EXPECT_EQ(seen->vectorPath.back(), glm::vec3(9.5f, 0, 9.5f));
}

TEST_F(PathServiceTest, ObstacleOnThePathChangesTheNextPathAndDisablingFreesIt) {
    PathPtr open = Ask({1.5f, 0, 5.5f}, {8.5f, 0, 5.5f});
    ASSERT_FALSE(open->error);
    EXPECT_NEAR(Length(*open), 7.0f, 1e-4f);

    // A wall across x = 5 from z = 1 to z = 10: the way goes round its lower end.
    GridObstacle& wall = Wall({5.5f, 0, 5.5f}, {1, 1, 9});
    // No search has run since the wall was added, so the block must already show in the map.
    EXPECT_FALSE(grid->Map().IsWalkable(5, 5));
    PathPtr around = Ask({1.5f, 0, 5.5f}, {8.5f, 0, 5.5f});
    ASSERT_FALSE(around->error);
    // The shortest way passes the wall's corners at (5, 1) and (6, 1), about 5.7 + 1 + 5.1 units.
    // A bound of 9 rules out the straight 7 without fixing how the path is smoothed.
    EXPECT_GT(Length(*around), 9.0f);
    ExpectClear(*around);
    EXPECT_GE(around->vectorPath.size(), 3u);

    wall.SetEnabled(false);
    // Checked with no step in between: disabling has to free the cells at once.
    EXPECT_TRUE(grid->Map().IsWalkable(5, 5));
    PathPtr again = Ask({1.5f, 0, 5.5f}, {8.5f, 0, 5.5f});
    EXPECT_NEAR(Length(*again), 7.0f, 1e-4f);

    // Destroying an enabled obstacle frees its cells too.
    GridObstacle& rock = Wall({5.5f, 0, 5.5f}, {1, 1, 1});
    EXPECT_FALSE(grid->Map().IsWalkable(5, 5));
    Destroy(rock.GetGameObject());
    // The destruction gets a frame to take effect before the cell is checked.
    world.Step();
    EXPECT_TRUE(grid->Map().IsWalkable(5, 5));
}

TEST_F(PathServiceTest, AMovedObstacleBlocksItsNewCellsAndFreesTheOld) {
    GridObstacle& rock = Wall({2.5f, 0, 2.5f}, {1, 1, 1});
    // The answer itself is not used; this search makes sure the rock is stamped at its first place
    // before it moves.
    Ask({0.5f, 0, 0.5f}, {9.5f, 0, 9.5f});
    EXPECT_FALSE(grid->Map().IsWalkable(2, 2));
    rock.GetTransform().SetPosition({7.5f, 0, 2.5f});
    // The straight line along z = 2.5 runs through cell (7, 2), where the rock now lies.
    PathPtr path = Ask({0.5f, 0, 2.5f}, {9.5f, 0, 2.5f});
    EXPECT_TRUE(grid->Map().IsWalkable(2, 2));
    EXPECT_FALSE(grid->Map().IsWalkable(7, 2));
    ExpectClear(*path);
    EXPECT_GE(path->vectorPath.size(), 3u) << "round the rock's new place";
}

TEST_F(PathServiceTest, EndsInsideBlockedCellsSnapToTheNearestOpenCell) {
    Wall({2, 0, 2}, {2, 1, 2});  // cells (1..2, 1..2)
    PathPtr path = Ask({1.2f, 0, 1.4f}, {8.5f, 0, 8.5f});
    ASSERT_FALSE(path->error);
    glm::vec3 first = path->vectorPath.front();
    EXPECT_TRUE(grid->IsWalkable(first));
    // The start lies in blocked cell (1, 1). The centre of cell (0, 1) is about 0.71 away and that
    // of cell (1, 0) about 0.95, so the first wins.
    EXPECT_NEAR(glm::distance(first, glm::vec3(0.5f, 0, 1.5f)), 0.0f, 1e-4f) << "the open cell nearest the point";
    EXPECT_EQ(path->startPoint, glm::vec3(1.2f, 0, 1.4f));
    ExpectClear(*path);
}

TEST_F(PathServiceTest, NoWayGivesAnErrorPath) {
    // A depth of 12 around z = 5 reaches from -1 to 11, past both edges of the field, so no gap is
    // left at either end.
    Wall({5, 0, 5}, {2, 1, 12});  // cells x 4..5, every row: the field is cut in two
    PathPtr path = Ask({1.5f, 0, 5.5f}, {8.5f, 0, 5.5f});
    EXPECT_TRUE(path->error);
    EXPECT_TRUE(path->vectorPath.empty());
}

TEST_F(PathServiceTest, ABurstOfRequestsSpreadsOverFramesAndEachIsAnsweredOnce) {
    grid->searchBudget = 50;
    Wall({5.5f, 0, 5}, {1, 1, 8});
    std::vector<int> calls(100, 0);
    // The index is captured by value because the callbacks run after the loop has moved on.
    for (int i = 0; i < 100; ++i)
        requester->StartPath({0.5f, 0, 5.5f}, {9.5f, 0, 5.5f}, [&calls, i](const PathPtr&) { ++calls[i]; });
    world.Step();
    int firstFrame = 0;
    for (int c : calls) firstFrame += c;
    // Even under a small budget a frame must answer something, or the queue would not drain.
    EXPECT_GE(firstFrame, 1);
    EXPECT_LT(firstFrame, 100) << "the budget holds the rest for later frames";
    ASSERT_TRUE(world.RunUntil([&] { return world.GetEngine().Service<PathService>().PendingRequests() == 0; }, 200));
    for (int c : calls) EXPECT_EQ(c, 1);
}

// On a long open strip a search expands a few cells and walks a short path, but its scans run to
// both ends of the strip: the budget counts that scanning, so a budget of one such search answers
// one request a frame (counting expanded and path cells, a dozen would have fitted).
TEST_F(PathServiceTest, TheBudgetCountsTheScanning) {
    grid->center = glm::vec3(1500, 0, 2.5f);
    grid->size = glm::vec2(3000, 5);
    grid->Build();
    const glm::vec3 from(1500.5f, 0, 2.5f), to(1502.5f, 0, 0.5f);
    GridPath probe;
    probe.startPoint = from;
    probe.endPoint = to;
    long work = 0;
    grid->FindPath(probe, work);
    ASSERT_FALSE(probe.error);
    EXPECT_GT(work, 120) << "scanning, not the few cells expanded and walked, makes up the work";
    grid->searchBudget = static_cast<int>(work);

    int answered = 0;
    for (int i = 0; i < 5; ++i) requester->StartPath(from, to, [&](const PathPtr&) { ++answered; });
    for (int frame = 1; frame <= 5; ++frame) {
        world.Step();
        EXPECT_EQ(answered, frame) << "frame " << frame;
    }
}

TEST_F(PathServiceTest, ADestroyedRequesterGetsNoAnswer) {
    int calls = 0;
    requester->StartPath({0.5f, 0, 0.5f}, {9.5f, 0, 9.5f}, [&](const PathPtr&) { ++calls; });
    // Destroyed before any step, so the request is still waiting when its requester goes.
    Destroy(requester->GetGameObject());
    world.Step(3);
    EXPECT_EQ(calls, 0);
}

TEST(PathClaimTest, ReleaseByAnOwnerThatNeverClaimedIsLogged) {
    TestWorld world;
    GridPath path;
    int owner = 0, other = 0;
    path.Claim(&owner);
    EXPECT_TRUE(path.IsClaimedBy(&owner));
    path.Release(&other);
    EXPECT_TRUE(world.HasLine(LogLevel::Error, "Path released by an owner that never claimed it"));
    path.Release(&owner);
    EXPECT_FALSE(path.IsClaimed());
}

}  // namespace
