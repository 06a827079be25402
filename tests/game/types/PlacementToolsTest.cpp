/*
 * Checks three small helpers: reading a height off a polyline by x, drawing a random float between
 * two bounds, and holding objects at a world position while their parents move. The first two are
 * called directly and need no world. The pinning component does its work during world.Step(), so
 * its tests change a flag or move a parent, step, and then read positions.
 */
#include "game/types/FixOnWordPosition.hpp"
#include "game/types/Interval.hpp"
#include "game/types/LinePathCalculator.hpp"
#include "platform/core/Random.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/SceneFile.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace Morlun::Types;

TEST(LinePathCalculatorTest, BannerPointsGiveTheHeightForAWidth) {
    LinePathCalculator banner(LinePathCalculator::BannerHeightPath());
    struct Case {
        float width;
        glm::vec3 point;
    };
    // Widths between two points are interpolated: 300 lies three quarters of the way from (0, 600)
    // to (400, 443), so the height is 600 - 0.75 * 157 = 482.25. A negative width gives the first
    // point, while 5000 and the larger 9000 give a zero point.
    const Case cases[] = {
        {200, {200, 521.5f, 0}}, {0, {0, 600, 0}},         {-50, {0, 600, 0}},     {400, {400, 443, 0}},
        {1080, {1080, 191, 0}},  {3220, {3220, 135, 0}},   {5000, {0, 0, 0}},      {9000, {0, 0, 0}},
        {900, {900, 241.5f, 0}}, {300, {300, 482.25f, 0}}, {1440, {1440, 140, 0}}, {4999, {4999, 130.0028f, 0}},
    };
    for (const Case& c : cases) {
        glm::vec3 forward;
        glm::vec3 point = banner.GetPointAtDistanceX(c.width, forward);
        EXPECT_NEAR(point.x, c.point.x, 1e-3f) << c.width;
        EXPECT_NEAR(point.y, c.point.y, 1e-3f) << c.width;
    }
    glm::vec3 forward;
    banner.GetPointAtDistanceX(200, forward);
    // The reported direction runs towards smaller x, from (400, 443) back to (0, 600), although
    // the lookup goes by growing width.
    glm::vec3 back = glm::normalize(glm::vec3(-400, 157, 0));
    EXPECT_NEAR(forward.x, back.x, 1e-5f);
    EXPECT_NEAR(forward.y, back.y, 1e-5f);
    banner.GetPointAtDistanceX(6000, forward);
    EXPECT_EQ(forward, glm::vec3(0, 0, 1));
}

TEST(IntervalTest, RandomValueStaysWithinTheBoundsBothIncluded) {
    Platform::Random::InitState(11);
    Interval interval;
    float low = 1, high = 0;
    for (int i = 0; i < 2000; ++i) {
        float value = interval.RandomValue();
        low = std::min(low, value);
        high = std::max(high, value);
    }
    EXPECT_GE(low, 0.25f);
    EXPECT_LE(high, 0.75f);
    EXPECT_LT(low, 0.26f);
    EXPECT_GT(high, 0.74f);
    EXPECT_EQ(Interval(2, 2).RandomValue(), 2.0f);
}

TEST(FixOnWordPositionTest, PinnedObjectKeepsItsWorldPositionAndRepinsWhereItIsLater) {
    Platform::Testing::TestWorld world;
    Platform::GameObject& parent = Platform::GameObject::Create("Parent");
    Platform::GameObject& child = Platform::GameObject::Create("Child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({1, 0, 0});
    auto& pin = Platform::GameObject::Create("Pin").AddComponent<FixOnWordPosition>();
    pin.fixedObjects.resize(1);
    pin.fixedObjects[0].fixedObject = &child.GetTransform();
    pin.fixedObjects[0].fix = true;

    world.Step();
    parent.GetTransform().SetPosition({0, 0, 10});
    // The parent's move carried the child to z 10; this step puts it back at z 0, which leaves its
    // local z at -10.
    world.Step();
    EXPECT_EQ(child.GetTransform().Position(), glm::vec3(1, 0, 0));

    pin.fixedObjects[0].fix = false;
    // The stored position is dropped during a step, so one has to run while fix is false before
    // the pin can take a new position.
    world.Step();
    EXPECT_FALSE(pin.fixedObjects[0].wordPosition.has_value());
    parent.GetTransform().SetPosition({0, 0, 20});
    // Free again: it follows its parent from where the pin left it (local z -10).
    EXPECT_EQ(child.GetTransform().Position(), glm::vec3(1, 0, 10));

    pin.fixedObjects[0].fix = true;
    // This step stores (1, 0, 10), so the parent's later move to z 30 is undone to that place and
    // not to the first one.
    world.Step();
    parent.GetTransform().SetPosition({0, 0, 30});
    world.Step();
    EXPECT_EQ(child.GetTransform().Position(), glm::vec3(1, 0, 10));
}

TEST(FixOnWordPositionTest, SceneSettingsResolveEveryHandlersObject) {
    Platform::Testing::TestWorld world;
    Platform::ComponentRegistry::Register<FixOnWordPosition>("FixOnWordPosition");
    Platform::LoadedScene scene = Platform::LoadSceneText(world.GetEngine(), R"({ "objects": [
        { "name": "Roof", "position": [0, 5, 0], "children": [ { "name": "Flag" }, { "name": "Smoke" } ] },
        { "name": "Pins", "components": [ { "type": "FixOnWordPosition", "fixedObjects": [
            { "fixedObject": "Roof/Flag", "fix": true }, { "fixedObject": "Roof/Smoke" } ] } ] } ] })",
                                                          "pins.json");
    auto* pins = world.GetEngine().Find("Pins")->GetComponent<FixOnWordPosition>();
    ASSERT_NE(pins, nullptr);
    ASSERT_EQ(pins->fixedObjects.size(), 2u);
    EXPECT_EQ(pins->fixedObjects[0].fixedObject.Get(), &world.GetEngine().Find("Roof/Flag")->GetTransform());
    EXPECT_EQ(pins->fixedObjects[1].fixedObject.Get(), &world.GetEngine().Find("Roof/Smoke")->GetTransform());
    EXPECT_TRUE(pins->fixedObjects[0].fix);
    EXPECT_FALSE(pins->fixedObjects[1].fix);

    // Stores Flag's world position (0, 5, 0) before Roof moves. Smoke's entry leaves fix out,
    // which loads as false, so Smoke follows Roof to y 9.
    world.Step();
    world.GetEngine().Find("Roof")->GetTransform().SetPosition({0, 9, 0});
    world.Step();
    EXPECT_EQ(world.GetEngine().Find("Roof/Flag")->GetTransform().Position(), glm::vec3(0, 5, 0));
    EXPECT_EQ(world.GetEngine().Find("Roof/Smoke")->GetTransform().Position(), glm::vec3(0, 9, 0));
}
