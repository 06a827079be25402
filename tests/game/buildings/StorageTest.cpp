/*
 * Checks how a storage building turns a saved unit count and a building level into filled slots,
 * and how that state changes as it is built, filled and emptied. Every test makes a TestWorld
 * first; those that start with stored units write the count into PrefsStore before Init, which
 * places the units. Levels are gained the way the game does it: StartBuild, DeliverAll, then world
 * time until the construction ends. Capacity follows one rule here: each built stage gives its own
 * slots, and each level beyond the stages gives five more. The last tests cover the stage lid,
 * spending food and loading from scene text.
 */
#include "game/buildings/FoodStorage.hpp"
#include "game/buildings/RockStorage.hpp"
#include "game/core/RegisterGameComponents.hpp"
#include "game/ui/ScreenLog.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/scene/SceneFile.hpp"
#include "tests/game/buildings/BuildingFixtures.hpp"
#include "tests/game/resources/UnitFixtures.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace BuildingFixtures;
using Platform::Testing::TestWorld;

namespace {

// Counts the units really lying in the stage's slots, whatever the storage's counter says, so a
// test can compare the two. Null slots are skipped.
int Units(const StorageStage& stage) {
    int count = 0;
    for (const auto& slot : stage.ResourcePositions())
        if (slot && slot->StoragedResource()) ++count;
    return count;
}

}  // namespace

// Fifteen units over stages of ten give 10, 5 and 0. Level 2 opens two stages, so the capacity is
// 20 although the third stage has slots too.
TEST(ResourceStorage, StoredCountFillsStagesInOrderAndOnlyTheTopBuiltStageShows) {
    TestWorld world;
    Platform::PrefsStore::Current().SetInt("WoodCount", 15);
    BaseResource& unit = UnitFixtures::MakeTemplate(ResourceType::Wood);
    WoodStorage& storage = MakeStorage({10, 10, 10}, unit);
    storage.Init(AtLevel(2));
    EXPECT_EQ(Units(*storage.storageStages[0]), 10);
    EXPECT_EQ(Units(*storage.storageStages[1]), 5);
    EXPECT_EQ(Units(*storage.storageStages[2]), 0);
    EXPECT_EQ(storage.MaxCapacity(), 20);
    EXPECT_EQ(storage.CountFacticalResources(), 15);
    // Only the visual of stage index level - 1 may show. The stage below still holds its ten units
    // while its visual is off.
    EXPECT_FALSE(storage.storageStages[0]->visual->ActiveSelf());
    EXPECT_TRUE(storage.storageStages[1]->visual->ActiveSelf());
    EXPECT_FALSE(storage.storageStages[2]->visual->ActiveSelf());
    EXPECT_TRUE(storage.OverlevelPositions().empty());
}

// Three stages of ten plus two levels beyond them make 30 + 2 * 5 = 40 slots.
TEST(ResourceStorage, LevelsBeyondTheStagesAddFiveSlotsEachAndCompletingKeepsBookings) {
    TestWorld world;
    Platform::PrefsStore::Current().SetInt("WoodCount", 33);
    BaseResource& unit = UnitFixtures::MakeTemplate(ResourceType::Wood);
    WoodStorage& storage = MakeStorage({10, 10, 10}, unit);
    storage.Init(AtLevel(5));
    EXPECT_EQ(storage.MaxCapacity(), 40);
    ASSERT_EQ(storage.OverlevelPositions().size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        const ResourcePosition* slot = storage.OverlevelPositions()[i].Get();
        // Slot names count from 1 while the list counts from 0, so index 0 is AdditivePosition_1.
        EXPECT_EQ(slot->Name(), "AdditivePosition_" + std::to_string(i + 1));
        EXPECT_EQ(slot->GetTransform().Parent(), storage.overlevelResourcePosition.Get());
    }
    EXPECT_EQ(storage.CountFacticalResources(), 33);
    // The stages take 30 of the 33 units, so the remaining three fill indexes 0 to 2 and index 3
    // is the first empty slot.
    EXPECT_NE(storage.OverlevelPositions()[2]->StoragedResource(), nullptr);
    EXPECT_EQ(storage.OverlevelPositions()[3]->StoragedResource(), nullptr);

    // Level 3 to 4 through a real construction: exactly 5 slots more, bookings carried over.
    Platform::PrefsStore::Current().SetInt("WoodCount", 0);
    WoodStorage& growing = MakeStorage({10, 10, 10}, unit);
    growing.Init(AtLevel(3));
    // Booked before the construction starts, so the four bookings have to survive the change of
    // slots when the level completes.
    EXPECT_EQ(growing.BookPositionsCount(4, true), 0);
    EXPECT_EQ(growing.BookPositionsCount(0, false), 0);
    growing.StartBuild();
    DeliverAll(growing);
    world.RunFor(2.5);
    EXPECT_EQ(growing.BuildingLevel(), 4);
    EXPECT_EQ(growing.OverlevelPositions().size(), 5u);
    EXPECT_EQ(growing.MaxCapacity(), 35);
    EXPECT_EQ(growing.StorageCounter()->BookedIn(), 4);
    // Booked places no longer count as free: 35 slots with none filled, less the 4 booked, leave
    // 31.
    EXPECT_EQ(growing.CountRequirableResources(), 31);
}

