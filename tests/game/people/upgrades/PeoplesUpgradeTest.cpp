/*
 * Checks the upgrade rules for workers from price to saved level. A price entry gives the cost of
 * a level, the price list loads and validates such entries from JSON, and the manager stores
 * levels in the workers' record, raises an event and saves. The manager tests use the real loader
 * with deferred writes, so a stored level is read back only after the world has stepped. Static
 * queries answer from the living manager and fall back to false or 0 once it is destroyed.
 */
#include "game/buildings/UpgradeWorkLink.hpp"
#include "game/people/upgrades/PeoplesUpgradeCostList.hpp"
#include "game/people/upgrades/PeoplesUpgradeManager.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/persistence/SaveFormat.hpp"
#include "platform/data/BackgroundWriter.hpp"
#include "platform/data/FileSystem.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using Morlun::GameData::Loader::AllPeoplesData;
using Morlun::GameData::Loader::DataLoader;
using Morlun::GameData::Loader::SaveFormat;
using Platform::Testing::TestWorld;

namespace {

TEST(PeopleUpgradeInfo, GetCostFollowsTheTableThenGrowsLinearlyWithTruncation) {
    PeopleUpgradeInfo info;
    info.costs = {10, 20, 40};
    struct Case {
        int level;
        float coeff;
        bool unlimited;
        int cost;
    };
    // Levels 0 to 2 read the table. Past it, the last cost is multiplied by the coefficient and by
    // the number of steps beyond the table: level 4 is two steps, 40 × 1.5 × 2 = 120. A negative
    // level, or one past the table when upgrades are limited, gives -1, and a result too large for
    // an int stays at INT_MAX.
    const Case cases[] = {
        {-1, 1.5f, true, -1},  {0, 1.5f, true, 10},  {2, 1.5f, true, 40},
        {3, 1.5f, true, 60},   {4, 1.5f, true, 120}, {5, 1.5f, true, 180},
        {3, 1.33f, true, 53},   // 40 × 1.33 = 53.2 → 53
        {4, 1.33f, true, 106},  // 80 × 1.33 = 106.4 → 106
        {2, 1.5f, false, 40},  {3, 1.5f, false, -1}, {INT_MAX, 1.5f, true, INT_MAX},
    };
    for (const Case& c : cases) {
        info.overlevelCoeff = c.coeff;
        info.unlimitedUpgrades = c.unlimited;
        EXPECT_EQ(info.GetCost(c.level), c.cost) << "level " << c.level << " coeff " << c.coeff;
    }
    PeopleUpgradeInfo empty;
    EXPECT_EQ(empty.GetCost(0), -1);
}

TEST(PeoplesUpgradeCostList, TheAuthoredListLoadsAndNoTypeIsListedTwice) {
    auto list =
        PeoplesUpgradeCostList::LoadFile(Platform::Testing::SourcePath("assets/data/PeoplesUpgradeCostList.json"));
    ASSERT_TRUE(list) << list.Error();
    ASSERT_FALSE(list.Value().PeopleUpgrades().empty());
    // Each entry is compared with the types gathered so far, so a duplicate fails at its second
    // appearance, with its name.
    std::vector<PeopleUpgradeType> seen;
    for (const PeopleUpgradeInfo& info : list.Value().PeopleUpgrades()) {
        EXPECT_NE(info.UpgradeType(), PeopleUpgradeType::None);
        for (PeopleUpgradeType type : seen) EXPECT_NE(type, info.UpgradeType()) << info.UpgradeName();
        seen.push_back(info.UpgradeType());
        // Also rules out an entry without costs, which would give -1.
        EXPECT_GT(info.GetCost(0), 0) << info.UpgradeName();
    }
}

TEST(PeoplesUpgradeCostList, ABadAssetNamesWhereItIsWrong) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"{", "list.json: not valid JSON"},
        {"{}", "list.json: peopleUpgrades: an array of upgrade entries is required"},
        {R"({"peopleUpgrades":[{"upgradeName":"A","upgradeType":"Jump","costs":[1]}]})",
         "list.json: peopleUpgrades[0].upgradeType: unknown upgrade type \"Jump\""},
        {R"({"peopleUpgrades":[{"upgradeName":"A","upgradeType":"Inventory","costs":[1,-2]}]})",
         "list.json: peopleUpgrades[0].costs[1]: a whole number of at least 0 is required"},
        // Stored and shown, but read by nothing: a purchase would take food for nothing.
        {R"({"peopleUpgrades":[{"upgradeName":"A","upgradeType":"FishingSpeed","costs":[1]}]})",
         "list.json: peopleUpgrades[0].upgradeType: FishingSpeed has no effect in the game and is not sold"},
    };
    for (const Case& c : cases) {
        auto list = PeoplesUpgradeCostList::FromJsonText(c.text, "list.json");
        ASSERT_FALSE(list) << c.text;
        // The message has to match in full: the file, the path of the field where there is one,
        // then the reason, so that an author can find the mistake.
        EXPECT_EQ(list.Error(), c.message);
    }
}

