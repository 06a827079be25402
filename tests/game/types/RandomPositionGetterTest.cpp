/*
 * Drives a generator of positions, fed from an area grid, a circle or a list of transforms, and
 * checks both the list it builds and the entries it hands out. Init fills the list;
 * GetRandomPosition fills it too when Init was not called, then picks an entry while avoiding the
 * ones handed out lately. The picked point carries a position to move to and a look target chosen
 * by lookType. The picks are random, so the tests check rules that hold for any sequence, such as
 * which entry must come next once the others are used up.
 */
#include "game/types/RandomPositionGetter.hpp"

#include "game/types/RandomPositionGetterObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/SceneFile.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using namespace Morlun::Types;

namespace {

struct GetterTest : ::testing::Test {
    Platform::Testing::TestWorld world;

    Platform::Transform& Point(const char* name, glm::vec3 position) {
        Platform::Transform& t = Platform::GameObject::Create(name).GetTransform();
        t.SetPosition(position);
        return t;
    }

    // A 3 × 2 grid around (10, 0, 10): six entries.
    RandomPositionGetter Grid() {
        RandomPositionGetter getter;
        getter.centerTransform = &Point("Centre", {10, 0, 10});
        getter.area = {4, 2};
        getter.amountCol = 3;
        getter.amountRow = 2;
        return getter;
    }