// Every slot beyond the stages is a scene object, so a level no play reaches (a damaged file) must
// not make hundreds of thousands of them; the storage holds what fits the bound.
TEST(ResourceStorage, LevelsFarBeyondTheStagesAddSlotsOnlyUpToTheBound) {
    TestWorld world;
    Platform::PrefsStore::Current().SetInt("WoodCount", 40);
    BaseResource& unit = UnitFixtures::MakeTemplate(ResourceType::Wood);
    const size_t bound = ResourceStorage::MaxOverlevelPositions;
    // The last value is the largest 32-bit int. Five slots for each level beyond the stages would
    // overflow an int there, so the limit has to take effect before such a product is formed in
    // that type.
    for (int level : {1000, 100000, 2147483647}) {
        SCOPED_TRACE(level);
        WoodStorage& storage = MakeStorage({10, 10}, unit);
        storage.Init(AtLevel(level));
        EXPECT_EQ(storage.OverlevelPositions().size(), bound);
        EXPECT_EQ(storage.MaxCapacity(), 20 + static_cast<int>(bound));
        // All 40 units must still be placed, 20 in the stages and 20 in the bounded slots. Each
        // storage of the loop reads the same saved count, so Init must not use it up.
        EXPECT_EQ(storage.CountFacticalResources(), 40);
    }
    // Completing a level at the bound adds nothing more.
    WoodStorage& full = MakeStorage({10, 10}, unit);
    // Short levels, so that the two-hundredth level beyond builds in well under a second.
    full.buildLevelsInfo = MakeLevels({{{{ResourceType::Wood, 1}}, 0.001f}, {{{ResourceType::Wood, 1}}, 0.001f}});
    // Two levels for the stages and bound / 5 levels of five slots each: the level at which the
    // bound is just reached, so the next one would be the first to exceed it.
    full.Init(AtLevel(2 + static_cast<int>(bound) / 5));
    ASSERT_EQ(full.OverlevelPositions().size(), bound);
    full.StartBuild();
    DeliverAll(full);
    EXPECT_TRUE(world.RunUntil([&] { return full.BuildingLevel() == 3 + static_cast<int>(bound) / 5; }, 20000));
    EXPECT_EQ(full.OverlevelPositions().size(), bound);
}

// The count is stored at once and the level that made room for it a moment later, so a game that
// ended between the two starts with more units than its saved level holds. Nothing is dropped:
// the stored count stays, and the units appear once a level brings the room.
TEST(ResourceStorage, ACountBeyondTheSavedLevelsRoomIsKeptForTheNextLevel) {
    struct Case {
        int level;
        int stored;
        int placed;    // counted at the saved level
        int nextRoom;  // counted after one more level
    };
    // Two stages of ten give room for 0, 10, 20, 25 and 30 units at levels 0 to 4. The expected
    // counts are the smaller of the stored count and that room: 27 stored at level 3 gives 25, and
    // at level 4 all 27.
    const Case cases[] = {
        {0, 7, 0, 7},     // not built: the units wait in the first stage
        {1, 15, 10, 15},  // the rest lies in the second stage, counted once it is built
        {2, 24, 20, 24},  // the stages are full: the rest waits for the slots beyond them
        {3, 27, 25, 27},  // beyond the stages: the next level's five slots take them
        {3, 40, 25, 30},  // more than one level's room: the next takes five, the rest waits on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", stored " + std::to_string(c.stored));
        // Made anew for each case, so no storage or construction of the case before is left
        // running.
        TestWorld world;
        Platform::PrefsStore::Current().SetInt("WoodCount", c.stored);
        BaseResource& unit = UnitFixtures::MakeTemplate(ResourceType::Wood);
        WoodStorage& storage = MakeStorage({10, 10}, unit);
        storage.Init(AtLevel(c.level));
        EXPECT_EQ(storage.CountFacticalResources(), c.placed);
        // The saved count must not be cut down to what was placed, or the waiting units would be
        // lost at the next start. The default of -1 tells a missing key from a stored zero.
        EXPECT_EQ(Platform::PrefsStore::Current().GetInt("WoodCount", -1), c.stored);

        storage.StartBuild();
        DeliverAll(storage);
        ASSERT_TRUE(world.RunUntil([&] { return storage.BuildingLevel() == c.level + 1; }, 2000));
        EXPECT_EQ(storage.CountFacticalResources(), c.nextRoom);
        EXPECT_EQ(Platform::PrefsStore::Current().GetInt("WoodCount", -1), c.stored);
    }
}

