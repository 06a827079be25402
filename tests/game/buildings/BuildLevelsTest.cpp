/*
 * Checks how buildings get the cost of their next level and how they move through a build. A level
 * list gives authored costs first and scaled ones beyond them; a building reads the list by its
 * number of completed levels and opens requirements when StartBuild is called. Most tests create a
 * world, build a list in code, attach it to a building and initialise that at a chosen level. List
 * files, with their exact error messages, and the global test mode, which replaces the costs, are
 * covered too.
 */
#include "game/buildings/BuildRequiredResourceCountModule.hpp"
#include "game/buildings/GroundBlock.hpp"
#include "game/core/GameManagerState.hpp"
#include "platform/path/GridObstacle.hpp"
#include "tests/game/buildings/BuildingFixtures.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

using namespace BuildingFixtures;
using Platform::LogLevel;
using Platform::Testing::TestWorld;

namespace {

// The list is attached before Init, and level is the number of levels already completed. A caller
// that needs the list afterwards passes a copy of its pointer, since the parameter is moved into
// the building. The object's name appears as the prefix of the building's log lines.
TestBuilding& MakeBuilding(std::shared_ptr<BuildLevelsInfoList> levels, int level) {
    Platform::GameObject& object = Platform::GameObject::Create("Building");
    TestBuilding& building = object.AddComponent<TestBuilding>();
    building.buildLevelsInfo = std::move(levels);
    building.Init(AtLevel(level));
    return building;
}

}  // namespace

// The count is authored count x 2.7 x steps, where steps is 1 for the first level past the
// authored ones. With one authored level, 5 Wood at level 1 gives 13.5, rounded to 14, and at
// level 2 gives 27. Scaling starts from the authored count each time: scaling the rounded 14 again
// would give 28.
TEST(BuildLevelsInfoList, BeyondTheAuthoredLevelsGrowsLinearlyFromTheLastOneRoundingHalvesUp) {
    TestWorld world;
    struct Case {
        int count;
        int level;  // completed levels; one authored level
        int expected;
    };
    // The last case grows past the int range and stays at the largest count instead of wrapping.
    const Case cases[] = {{5, 1, 14},  {1, 1, 3},  {3, 1, 8},  {10, 1, 27},
                          {10, 2, 54}, {5, 2, 27}, {4, 1, 11}, {1000000, 1000, std::numeric_limits<int>::max()}};
    for (const Case& c : cases) {
        TestBuilding& building = MakeBuilding(MakeLevels({{{{ResourceType::Wood, c.count}}, 20.0f}}), c.level);
        auto info = building.GetCurrentLevelInfoCost();
        ASSERT_TRUE(info) << c.count;
        ASSERT_EQ(info->requiredResources.size(), 1u);
        EXPECT_EQ(info->requiredResources[0].Count(), c.expected) << c.count << " at level " << c.level;
        // Build time grows by its own factor of 1.9 per step and is not rounded.
        EXPECT_FLOAT_EQ(info->buildTime, 20.0f * 1.9f * static_cast<float>(c.level));
    }
}

// Far beyond the authored levels the requirement stays the largest count there is instead of
// wrapping round to a negative one that no delivery could ever meet.
TEST(BuildLevelsInfoList, RequirementsSaturateInsteadOfOverflowing) {
    TestWorld world;
    auto levels = MakeLevels({{{{ResourceType::Wood, 140}}, 20.0f}});
    // The first level is just past the limit: 140 x 2.7 x 5700000 is about 2.155 billion, above
    // 2147483647. The last two sit at the top of the int range, where the step count itself must
    // not overflow either.
    for (int level : {5700000, 6000000, 2147483646, 2147483647}) {
        auto info = levels->GetBuildLevelInfo(level);
        ASSERT_TRUE(info) << level;
        EXPECT_EQ(info->requiredResources[0].Count(), 2147483647) << level;
        // A step count that wrapped to a negative number would show up here as a negative time.
        EXPECT_GT(info->buildTime, 0.0f) << level;
    }
    // Well below the limit the result is still exact: 140 x 2.7 x 100 = 37800.
    EXPECT_EQ(levels->GetBuildLevelInfo(100)->requiredResources[0].Count(), 37800);
}

