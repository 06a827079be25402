/*
 * Runs the world's resource sources through their takes: a tree, an ore deposit, a big rock, a
 * fishing spot and a berry bush, all described by one scene text. The fixture prepares sound clips
 * and save data, loads that scene and steps until the sound player is ready. Tests then call
 * GetResource with the amount wanted and a yield coefficient, look at the units returned and the
 * amount left, and advance the world to see effects and regrowth. The sources differ in what
 * follows a take, so the tests pin down those differences, and the last one covers the shared
 * arithmetic.
 */
#include "game/audio/SoundController.hpp"
#include "game/people/upgrades/PeoplesUpgradeManager.hpp"
#include "game/resources/world/BerriesTreeController.hpp"
#include "game/resources/world/BigRock.hpp"
#include "game/resources/world/OreResource.hpp"
#include "game/resources/world/SeaResource.hpp"
#include "game/resources/world/TreeController.hpp"
#include "tests/game/resources/world/WorldTestScene.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Platform;

namespace {

// One source of each kind beside a sound player, a worker standing 2 m along +X of each.
const char* kSources = R"({
  "templates": [
    { "name": "Log", "components": [ { "type": "BaseResource", "resourceType": "Wood" } ] },
    { "name": "Chunk", "components": [ { "type": "BaseResource", "resourceType": "Ore" } ] },
    { "name": "Stone", "components": [ { "type": "BaseResource", "resourceType": "Rock" } ] },
    { "name": "Fish", "components": [ { "type": "BaseResource", "resourceType": "Eat" } ] },
    { "name": "Berry", "components": [ { "type": "BaseResource", "resourceType": "Eat" } ] },
    { "name": "Chips", "components": [ { "type": "ParticleSystem" } ] } ],
  "objects": [
    { "name": "AudioLinks", "children": [
        { "name": "Fell", "components": [ { "type": "AudioLink", "audioClip": "Fell" } ] },
        { "name": "Grow", "components": [ { "type": "AudioLink", "audioClip": "Grow" } ] } ] },
    { "name": "Sound", "components": [ { "type": "SoundController", "effectSoundSource": "Sound/Effects",
        "enviropmentEffectSoundSources": "Sound/Environment" } ],
      "children": [ { "name": "Effects", "components": [ { "type": "AudioSource" } ] }, { "name": "Environment" } ] },
    { "name": "Worker", "position": [2, 0, 0] },
    { "name": "Tree", "components": [
        { "type": "GridObstacle" },
        { "type": "TreeController", "obstacle": "Tree:GridObstacle", "resourceType": "Wood", "miningType": "Chop",
          "gettedResourceTemplate": "Log", "gettedResourceSpawnPosition": "Tree/Spawn",
          "recoveryTime": { "minValue": 1.0, "maxValue": 1.5 }, "capacity": 2, "baseVisual": "Tree/Visual",
          "hitPSTemplate": "Chips", "hitPSSpawnPosition": "Tree/Hit",
          "emptySound": "AudioLinks/Fell", "recoverySound": "AudioLinks/Grow" } ],
      "children": [ { "name": "Visual" }, { "name": "Spawn", "position": [0, 1, 0] }, { "name": "Hit" } ] },
    { "name": "Ore", "components": [
        { "type": "GridObstacle" },
        { "type": "OreResource", "obstacle": "Ore:GridObstacle", "resourceType": "Ore", "miningType": "Mining",
          "gettedResourceTemplate": "Chunk", "capacity": 4, "baseVisual": "Ore/Visual",
          "punchForce": 20, "punchDuration": 0.3, "hitPSTemplate": "Chips", "hitPSSpawnPosition": "Ore/Hit" } ],
      "children": [ { "name": "Visual" }, { "name": "Hit" } ] },
    { "name": "Rock", "components": [
        { "type": "GridObstacle" },
        { "type": "BigRock", "obstacle": "Rock:GridObstacle", "resourceType": "Rock", "miningType": "Mining",
          "gettedResourceTemplate": "Stone", "capacity": 10, "hitPSTemplate": "Chips", "hitPSSpawnPosition": "Rock/Hit" } ],
      "children": [ { "name": "Hit" } ] },
    { "name": "Sea", "components": [
        { "type": "SeaResource", "resourceType": "Eat", "miningType": "Fishing", "gettedResourceTemplate": "Fish",
          "capacity": 3, "visual": "Sea/Visual", "moveBy": [4, 0, 0], "speed": 2 } ],
      "children": [ { "name": "Visual" } ] },
    { "name": "Bush", "components": [
        { "type": "BerriesTreeController", "resourceType": "Eat", "miningType": "PickUp",
          "gettedResourceTemplate": "Berry", "recoveryTime": { "minValue": 1.0, "maxValue": 1.0 },
          "berriesPositions": [ "Bush/Slot0", "Bush/Slot1", "Bush/Slot2" ] } ],
      "children": [
        { "name": "Slot0", "components": [ { "type": "ResourcePosition" } ],
          "children": [ { "name": "LaidOutBerry", "template": "Berry" } ] },
        { "name": "Slot1", "components": [ { "type": "ResourcePosition" } ] },
        { "name": "Slot2", "components": [ { "type": "ResourcePosition" } ] } ] } ] })";