TEST(ResourceStorage, FirstLevelActivatesOnceAndEveryLandingUpdatesTheStoredCount) {
    TestWorld world;
    BaseResource& unit = UnitFixtures::MakeTemplate(ResourceType::Wood);
    WoodStorage& storage = MakeStorage({2, 3}, unit);
    storage.Init(AtLevel(0));
    EXPECT_EQ(storage.MaxCapacity(), 0);
    int activations = 0;
    std::vector<int> reported;
    storage.OnActivate.Add([&activations] { ++activations; });
    // Records the capacity at the moment of each report, so the list shows both how often the
    // event fired and whether the new slots were already counted.
    storage.OnUpdateValues.Add(
        [&reported](ResourceCountModule* counter) { reported.push_back(counter->MaxCapacity()); });
    for (int level = 1; level <= 3; ++level) {
        storage.StartBuild();
        DeliverAll(storage);
        world.RunFor(2.5);
        ASSERT_EQ(storage.BuildingLevel(), level);
    }
    EXPECT_EQ(activations, 1);
    // Exactly one report for each level: 2, then 2 + 3, then five more slots beyond the stages.
    EXPECT_EQ(reported, (std::vector<int>{2, 5, 10}));
    // Level 3 has no stage of its own, so the last stage stays on show.
    EXPECT_TRUE(storage.storageStages[1]->visual->ActiveSelf());
    EXPECT_FALSE(storage.storageStages[0]->GetGameObject().ActiveSelf());

    // Places are booked before units are sent in, and a unit is booked before it is taken out
    // below.
    ASSERT_EQ(storage.BookPositionsCount(2, true), 0);
    storage.SetResource(UnitFixtures::MakeUnit(ResourceType::Wood));
    storage.SetResource(UnitFixtures::MakeUnit(ResourceType::Wood));
    // Gives both units time to land before the stored count is read.
    world.RunFor(0.5);
    EXPECT_EQ(Platform::PrefsStore::Current().GetInt("WoodCount", -1), 2);
    ASSERT_EQ(storage.BookPositionsCount(1, false), 0);
    BaseResource* taken = storage.GiveResource();
    ASSERT_NE(taken, nullptr);
    // Read without a world step in between, so GiveResource itself has to write the new count.
    EXPECT_EQ(Platform::PrefsStore::Current().GetInt("WoodCount", -1), 1);
}

// GiveResource hands out a unit even when none is stored, so the caller does not get null. The
// shortage is reported in red, bold text.
TEST(ResourceStorage, TakingFromAnEmptyStorageMakesAUnitAndSaysSoOnScreen) {
    TestWorld world;
    Morlun::Screen::SetScreenLogEnabled(true);  // as the scene's message controller does
    BaseResource& unit = UnitFixtures::MakeTemplate(ResourceType::Wood);
    WoodStorage& storage = MakeStorage({3}, unit);
    storage.Init(AtLevel(1));
    BaseResource* taken = storage.GiveResource();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->ResourceType(), ResourceType::Wood);
    ASSERT_EQ(Morlun::Screen::ScreenLogMessages().size(), 1u);
    const auto& line = Morlun::Screen::ScreenLogMessages().back();
    EXPECT_EQ(line.Message, "ОШИБКА в хранилище не было достаточно ресурсов, но попытались взять");
    EXPECT_EQ(line.Color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(line.Bold);
    // The unit made for the caller was never in stock, so the count stays at 0 and does not go
    // negative.
    EXPECT_EQ(storage.CountFacticalResources(), 0);
}

TEST(StorageStage, LidStaysOpenWhileWorkersComeAndGoAndClosesAfterTheDelay) {
    TestWorld world;
    BaseResource& unit = UnitFixtures::MakeTemplate(ResourceType::Wood);
    WoodStorage& storage = MakeStorage({3}, unit);
    StorageStage& stage = *storage.storageStages[0];
    Platform::GameObject& lid = Platform::GameObject::Create("Lid", &stage.GetTransform());
    stage.upperTtransform = &lid.GetTransform();
    storage.Init(AtLevel(1));
    storage.SetOpenState(true);
    world.RunFor(0.6);
    EXPECT_NEAR(lid.GetTransform().LocalEulerAngles().x, 90.0f, 0.5f);
    storage.SetOpenState(false);
    world.RunFor(0.7);
    storage.SetOpenState(true);  // back within the delay: the close is cancelled
    // By the end of this run 2.2 s have passed since the first close request. A close that was not
    // cancelled would be done by then, since the one below is finished after 1.7 s.
    world.RunFor(1.5);
    EXPECT_TRUE(stage.IsOpen());
    EXPECT_NEAR(lid.GetTransform().LocalEulerAngles().x, 90.0f, 0.5f);
    storage.SetOpenState(false);
    // Still inside the delay: the stage counts as open at 0.9 s, and by 1.7 s it is closed with
    // the lid back at 0 degrees.
    world.RunFor(0.9);
    EXPECT_TRUE(stage.IsOpen());
    world.RunFor(0.8);
    EXPECT_FALSE(stage.IsOpen());
    EXPECT_NEAR(lid.GetTransform().LocalEulerAngles().x, 0.0f, 0.5f);
}