// An upgrade building as the manager sees it.
struct FakeUpgradeWork : UpgradeWorkLink {
    void InitUpgradeManager(PeoplesUpgradeManager* upgradeManager) override { received = upgradeManager; }
    PeoplesUpgradeManager* received = nullptr;
};

// The workers' file through the real loader; writes happen at the end of the frame here.
class PeoplesUpgradeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The writer has to be in place before loading, because a first start already queues the
        // default files.
        world.GetEngine().SetService<Platform::Data::BackgroundWriter>(
            std::make_unique<Platform::Data::DeferredBackgroundWriter>(world.GetEngine()));
        DataLoader::LoadGameData();
        ASSERT_TRUE(DataLoader::Loaded());
        world.Step();
    }
    // The loader's handlers are static and outlive the fixture, so they are dropped before the
    // next test.
    void TearDown() override { DataLoader::ResetForTests(); }

    // The record as the file now holds it.
    AllPeoplesData Stored() {
        // A save is only queued until the frame ends; without this step the file would still hold
        // the earlier record.
        world.Step();
        auto bytes = Platform::Data::FileSystem::ReadFile(world.DataDir() + DataLoader::PeoplesFileName);
        EXPECT_TRUE(bytes);
        auto record = SaveFormat::Decode<AllPeoplesData>(bytes.Value().data(), bytes.Value().size());
        EXPECT_TRUE(record) << record.Error();
        // Decoded from the bytes on disk, not taken from the handler, so a level that was changed
        // but not saved would show here.
        return *record.Value();
    }

    TestWorld world;
};

TEST_F(PeoplesUpgradeManagerTest, SetUpgradeLevelStoresRaisesAndSavesEvenALowerLevel) {
    FakeUpgradeWork axe;
    std::vector<UpgradeWorkLink*> works{&axe};
    PeoplesUpgradeManager manager(DataLoader::PeoplesDataHandler(), works, nullptr);
    EXPECT_EQ(axe.received, &manager);

    std::vector<std::pair<PeopleUpgradeType, int>> raised;
    manager.OnUpgrade.Add([&](const UpgradeLevelParamsHandler& handler) {
        raised.emplace_back(handler.UpgradeType(), handler.LevelValue());
    });
    manager.SetUpgradeLevel(PeopleUpgradeType::SpeedMove, 3);
    manager.SetUpgradeLevel(PeopleUpgradeType::FishingSpeed, 2);
    // Lower than the 3 stored before: a level is replaced, not kept at its maximum, so the 1 must
    // be announced and saved as well.
    manager.SetUpgradeLevel(PeopleUpgradeType::SpeedMove, 1);
    // None has no level of its own: the call raises nothing and reading it back gives 0.
    manager.SetUpgradeLevel(PeopleUpgradeType::None, 5);

    using P = std::pair<PeopleUpgradeType, int>;
    EXPECT_EQ(raised, (std::vector<P>{{PeopleUpgradeType::SpeedMove, 3},
                                      {PeopleUpgradeType::FishingSpeed, 2},
                                      {PeopleUpgradeType::SpeedMove, 1}}));
    EXPECT_EQ(manager.GetUpgradeLevel(PeopleUpgradeType::SpeedMove), 1);
    EXPECT_EQ(manager.GetUpgradeLevel(PeopleUpgradeType::None), 0);
    AllPeoplesData stored = Stored();
    EXPECT_EQ(stored.MoveSpeedLevel, 1);
    EXPECT_EQ(stored.FishingSpeed, 2);
}