// Each test gets its own scene, so amounts spent in one do not carry over to the next.
struct ContiniouslyResourceTest : WorldTestScene {
    void SetUp() override {
        // Long clips keep each temporary sound source around long enough to be seen.
        for (const char* clip : {"Fell", "Grow"})
            world.GetEngine().Service<AudioService>().Clips().Add(
                AudioClip::FromFloat(clip, std::vector<float>(500, 0.0f), 100));
        // The save data comes before the scene because the sound player waits for it.
        LoadSaveData();
        Load(kSources);
        world.Step(2);  // the sound player waits a frame for the save data
        ASSERT_TRUE(Game::Audio::SoundController::IsInitialized);
    }

    Transform& Worker() { return Node("Worker"); }
    bool SoundPlayed(const std::string& link) {
        // A played effect appears as a child named after its link, and it can be found only while
        // that temporary source exists.
        return world.GetEngine().Find("Sound/Environment/Sound " + link) != nullptr;
    }
    // Particle bursts are created under the source's Hit node, which is empty in the scene, so its
    // child count is the number of live bursts.
    size_t HitEffects(const std::string& source) { return Node(source + "/Hit").ChildCount(); }
};

}  // namespace

TEST_F(ContiniouslyResourceTest, TreeAskedForMoreThanItHasGivesAllFallsAndRegrowsWhole) {
    auto& tree = Get<TreeController>("Tree");
    auto& obstacle = Get<GridObstacle>("Tree");
    ASSERT_EQ(tree.CurrentCapacity(), 2);
    EXPECT_TRUE(obstacle.Enabled());

    std::vector<Ref<BaseResource>> units = tree.GetResource(Worker(), 3, 1.0f);
    // Three are asked for but the tree holds two, so the request is cut to what is there instead
    // of being refused.
    ASSERT_EQ(units.size(), 2u);
    for (const Ref<BaseResource>& unit : units) {
        EXPECT_EQ(unit->GetTransform().Parent(), &Node("Tree/Spawn"));
        EXPECT_EQ(unit->GetTransform().LocalPosition(), glm::vec3(0.0f));
        EXPECT_EQ(unit->ResourceType(), ResourceType::Wood);
    }
    EXPECT_EQ(tree.CurrentCapacity(), 0);
    EXPECT_FALSE(tree.HasResource());
    // The obstacle goes off in the same call that empties the tree, without waiting for the
    // falling animation.
    EXPECT_FALSE(obstacle.Enabled());
    EXPECT_EQ(HitEffects("Tree"), 0u) << "an emptying take has no take reaction";
    world.Step();
    EXPECT_TRUE(SoundPlayed("Fell"));

    world.RunFor(0.6);
    // About 0.6 s have passed: the visual has finished shrinking, while the shortest recovery of
    // 1.0 s is still running.
    EXPECT_EQ(Node("Tree/Visual").LocalScale(), glm::vec3(0.0f));
    // Still down before the shortest drawn delay has passed, and a worker gets nothing.
    EXPECT_TRUE(tree.GetResource(Worker(), 1, 1.0f).empty());
    EXPECT_FALSE(SoundPlayed("Grow"));

    // This brings the total to about 1.6 s, past the longest recovery of 1.5 s, so the result
    // holds whichever delay was drawn.
    world.RunFor(1.0);
    EXPECT_EQ(tree.CurrentCapacity(), 2);
    EXPECT_TRUE(tree.HasResource());
    EXPECT_TRUE(obstacle.Enabled());
    EXPECT_TRUE(SoundPlayed("Grow"));
    // The amount and the obstacle return at once, but the visual needs this extra time to grow
    // back to full size.
    world.RunFor(0.6);
    EXPECT_EQ(Node("Tree/Visual").LocalScale(), glm::vec3(1.0f));
}