TEST(FoodStorage, SpendsFoodOnlyWhenThereIsEnough) {
    TestWorld world;
    Platform::PrefsStore::Current().SetInt("FoodCount", 4);
    BaseResource& unit = UnitFixtures::MakeTemplate(ResourceType::Eat);
    Platform::GameObject& object = Platform::GameObject::Create("Food");
    FoodStorage& storage = object.AddComponent<FoodStorage>();
    storage.storageType = ResourceType::Eat;
    storage.resourceTemplate = &unit;
    storage.buildLevelsInfo = MakeLevels({{{{ResourceType::Wood, 1}}}});
    Platform::GameObject& stageObject = Platform::GameObject::Create("Stage", &object.GetTransform());
    StorageStage& stage = stageObject.AddComponent<StorageStage>();
    // Six slots for four units, so the saved count alone decides what can be spent, not the room.
    for (int i = 0; i < 6; ++i)
        stage.resourcePositions.emplace_back(
            &Platform::GameObject::Create("Slot", &object.GetTransform()).AddComponent<ResourcePosition>());
    storage.storageStages.emplace_back(&stage);
    storage.Init(AtLevel(1));
    // The limit is inclusive: all four stored units may be spent, five may not.
    EXPECT_TRUE(storage.CanSpendResource(4));
    EXPECT_FALSE(storage.CanSpendResource(5));
    storage.SpendResource(3);
    world.Step();
    EXPECT_EQ(storage.CountFacticalResources(), 1);
    // Spending must not leave a booking behind, or the last unit would stay reserved for nobody.
    EXPECT_EQ(storage.StorageCounter()->BookedGet(), 0);
    EXPECT_EQ(Platform::PrefsStore::Current().GetInt("FoodCount", -1), 1);
}

TEST(ResourceStorage, LoadsFromASceneFileAndABadLevelListNamesWhere) {
    TestWorld world;
    // The scene text names its components by type strings, so the types have to be registered
    // before it is loaded.
    RegisterGameComponents();
    const std::string scene = Platform::Testing::SourcePath("assets/scenes/storage-test.json");
    // Only the level list path varies, so the second load differs from the working one in that
    // single field.
    auto text = [](const std::string& levels) {
        return R"({"objects": [{"name": "Storage", "components": [{"type": "RockStorage", "storageType": "Rock",
                   "buildLevelsInfo": ")" +
               levels + R"(", "storageStages": ["Storage/Stage"]}],
                   "children": [{"name": "Stage", "components": [{"type": "StorageStage",
                                 "resourcePositions": ["Storage/Stage/Slot"]}],
                                 "children": [{"name": "Slot", "components": [{"type": "ResourcePosition"}]}]}]}]})";
    };
    Platform::LoadSceneText(world.GetEngine(), text("../data/buildings/rock_storage.json"), scene);
    RockStorage* storage = world.GetEngine().FindObjectOfType<RockStorage>();
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage->BuildingName(), "Rock storage");
    EXPECT_EQ(storage->StorageType(), ResourceType::Rock);
    storage->Init(AtLevel(1));
    // One stage with a single slot, linked by its path in the scene text, gives the capacity of 1.
    EXPECT_EQ(storage->MaxCapacity(), 1);
    EXPECT_STREQ(storage->GetPrefsKey(), "RockCount");

    try {
        Platform::LoadSceneText(world.GetEngine(), text("../data/buildings/nothing.json"), scene);
        // FAIL returns from the test at once, so a load that goes through cannot pass unnoticed.
        FAIL() << "a missing level list must stop the load";
    } catch (const Platform::SceneError& error) {
        // The message has to give both the place in the scene, down to the field, and below that
        // the file with the system's reason.
        EXPECT_NE(std::string(error.what()).find("objects[0].components[0].buildLevelsInfo"), std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what()).find("nothing.json: No such file or directory"), std::string::npos)
            << error.what();
    }
}