    // Copies the positions out in list order, so that whole lists can be compared at once.
    static std::vector<glm::vec3> Points(const RandomPositionGetter& getter) {
        std::vector<glm::vec3> points;
        for (const PositionHandler& entry : getter.Positions()) points.push_back(entry.Position);
        return points;
    }
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

}  // namespace

TEST_F(GetterTest, FromAreaGridRunsRowsFastestAndSpansTheArea) {
    RandomPositionGetter getter = Grid();
    getter.Init();
    // Columns spread over x and rows over z, with the outer ones on the edges: centre 10 and width
    // 4 give x 8, 10, 12, and depth 2 gives z 9, 11. The two z values of a column come together.
    std::vector<glm::vec3> expected{{8, 0, 9}, {8, 0, 11}, {10, 0, 9}, {10, 0, 11}, {12, 0, 9}, {12, 0, 11}};
    EXPECT_EQ(Points(getter), expected);
    for (size_t i = 0; i < getter.Positions().size(); ++i) EXPECT_EQ(getter.Positions()[i].Index, static_cast<int>(i));

    RandomPositionGetter single = Grid();
    // With one column and one row the point sits at the centre instead of on an edge, so the
    // offset gives x 10 + 1 = 11 and z 10 - 3 = 7.
    single.amountCol = 1;
    single.amountRow = 1;
    single.offset = {1, -3};  // offset x moves along X, offset y along Z
    single.Init();
    EXPECT_EQ(Points(single), (std::vector<glm::vec3>{{11, 0, 7}}));
}

TEST_F(GetterTest, FromRadiusPlacesThePointsOnTheCircleCounterClockwiseFromX) {
    RandomPositionGetter getter;
    getter.centerTransform = &Point("Centre", {0, 0, 0});
    getter.positionType = PositionType::FromRadius;
    getter.amountToSpawn = 4;
    getter.radius = 2;
    getter.Init();
    ASSERT_EQ(getter.Positions().size(), 4u);
    // Four points stand 360 / 4 = 90 degrees apart, beginning at +X and turning towards +Z.
    ExpectNear(getter.Positions()[0].Position, {2, 0, 0});
    ExpectNear(getter.Positions()[1].Position, {0, 0, 2});
    ExpectNear(getter.Positions()[2].Position, {-2, 0, 0});
    ExpectNear(getter.Positions()[3].Position, {0, 0, -2});
}

TEST_F(GetterTest, WithSixEntriesTheSixthPickIsTheUnusedOneAndTheSeventhTheFirst) {
    for (uint64_t seed = 1; seed <= 25; ++seed) {
        Platform::Random::InitState(seed);
        RandomPositionGetter getter = Grid();
        std::vector<glm::vec3> picks;
        // The first call builds the list, as Init is not called. Five picks are remembered, so the
        // sixth has one free entry; by then picks 2 to 6 are remembered, which leaves the first
        // for the seventh.
        for (int i = 0; i < 7; ++i) picks.push_back(getter.GetRandomPosition().MovePosition());

        // glm::vec3 has no ordering for a std::set, so x and z go in as a vector; y is the same
        // across the grid.
        std::set<std::vector<float>> firstFive;
        for (int i = 0; i < 5; ++i) firstFive.insert({picks[i].x, picks[i].z});
        ASSERT_EQ(firstFive.size(), 5u) << "seed " << seed;
        std::vector<glm::vec3> all = Points(getter);
        glm::vec3 unused{};
        for (const glm::vec3& p : all)
            if (!firstFive.count({p.x, p.z})) unused = p;
        EXPECT_EQ(picks[5], unused) << "seed " << seed;
        EXPECT_EQ(picks[6], picks[0]) << "seed " << seed;
    }
}

TEST_F(GetterTest, WithNoCandidateLeftTheOldestHandedOutEntryIsGivenAgain) {
    // Three entries, five remembered: once all three are out, the picks cycle in their order.
    RandomPositionGetter getter = Grid();
    getter.amountRow = 1;
    std::vector<glm::vec3> picks;
    for (int i = 0; i < 9; ++i) picks.push_back(getter.GetRandomPosition().MovePosition());
    for (int i = 3; i < 9; ++i) EXPECT_EQ(picks[static_cast<size_t>(i)], picks[static_cast<size_t>(i - 3)]) << i;

    RandomPositionGetter forgetful = Grid();  // remembering nothing, or a negative count, is no fault
    for (int remembered : {0, -1}) {
        forgetful.remembersPositions = remembered;
        // Nothing is expected of these picks except that the calls return.
        for (int i = 0; i < 4; ++i) forgetful.GetRandomPosition();
    }

    RandomPositionGetter empty;  // nothing generated: the centre (here the origin) is returned
    empty.amountCol = 0;
    EXPECT_EQ(empty.GetRandomPosition().MovePosition(), glm::vec3(0));
}

TEST_F(GetterTest, FacingPointFollowsTheLookType) {
    RandomPositionGetter getter = Grid();
    // A grid of one entry makes each pick land on the same place, so later picks can be compared
    // with the first point.
    getter.amountCol = 1;
    getter.amountRow = 1;
    getter.lookType = LookType::ToDirection;
    // A direction of 0.25 puts the target one unit along +Z from the move position, as a quarter
    // turn from +X does.
    getter.lookDirection = 0.25f;
    MoveTargetPoint point = getter.GetRandomPosition();
    ExpectNear(point.LookTarget(), point.MovePosition() + glm::vec3(0, 0, 1));

    // lookType changes here with no new Init, so the look target has to be worked out at the pick
    // and not stored with the entry.
    getter.lookType = LookType::ToSelf;
    EXPECT_EQ(getter.GetRandomPosition().LookTarget(), point.MovePosition());

    Platform::Transform& target = Point("Target", {1, 2, 3});
    getter.lookType = LookType::ToPoint;
    getter.lookTargetTransform = &target;
    target.SetPosition({5, 0, 5});  // read at the moment of the pick
    EXPECT_EQ(getter.GetRandomPosition().LookTarget(), glm::vec3(5, 0, 5));
}

TEST_F(GetterTest, FromPositionsGivesTheConfiguredOrderThenAShuffleReadAtInit) {
    Platform::Transform& a = Point("A", {1, 0, 0});
    Platform::Transform& b = Point("B", {2, 0, 0});
    Platform::Transform& c = Point("C", {3, 0, 0});
    RandomPositionGetter getter;
    getter.positionType = PositionType::FromPositions;
    getter.positions = {&a, &b, &c};
    getter.Init();
    std::vector<glm::vec3> points = Points(getter);
    // Three transforms give six entries: one pass in the configured order and one shuffled.
    ASSERT_EQ(points.size(), 6u);
    EXPECT_EQ(std::vector<glm::vec3>(points.begin(), points.begin() + 3),
              (std::vector<glm::vec3>{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
    // The shuffled half has no fixed order, so it is sorted before the comparison.
    std::vector<float> tail{points[3].x, points[4].x, points[5].x};
    std::sort(tail.begin(), tail.end());
    EXPECT_EQ(tail, (std::vector<float>{1, 2, 3}));

    a.SetPosition({9, 9, 9});  // moving a point changes nothing until the next Init
    EXPECT_EQ(getter.Positions()[0].Position, glm::vec3(1, 0, 0));
    getter.Init();
    EXPECT_EQ(getter.Positions()[0].Position, glm::vec3(9, 9, 9));
}

TEST_F(GetterTest, SceneSettingsConfigureTheComponentsGetter) {
    Platform::ComponentRegistry::Register<RandomPositionGetterObject>("RandomPositionGetterObject");
    Platform::LoadedScene scene = Platform::LoadSceneText(world.GetEngine(), R"({
      "objects": [
        { "name": "Tree", "position": [5, 1, 5],
          "components": [ { "type": "RandomPositionGetterObject", "randomPositionGetter": {
              "centerTransform": "Tree", "positionType": "FromRadius", "radius": 2,
              "amountToSpawn": 4, "remembersPositions": 3, "lookType": "ToPoint", "lookTargetTransform": "Tree" } } ] }
      ] })",
                                                          "tree.json");
    auto* object = scene.roots.at(0)->GetComponent<RandomPositionGetterObject>();
    ASSERT_NE(object, nullptr);
    object->Init();
    ASSERT_EQ(object->randomPositionGetter.Positions().size(), 4u);
    // The circle keeps the tree's height: centre (5, 1, 5) plus radius 2 along x gives (7, 1, 5).
    ExpectNear(object->randomPositionGetter.Positions()[0].Position, {7, 1, 5});
    EXPECT_EQ(object->GetRandomPosition().LookTarget(), glm::vec3(5, 1, 5));

    // A position type that matches no known name stops the load with an exception instead of
    // falling back to a default.
    EXPECT_THROW(Platform::LoadSceneText(world.GetEngine(), R"({ "objects": [ { "name": "X", "components": [
        { "type": "RandomPositionGetterObject", "randomPositionGetter": { "positionType": "FromCircle" } } ] } ] })",
                                         "bad.json"),
                 Platform::SceneError);
}