TEST_F(ContiniouslyResourceTest, ZeroUnitActionStillPlaysTheTakeReaction) {
    auto& tree = Get<TreeController>("Tree");
    auto& ore = Get<OreResource>("Ore");
    auto& rock = Get<BigRock>("Rock");
    BaseContiniouslyResource* sources[] = {&tree, &ore, &rock};
    const char* names[] = {"Tree", "Ore", "Rock"};
    for (int i = 0; i < 3; ++i) {
        int before = sources[i]->CurrentCapacity();
        // Asking for zero units still counts as a blow: nothing is handed out or spent, but the
        // hit effect appears.
        EXPECT_TRUE(sources[i]->GetResource(Worker(), 0, 1.0f).empty()) << names[i];
        EXPECT_EQ(sources[i]->CurrentCapacity(), before) << names[i];
        EXPECT_EQ(HitEffects(names[i]), 1u) << names[i];
    }
    // The deposit shakes toward the worker and is straightened by its restore tween 1 s later.
    world.Step(3);
    EXPECT_GT(glm::length(Node("Ore/Visual").LocalEulerAngles()), 0.1f);
    EXPECT_TRUE(ore.RestoreTween().IsActive());
    // The wait covers the 1 s before the restore as well as the restore itself, and it also
    // outlasts the particle burst.
    world.RunFor(1.7);
    EXPECT_LT(glm::length(Node("Ore/Visual").LocalEulerAngles()), 1e-3f);
    // The burst is gone a second after the blow.
    EXPECT_EQ(HitEffects("Tree"), 0u);

    // A second blow restarts the same tween.
    ore.GetResource(Worker(), 1, 1.0f);
    world.Step(3);
    EXPECT_GT(glm::length(Node("Ore/Visual").LocalEulerAngles()), 0.1f);
    world.RunFor(1.7);
    EXPECT_LT(glm::length(Node("Ore/Visual").LocalEulerAngles()), 1e-3f);
}

TEST_F(ContiniouslyResourceTest, DepositsRefillAfterEveryTakeButNotAfterAnEmptyingOne) {
    for (const char* name : {"Ore", "Rock"}) {
        auto& source = *world.GetEngine().Find(name)->GetComponent<BaseContiniouslyResource>();
        int full = source.CurrentCapacity();
        // Ore holds 4 and gives 3 here, the rock holds 10 and gives 9. One unit is left in either
        // case, and that is enough for the amount to jump back to full within the call.
        EXPECT_EQ(source.GetResource(Worker(), full - 1, 1.0f).size(), size_t(full - 1)) << name;
        EXPECT_EQ(source.CurrentCapacity(), full) << name << " refills after a take that leaves something";

        // The refill above makes a full-sized take possible again, and this time nothing is left
        // to trigger another refill.
        EXPECT_EQ(source.GetResource(Worker(), full, 1.0f).size(), size_t(full)) << name;
        EXPECT_EQ(source.CurrentCapacity(), 0) << name;
        EXPECT_FALSE(source.HasResource()) << name;
        EXPECT_FALSE(Get<GridObstacle>(name).Enabled()) << name;
        // Ten seconds without regrowth separate these deposits from the tree, which is back within
        // 1.5 s.
        world.RunFor(10.0);
        EXPECT_EQ(source.CurrentCapacity(), 0) << name << " is never refilled";
        EXPECT_TRUE(source.GetResource(Worker(), 2, 1.0f).empty()) << name;
    }
}

TEST_F(ContiniouslyResourceTest, SeaIsOfferedOnlyOnceFishingIsUnlockedAndThenEvenWhenSpent) {
    auto& sea = Get<SeaResource>("Sea");
    EXPECT_EQ(sea.CurrentCapacity(), 3);
    // The spot has its full amount but offers nothing, because no upgrade manager exists yet to
    // say that fishing is unlocked.
    EXPECT_FALSE(sea.HasResource());

    {
        // The manager lives only inside this block. Creating it is not enough to open the spot;
        // the fishing level has to be raised above 0 first.
        PeoplesUpgradeManager upgrades(Morlun::GameData::Loader::DataLoader::PeoplesDataHandler(), {}, nullptr);
        EXPECT_FALSE(sea.HasResource());
        upgrades.SetUpgradeLevel(PeopleUpgradeType::FishingCount, 1);
        EXPECT_TRUE(sea.HasResource());

        EXPECT_EQ(sea.GetResource(Worker(), 3, 1.0f).size(), 3u);
        EXPECT_EQ(sea.CurrentCapacity(), 0);
        // Unlike the tree and the deposits, the spot keeps reporting a resource at amount 0, so
        // callers must be ready for an empty result from GetResource.
        EXPECT_TRUE(sea.HasResource());
        // A worker with a yield upgrade at a spent spot gets nothing and the amount stays 0.
        EXPECT_TRUE(sea.GetResource(Worker(), 2, 2.0f).empty());
        EXPECT_EQ(sea.CurrentCapacity(), 0);
    }

    // The spot swims by its move at its speed (4 m at 2 m/s, from the scene's start) and starts
    // over from where it began.
    for (double wait : {1.0, 1.5}) {
        world.RunFor(wait);
        // One lap takes 4 / 2 = 2 s. The first sample, shortly after 1 s, lies near 2 m; the
        // second, shortly after 2.5 s, has covered about 5 m and lies near 1 m, which shows the
        // restart.
        float expected = std::fmod(static_cast<float>(world.GetEngine().Time()) * 2.0f, 4.0f);
        EXPECT_NEAR(Node("Sea/Visual").Position().x, expected, 0.1f);
    }
}