TEST(BuildLevelsInfoList, ThreeAuthoredLevelsThenTheThirdScaledOrNothingWhenLimited) {
    TestWorld world;
    std::vector<Level> levels = {{{{ResourceType::Wood, 1}}, 2.0f},
                                 {{{ResourceType::Wood, 2}}, 3.0f},
                                 {{{ResourceType::Wood, 10}, {ResourceType::Rock, 5}}, 20.0f}};
    // Two completed levels select the third entry, because the completed count doubles as the
    // zero-based index of the next level.
    TestBuilding& atTwo = MakeBuilding(MakeLevels(levels), 2);
    EXPECT_EQ(atTwo.GetCurrentLevelInfoCost()->requiredResources[0].Count(), 10);

    TestBuilding& unlimited = MakeBuilding(MakeLevels(levels), 3);
    auto next = unlimited.GetCurrentLevelInfoCost();
    ASSERT_TRUE(next);
    ASSERT_EQ(next->requiredResources.size(), 2u);
    EXPECT_EQ(next->requiredResources[0].ResourceType(), ResourceType::Wood);
    // Level 3 is the first step past three authored levels, so the factor is applied once: 10
    // becomes 27, 5 becomes 13.5 and rounds to 14, and 20 s becomes 38 s. Only the last authored
    // level counts; the first two play no part.
    EXPECT_EQ(next->requiredResources[0].Count(), 27);
    EXPECT_EQ(next->requiredResources[1].ResourceType(), ResourceType::Rock);
    EXPECT_EQ(next->requiredResources[1].Count(), 14);
    EXPECT_FLOAT_EQ(next->buildTime, 38.0f);

    // With unlimited upgrades off there is no cost past the last entry. StartBuild then reports an
    // error and leaves the building idle with no requirements opened.
    TestBuilding& limited = MakeBuilding(MakeLevels(levels, false), 3);
    EXPECT_FALSE(limited.GetCurrentLevelInfoCost());
    limited.StartBuild();
    EXPECT_EQ(limited.ActiveBuildProccess(), BuildingState::Idle);
    EXPECT_TRUE(limited.RequiredResources().empty());
    EXPECT_TRUE(world.HasLine(LogLevel::Error, "Building: there is no next level to build"));
}

TEST(BuildLevelInfo, RequiredBuildingDecidesAvailability) {
    TestWorld world;
    auto towerLevels = MakeLevels({{{{ResourceType::Wood, 1}}}, {{{ResourceType::Wood, 1}}}});
    towerLevels->buildingName = "Tower";
    TestBuilding& tower = MakeBuilding(towerLevels, 1);
    BuildLevelInfo info;
    // A level that names no required building is available at once.
    EXPECT_TRUE(info.IsAwailable());
    info.reqiuredBuilding = towerLevels;
    // The tower has completed one level, so asking for two makes the level unavailable.
    info.requiredLevel = 2;
    EXPECT_FALSE(info.IsAwailable());
    EXPECT_EQ(info.GetRequiredInfoText(), "Required Tower lvl 2");
    // The list knows the building that uses it. This is how a requirement that only points at a
    // list can find out the level reached.
    EXPECT_EQ(towerLevels->HandledBuilding(), &tower);
    EXPECT_TRUE(towerLevels->HasLevel(1));
}

