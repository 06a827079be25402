/*
 * Runs the units demo scene to two moments and compares the pile and the carried stack, then
 * watches the joints between the carried units for movement. Time advances only through the
 * world's own calls, so the checks depend on the order of the runs: the pile has to exist at 4.5
 * seconds and be gone 5 seconds later.
 */
#include "app/ResourceStackDemo.hpp"

#include "app/DemoController.hpp"
#include "game/core/GameContent.hpp"
#include "game/resources/ResourceContainer.hpp"
#include "platform/physics/HingeJoint.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/SceneFile.hpp"
#include "tests/game/AllComponents.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Platform;
using Platform::Testing::TestWorld;

namespace {

// The demo scene plays through headless: the pile lands and goes, the carrier's stack sways.
TEST(ResourceStackDemo, TheUnitsDemoSceneStacksThePileAndTheStackSways) {
    TestWorld world;
    InstallGameContent();
    RegisterAllComponents();
    App::RegisterComponents();
    LoadSceneFile(world.GetEngine(), Testing::SourcePath("assets/scenes/units-demo.json"));
    App::ResourceStackDemo* demo = world.GetEngine().FindObjectOfType<App::ResourceStackDemo>();
    ASSERT_NE(demo, nullptr);
    world.RunFor(4.5);
    ASSERT_NE(demo->Pile(), nullptr);
    world.RunFor(5.0);
    EXPECT_EQ(demo->StackHeight(), 8);
    EXPECT_EQ(demo->Pile(), nullptr);
    GameObject* back = world.GetEngine().Find("Carrier/Back");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetTransform().ChildCount(), 8u);
    float largest = 0;
    // Keeps the largest angle of any joint over 150 steps, with the sign removed, so a lean to
    // either side counts.
    for (int frame = 0; frame < 150; ++frame) {
        world.Step();
        for (HingeJoint* joint : world.GetEngine().FindObjectsOfType<HingeJoint>())
            largest = std::max(largest, std::abs(joint->Angle()));
    }
    EXPECT_GT(largest, 1.0f);
    EXPECT_LE(largest, 10.0f);
    // Eight units need seven joints to link each one to its neighbour.
    EXPECT_EQ(world.GetEngine().FindObjectsOfType<HingeJoint>().size(), 7u);
}

}  // namespace