TEST_F(ContiniouslyResourceTest, BushGivesOnlyHangingBerriesAndGrowsOnePerDelay) {
    auto& bush = Get<BerriesTreeController>("Bush");
    EXPECT_EQ(bush.capacity, 3);
    // The scene sets no capacity for the bush, and the expected 3 equals its number of slots. Only
    // Slot0 has a berry laid out, so the other two must have been filled by the bush itself.
    EXPECT_EQ(bush.CurrentCapacity(), 3);
    EXPECT_EQ(bush.HangingBerries(), 3);
    BaseResource* laidOut = world.GetEngine().Find("Bush/Slot0/LaidOutBerry")->GetComponent<BaseResource>();
    EXPECT_EQ(Get<ResourcePosition>("Bush/Slot0").StoragedResource(), laidOut);

    // One berry is gone from its slot without the bush's amount knowing of it.
    BaseResource* middle = Get<ResourcePosition>("Bush/Slot1").GiveResource();
    ASSERT_NE(middle, nullptr);
    std::vector<Ref<BaseResource>> picked = bush.GetResource(Worker(), 3, 1.0f);
    // The result follows the berries that really hang, so two come back although three were asked
    // for and the amount allowed three.
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[0].Get(), laidOut) << "the berries that hung are the ones handed out, in slot order";
    EXPECT_EQ(bush.CurrentCapacity(), 0);
    EXPECT_EQ(bush.HangingBerries(), 0);

    // With a fixed delay of 1.0 s, the checks at about 1.05 s and 2.05 s see one and two berries,
    // and the slots fill again from the first.
    world.RunFor(1.05);
    EXPECT_EQ(bush.CurrentCapacity(), 1);
    EXPECT_NE(Get<ResourcePosition>("Bush/Slot0").StoragedResource(), nullptr);
    EXPECT_EQ(bush.HangingBerries(), 1);
    world.RunFor(1.0);
    EXPECT_EQ(bush.CurrentCapacity(), 2);
    EXPECT_NE(Get<ResourcePosition>("Bush/Slot1").StoragedResource(), nullptr);
    // Three more seconds would be enough for three further berries, but growth stops when the
    // slots are full.
    world.RunFor(3.0);
    EXPECT_EQ(bush.CurrentCapacity(), 3);
    EXPECT_EQ(bush.HangingBerries(), 3);
}

// The amount is spent at required / coefficient. With 0.5, two units cost 4 and leave 6; six units
// would cost 12, so the 10 available yield only 10 x 0.5 = 5 and nothing is left. With 2.0, one
// unit costs 0.5.
TEST_F(ContiniouslyResourceTest, ModificateCapacityArithmetic) {
    auto& rock = Get<BigRock>("Rock");
    ASSERT_EQ(rock.CurrentCapacity(), 10);
    struct Case {
        float coeff;
        int required;
        int getted;
        int left;
    } cases[] = {
        {2.0f, 1, 1, 9},                                             // 9.5 truncated
        {0.5f, 2, 2, 6},  {0.5f, 6, 5, 0},                           // short: the coefficient leaves only 5 to give
        {1.0f, 3, 3, 7},  {1.0f, 12, 10, 0}, {1.0000005f, 4, 4, 6},  // within the tolerance of 1
        {1.5f, 0, 0, 10}, {0.0f, 2, 0, 10},                          // nothing to spend against: no division by zero
    };
    for (const Case& c : cases) {
        // The outputs start at -1, a value that no case expects, so a path that forgets to write
        // one of them fails.
        int getted = -1, left = -1;
        rock.ModificateCapacity(Worker(), c.coeff, c.required, getted, left);
        EXPECT_EQ(getted, c.getted) << c.coeff << " x " << c.required;
        EXPECT_EQ(left, c.left) << c.coeff << " x " << c.required;
        // The function only reports what would be left, which is why the cases can share one rock
        // and all start from 10.
        EXPECT_EQ(rock.CurrentCapacity(), 10) << "ModificateCapacity only computes";
    }
}