TEST(BuildLevelsInfoList, FilesLoadWithTheirRequiredBuildingsAndBadOnesNameFileAndPath) {
    TestWorld world;
    auto axe = BuildLevelsInfoList::LoadFile(Platform::Testing::SourcePath("assets/data/buildings/axe.json"));
    ASSERT_TRUE(axe) << axe.Error();
    EXPECT_FALSE(axe.Value()->buildingName.empty());
    // Loading the same path twice yields the same list object, not an equal copy. Requirements
    // depend on that, since they must reach the very list a building is attached to.
    auto again = BuildLevelsInfoList::LoadFile(Platform::Testing::SourcePath("assets/data/buildings/axe.json"));
    EXPECT_EQ(again.Value(), axe.Value());
    bool anyRequired = false;
    // The link to a required list is weak, so it has to be locked before use and gives nothing
    // once no one holds that list.
    for (const BuildLevelInfo& level : axe.Value()->buildLevelInfos)
        if (auto required = level.reqiuredBuilding.lock()) anyRequired = !required->buildingName.empty();
    EXPECT_TRUE(anyRequired);

    struct Bad {
        const char* text;
        const char* message;
    };
    // Each message has the file name, the path to the faulty value and the reason, and is compared
    // word for word. In the last case the Rock entry passes, as 5 x 0.2 = 1, so the error has to
    // name the second entry.
    const Bad bad[] = {
        {"{", "bad.json: not valid JSON"},
        {R"({"buildLevelInfos": []})",
         "bad.json: buildLevelInfos: a non-empty array of level descriptions is required"},
        {R"({"buildLevelInfos": [{"requiredResources": [{"resourceType": "Wood", "count": 0}]}]})",
         "bad.json: buildLevelInfos[0].requiredResources[0].count: a whole number from 1 to 1000000 is required"},
        {R"({"buildLevelInfos": [{"requiredResources": [{"resourceType": "Gold", "count": 2}]}]})",
         "bad.json: buildLevelInfos[0].requiredResources[0].resourceType: unknown resource type \"Gold\""},
        {R"({"iconScale": -1, "buildLevelInfos": [{"requiredResources": [{"resourceType": "Wood", "count": 2}]}]})",
         "bad.json: iconScale: a positive number is required"},
        {R"({"buildLevelInfos": [{"requiredResources": [{"resourceType": "None", "count": 2}]}]})",
         "bad.json: buildLevelInfos[0].requiredResources[0].resourceType: None is not the type of a unit"},
        {R"({"buildLevelInfos": [{"requiredResources": [{"resourceType": "Wood", "count": 2}], "reqiuredBuilding": "missing.json"}]})",
         "bad.json: buildLevelInfos[0].reqiuredBuilding: cannot open missing.json: No such file or directory"},
        // The first level past the authored ones would need round(2 x 0.2) = 0 Wood: it could
        // start building with nothing delivered.
        {R"({"resourceCoefPerOverlevel": 0.2, "buildLevelInfos": [{"requiredResources": [{"resourceType": "Rock", "count": 5}, {"resourceType": "Wood", "count": 2}]}]})",
         "bad.json: resourceCoefPerOverlevel: 0.2 grows buildLevelInfos[0].requiredResources[1] (2 Wood) to 0 past the "
         "last level"},
    };
    for (const Bad& b : bad) {
        auto result = BuildLevelsInfoList::FromJsonText(b.text, "bad.json");
        ASSERT_FALSE(result) << b.text;
        EXPECT_EQ(result.Error(), b.message);
    }
}

TEST(BaseBuilding, FirstRequirementIsTheOneNeedingFewestEarliestOnTies) {
    TestWorld world;
    TestBuilding& building = MakeBuilding(MakeLevels({{{{ResourceType::Rock, 3}, {ResourceType::Wood, 3}}}}), 0);
    building.StartBuild();
    // Both need 3, so the tie goes to Rock, which is listed first.
    auto first = building.BuildingGetFirstRequiredResource();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ResourceType(), ResourceType::Rock);
    // Booking alone lowers the need, without any delivery. Rock now lacks 1 against 3 for Wood and
    // stays first. The record is fetched again after each booking because its own count does not
    // follow.
    first->BookPositionsCount(2);
    first = building.BuildingGetFirstRequiredResource();
    EXPECT_EQ(first->ResourceType(), ResourceType::Rock);
    EXPECT_EQ(first->Count(), 1);
    first->BookPositionsCount(1);
    first = building.BuildingGetFirstRequiredResource();
    // Rock is fully booked and drops out, although its remaining need of 0 would be the smallest.
    EXPECT_EQ(first->ResourceType(), ResourceType::Wood);
    first->BookPositionsCount(3);
    EXPECT_FALSE(building.BuildingGetFirstRequiredResource());
}

