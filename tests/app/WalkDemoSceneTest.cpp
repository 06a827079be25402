/*
 * Plays the walking demo scene frame by frame and measures how the walkers behave, then loads
 * small broken scenes and checks the errors. The long test has two phases on one world: 900 frames
 * of free walking, with starts, blocked cells and close pairs recorded on the way, and then a
 * shared order whose arrivals are polled. Component types are registered before a scene is loaded,
 * because the scene text refers to them by name.
 */
#include "app/DemoController.hpp"
#include "app/WalkDemo.hpp"
#include "game/people/module/PathfindingMoveModule.hpp"
#include "platform/path/AvoidanceController.hpp"
#include "platform/path/GridObstacle.hpp"
#include "platform/path/PathGrid.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/SceneFile.hpp"
#include "tests/game/AllComponents.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace Platform;
using Game::People::Module::PathfindingMoveModule;
using Platform::Testing::TestWorld;

// The walking scene as `quillstead --scene assets/scenes/walk-demo.json` plays it, headless.
TEST(WalkDemoSceneTest, WalkersCrossTheFieldApartAndAroundTheObstacles) {
    TestWorld world(1.0 / 30.0, 7);
    RegisterAllComponents();
    App::RegisterComponents();
    LoadSceneFile(world.GetEngine(), Testing::SourcePath("assets/scenes/walk-demo.json"));
    PathGrid* grid = world.GetEngine().FindObjectOfType<PathGrid>();
    ASSERT_NE(grid, nullptr);
    std::vector<PathfindingMoveModule*> walkers = world.GetEngine().FindObjectsOfType<PathfindingMoveModule>();
    // The minimum counts keep the loops below from passing with nothing to check.
    ASSERT_GE(walkers.size(), 4u);
    ASSERT_GE(world.GetEngine().FindObjectsOfType<GridObstacle>().size(), 3u);

    std::vector<int> starts(walkers.size(), 0);
    // Each callback holds its walker's index by value and the counters by reference, so the vector
    // is sized beforehand and must keep living while frames run.
    for (size_t i = 0; i < walkers.size(); ++i) walkers[i]->OnStartMove.Add([&starts, i] { ++starts[i]; });
    std::vector<glm::vec3> first;
    for (PathfindingMoveModule* w : walkers) first.push_back(w->GetTransform().Position());

    int overlapFrames = 0;
    // At 1/30 second a step, 900 frames make 30 seconds.
    for (int frame = 0; frame < 30 * 30; ++frame) {
        world.Step();
        for (size_t i = 0; i < walkers.size(); ++i) {
            glm::vec3 p = walkers[i]->GetTransform().Position();
            // Steering cuts corners by less than a cell; never deep inside an obstacle.
            GridCell cell = grid->WorldToCell(p);
            // Counts the blocked cells in the 3 by 3 block around the walker. A count of 8 passes,
            // as one open cell means the walker is at an edge; 9 means that it is surrounded.
            int blockedAround = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (!grid->Map().IsWalkable(cell.x + dx, cell.y + dy)) ++blockedAround;
            EXPECT_LT(blockedAround, 9) << "walker " << i << " inside an obstacle at " << p.x << ", " << p.z;
            // Starting at i + 1 visits each pair once. The counter adds up pairs as well as
            // frames, so two close pairs in one frame add 2 towards the limit of 30.
            for (size_t j = i + 1; j < walkers.size(); ++j)
                if (glm::distance(p, walkers[j]->GetTransform().Position()) < 0.6f) ++overlapFrames;
        }
    }
    for (size_t i = 0; i < walkers.size(); ++i) {
        EXPECT_GE(starts[i], 3) << "walker " << i << " keeps walking to new targets";
        // Compares the end point with the start, not the distance walked.
        EXPECT_GT(glm::distance(first[i], walkers[i]->GetTransform().Position()), 0.5f);
    }
    EXPECT_LE(overlapFrames, 30) << "in 900 frames of six walkers";

    // A tap on the ground sends everyone to spots around it.
    // Each arrives there (and rests a moment before it walks on).
    world.GetEngine().FindObjectOfType<App::WalkDemo>()->SendAllTo({0, 0, -1});
    world.Step();
    // Arrival is remembered once seen. A walker may rest and leave again before the last one
    // comes, so waiting for all of them to be there at the same moment could fail.
    std::vector<bool> arrived(walkers.size(), false);
    world.RunUntil(
        [&] {
            for (size_t i = 0; i < walkers.size(); ++i)
                if (walkers[i]->PathIsComplete() &&
                    glm::distance(walkers[i]->GetTransform().Position(), glm::vec3(0, 0, -1)) < 2.0f)
                    arrived[i] = true;
            return std::find(arrived.begin(), arrived.end(), false) == arrived.end();
        },
        30 * 10);
    for (size_t i = 0; i < walkers.size(); ++i) EXPECT_TRUE(arrived[i]) << "walker " << i;
}

TEST(WalkDemoSceneTest, BadPathSettingsNameTheFieldAndTheProblem) {
    TestWorld world;
    RegisterAllComponents();
    App::RegisterComponents();
    struct Case {
        const char* component;
        const char* message;
    };
    // Each case breaks one rule. A size of 10000 with cells of 0.5 asks for 20000 cells along one
    // side, above 4096, and a radius of 1 needs a height of at least 2.
    const Case cases[] = {
        {R"({ "type": "AvoidanceController", "plane": "XW" })", "plane"},
        {R"({ "type": "AvoidanceController", "radius": 0 })", "radius"},
        {R"({ "type": "PathGrid", "cellSize": -1 })", "cellSize"},
        {R"({ "type": "PathGrid", "size": [10000, 10], "cellSize": 0.5 })", "more than 4096 cells"},
        {R"({ "type": "CapsuleMover", "radius": 1, "height": 1 })", "at least twice the radius"},
        {R"({ "type": "PathfindingMoveModule", "pathRequester": "Nowhere" })", "Nowhere"},
    };
    for (const Case& c : cases) {
        std::string text = std::string(R"({ "objects": [ { "name": "A", "components": [ )") + c.component + " ] } ] }";
        try {
            LoadSceneText(world.GetEngine(), text, "bad.json");
            // Reached only when the load did not throw, which means the bad setting was accepted.
            ADD_FAILURE() << "loaded: " << c.component;
        } catch (const SceneError& error) {
            // Looks for a fragment, so the message can be reworded as long as it still names the
            // problem and the scene file.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("bad.json"), std::string::npos) << error.what();
        }
    }
}

}  // namespace