TEST_F(PeoplesUpgradeManagerTest, EachTypeReadsItsOwnRecordField) {
    PeoplesUpgradeManager manager(DataLoader::PeoplesDataHandler(), {}, nullptr);
    AllPeoplesData& record = *DataLoader::PeoplesDataHandler()->Value();
    record.MoveSpeedLevel = 1;
    record.GetWoodSpeedLevel = 2;
    record.GetRockSpeedLevel = 3;
    record.CraftSpeedLevel = 4;
    record.InventoryLevel = 5;
    record.CountFishingLevel = 6;
    record.CountWoodLevel = 7;
    record.CountRockLevel = 8;
    record.FishingSpeed = 9;
    // Same order as the assignments above, so entry i must read i + 1. The nine different values
    // make a mix-up between two fields visible.
    const PeopleUpgradeType order[] = {
        PeopleUpgradeType::SpeedMove,  PeopleUpgradeType::SpeedGetWood, PeopleUpgradeType::SpeedGetRock,
        PeopleUpgradeType::SpeedCraft, PeopleUpgradeType::Inventory,    PeopleUpgradeType::FishingCount,
        PeopleUpgradeType::CountWood,  PeopleUpgradeType::CountRock,    PeopleUpgradeType::FishingSpeed};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(manager.GetUpgradeLevel(order[i]), i + 1) << PeopleUpgradeTypeName(order[i]);
    EXPECT_EQ(PeoplesUpgradeManager::SpeedCraftLevel(), 4);
}

TEST_F(PeoplesUpgradeManagerTest, CanFishingFromFishingLevelOneAndOnlyWhileAManagerExists) {
    EXPECT_FALSE(PeoplesUpgradeManager::CanFishing());
    {
        PeoplesUpgradeManager manager(DataLoader::PeoplesDataHandler(), {}, nullptr);
        EXPECT_FALSE(PeoplesUpgradeManager::CanFishing());
        manager.SetUpgradeLevel(PeopleUpgradeType::FishingCount, 1);
        EXPECT_TRUE(PeoplesUpgradeManager::CanFishing());
    }
    // The inner scope has destroyed the manager, so the queries have nothing to ask, although
    // fishing level 1 was set in the record.
    EXPECT_FALSE(PeoplesUpgradeManager::CanFishing());
    EXPECT_EQ(PeoplesUpgradeManager::SpeedCraftLevel(), 0);
}

TEST_F(PeoplesUpgradeManagerTest, CheckForInitDataKeepsAMatchingListAndResetsAChangedOne) {
    PeoplesUpgradeManager manager(DataLoader::PeoplesDataHandler(), {}, nullptr);
    manager.CheckForInitData(4);  // first start: no entries yet
    EXPECT_EQ(manager.ActivePeopleCount(), 1);
    ASSERT_NE(manager.GetPeopleData(0), nullptr);
    EXPECT_TRUE(manager.GetPeopleData(0)->IsAwailable);
    EXPECT_EQ(manager.GetPeopleData(4), nullptr);
    EXPECT_EQ(Stored().peopleDatas->size(), 4u);

    manager.GetPeopleData(2)->IsAwailable = true;
    manager.SetUpgradeLevel(PeopleUpgradeType::Inventory, 2);
    // Four entries for four workers: the list stays, with the worker unlocked just above, so two
    // are active.
    manager.CheckForInitData(4);
    EXPECT_EQ(manager.ActivePeopleCount(), 2);

    // Four entries do not match six workers, so the list is built anew with worker 0 alone
    // available. The upgrade levels lie outside the list and survive.
    manager.CheckForInitData(6);  // the scene now has more workers
    EXPECT_EQ(manager.ActivePeopleCount(), 1);
    EXPECT_TRUE(manager.GetPeopleData(0)->IsAwailable);
    EXPECT_EQ(manager.GetUpgradeLevel(PeopleUpgradeType::Inventory), 2);
    AllPeoplesData stored = Stored();
    ASSERT_TRUE(stored.peopleDatas);
    EXPECT_EQ(stored.peopleDatas->size(), 6u);
    EXPECT_EQ(stored.InventoryLevel, 2);
}

}  // namespace