TEST(BaseBuilding, NeverBuiltSiteShowsGroundAndWorkPlaceOnlyWhenStarted) {
    TestWorld world;
    Platform::GameObject& object = Platform::GameObject::Create("Building");
    TestBuilding& building = object.AddComponent<TestBuilding>();
    building.buildLevelsInfo = MakeLevels({{{{ResourceType::Wood, 1}}}});
    building.ground = &Platform::GameObject::Create("Ground", &object.GetTransform());
    building.firstTimeWorkPlace = &Platform::GameObject::Create("WorkPlace", &object.GetTransform());
    Platform::GameObject& blockObject = Platform::GameObject::Create("Block", &object.GetTransform());
    GroundBlock& block = blockObject.AddComponent<GroundBlock>();
    building.destroyedBlocks.emplace_back(&block);
    Platform::GridObstacle& obstacle = object.AddComponent<Platform::GridObstacle>();
    building.borderObstacle = &obstacle;

    building.Init(AtLevel(0));
    EXPECT_EQ(building.initLevel, 0);
    EXPECT_FALSE(building.IsActiveBuilding());
    // At level 0 nothing of the site may show or block the way until building starts: the ground
    // is inactive, the obstacle is off and the work place is flattened to zero height.
    EXPECT_FALSE(building.ground->ActiveSelf());
    EXPECT_FALSE(obstacle.Enabled());
    EXPECT_TRUE(block.IsActive());
    EXPECT_EQ(building.GetGroundBlock(), &block);
    EXPECT_FLOAT_EQ(building.firstTimeWorkPlace->GetTransform().LocalScale().y, 0.0f);

    building.StartBuild();
    EXPECT_EQ(building.ActiveBuildProccess(), BuildingState::ReadyToBuild);
    EXPECT_TRUE(building.ground->ActiveSelf());
    EXPECT_TRUE(obstacle.Enabled());
    // The work place grows in over time, so its full height is checked after a wait.
    world.RunFor(0.8);
    EXPECT_NEAR(building.firstTimeWorkPlace->GetTransform().LocalScale().y, 1.0f, 1e-4f);

    // Two hits break the block; more do nothing.
    block.DestroyBlock();
    EXPECT_TRUE(block.IsActive());
    block.DestroyBlock();
    EXPECT_FALSE(block.IsActive());
    block.DestroyBlock();
    // The third hit must not push the counter below zero. With its only block broken, the building
    // has no ground block left to offer.
    EXPECT_EQ(block.hitToDestroy, 0);
    EXPECT_EQ(building.GetGroundBlock(), nullptr);
}

TEST(BaseBuilding, PlaceholderReadsLevelZeroAndCannotBeStarted) {
    TestWorld world;
    Platform::GameObject& object = Platform::GameObject::Create("Placeholder");
    TestBuilding& building = object.AddComponent<TestBuilding>();
    building.isPlaceholder = true;
    building.buildLevelsInfo = MakeLevels({{{{ResourceType::Wood, 1}}}});
    int completions = 0;
    building.OnBuildComplete.Add([&completions] { ++completions; });
    building.Init(AtLevel(4));
    EXPECT_EQ(building.BuildingLevel(), 0);
    // -1 is the fixture's starting value, so OnInit was not called. The level 4 from the data is
    // ignored as well.
    EXPECT_EQ(building.initLevel, -1);
    building.StartBuild();
    EXPECT_EQ(building.ActiveBuildProccess(), BuildingState::Idle);
    // The authored build takes the default 4 s, so 5 s would be enough for a build started by
    // mistake to finish.
    world.RunFor(5.0);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(world.HasLine(LogLevel::Error, "Placeholder: a placeholder cannot be built"));
}

TEST(BaseBuilding, TestModeNeedsTwoWoodAndTwoRockWhateverTheLevelSays) {
    TestWorld world;
    GameManagerState::IsTest = true;
    // One completed level on a limited list of one would normally leave nothing to build. Test
    // mode skips that as well as the 40 Ore.
    TestBuilding& building = MakeBuilding(MakeLevels({{{{ResourceType::Ore, 40}}, 100.0f}}, false), 1);
    building.StartBuild();
    // The flag is global and would leak into other tests. It is cleared before the assertions,
    // because a failed ASSERT leaves the function at once.
    GameManagerState::IsTest = false;
    ASSERT_EQ(building.RequiredResources().size(), 2u);
    EXPECT_EQ(building.RequiredResources()[0]->GetResourceType(), ResourceType::Wood);
    EXPECT_EQ(building.RequiredResources()[0]->MaxCapacity(), 2);
    EXPECT_EQ(building.RequiredResources()[1]->GetResourceType(), ResourceType::Rock);
    EXPECT_EQ(building.RequiredResources()[1]->MaxCapacity(), 2);
}

// The level a file held may be the largest there is; completing one more keeps it there.
TEST(BaseBuilding, CompletingALevelAtTheLargestLevelStaysThere) {
    TestWorld world;
    // Test mode: two Wood and two Rock in 4 s, whatever the level asks.
    GameManagerState::IsTest = true;
    TestBuilding& building = MakeBuilding(MakeLevels({{{{ResourceType::Wood, 1}}, 1.0f}}), 2147483647);
    building.StartBuild();
    DeliverAll(building);
    // The result is kept and checked only after the flag is reset. Test mode stays on until the
    // build has finished, and everything was delivered beforehand so that it can.
    const bool built = world.RunUntil([&] { return building.ActiveBuildProccess() == BuildingState::Idle; }, 300);
    GameManagerState::IsTest = false;
    EXPECT_TRUE(built);
    EXPECT_EQ(building.BuildingLevel(), 2147483647);
}
