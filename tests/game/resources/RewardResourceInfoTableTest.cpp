/*
 * Checks the counter that floats above a pile: its texts, which rows it shows, and how it follows
 * the pile and turns with the camera. Texts and rows change inside UpdateValue, while position and
 * facing are brought up to date when the world steps.
 */
#include "game/resources/RewardResourceInfoTable.hpp"

#include "platform/render/Camera.hpp"
#include "platform/scene/Engine.hpp"
#include "tests/game/resources/UnitFixtures.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace Platform;
using Platform::Testing::TestWorld;

TEST(RewardResourceInfoTable, HidesEmptyRowsForGoodAndFloatsFacingTheCamera) {
    TestWorld world;
    GameObject& camera = GameObject::Create("Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>();
    camera.GetTransform().SetPosition({0, 10, -10});
    camera.GetTransform().LookAt(glm::vec3(0.0f));
    GameObject& pile = GameObject::Create("Pile");
    pile.GetTransform().SetPosition({3, 0, 2});
    GameObject& label = GameObject::Create("InfoTable", &pile.GetTransform());
    RewardResourceInfoTable& table = label.AddComponent<RewardResourceInfoTable>();
    GameObject* rows[3];
    const char* names[3] = {"Wood", "Rock", "Food"};
    for (int i = 0; i < 3; ++i) rows[i] = &GameObject::Create(names[i], &label.GetTransform());
    table.woodHandler = rows[0];
    table.rockHandler = rows[1];
    table.foodHandler = rows[2];

    // The arguments are wood, rock and food in that order, and a zero hides its row.
    table.UpdateValue(20, 0, 0);
    EXPECT_EQ(table.WoodText(), "20");
    EXPECT_TRUE(rows[0]->ActiveSelf());
    EXPECT_FALSE(rows[1]->ActiveSelf());
    EXPECT_FALSE(rows[2]->ActiveSelf());
    table.UpdateValue(19, 4, 0);  // a merge brought rock: the row stays hidden
    EXPECT_EQ(table.RockText(), "4");
    EXPECT_FALSE(rows[1]->ActiveSelf());

    world.Step();
    // The label keeps 0.5 above the pile in world space: a pile at height 0 puts it at 0.5, and
    // one at height 1 puts it at 1.5.
    EXPECT_TRUE(UnitFixtures::Near(label.GetTransform().Position(), {3, 0.5f, 2}));
    // Its face (forward) turned towards the camera, as the game's billboards are.
    EXPECT_NEAR(glm::dot(label.GetTransform().Forward(), camera.GetTransform().Forward()), -1.0f, 1e-4f);
    pile.GetTransform().SetPosition({0, 1, 0});
    world.Step();
    EXPECT_TRUE(UnitFixtures::Near(label.GetTransform().Position(), {0, 1.5f, 0}));

    table.SetActive(false);
    EXPECT_FALSE(label.ActiveSelf());
}
