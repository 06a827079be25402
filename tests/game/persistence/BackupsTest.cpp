/*
 * Checks which automatic backups survive as time passes, that one reader understands each kind of
 * backup, and when backups are made during play. The tests share a village on disk with its store
 * open in the engine, and move the clock by hand, because backup names and ages come from it.
 * Expected folder names are therefore exact UTC times.
 */
#include "game/persistence/AutoBackups.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/persistence/GameBackup.hpp"
#include "platform/prefs/SqlitePrefsStore.hpp"
#include "platform/scene/Clock.hpp"
#include "tests/game/persistence/VillageFolder.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace Morlun::GameData::Loader;
using Platform::Testing::TestWorld;

namespace {

namespace fs = std::filesystem;
using std::chrono::hours;
using std::chrono::minutes;

// 2027-01-01 00:00:00 UTC.
const Platform::Clock::TimePoint kFirstDay{std::chrono::seconds(1798761600LL)};

class BackupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        VillageFolder::Write(world.DataDir(), {.TowerLevel = 6,
                                               .Levels = {6, 10, 25},
                                               .Ints = {{"AwailableAirDropsCount", 30}, {"Cheat.Buttons", 0}},
                                               .Texts = {}});
        // Opened after the village is written, so that the store starts with the values just put
        // into prefs.sqlite.
        auto store = Platform::SqlitePrefsStore::Open(world.DataDir() + "/prefs.sqlite");
        ASSERT_TRUE(store) << store.Error();
        world.GetEngine().SetService<Platform::PrefsStore>(std::move(store).Value());
    }
    Platform::ManualClock& Clock() { return static_cast<Platform::ManualClock&>(world.GetEngine().GetClock()); }
    // The iterator throws if the folder does not exist, so call this only after something has
    // created it.
    std::set<std::string> Backups() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(AutoBackups::Folder(world.DataDir())))
            names.insert(entry.path().filename().string());
        return names;
    }

    TestWorld world{1.0};
};

TEST_F(BackupsTest, AMonthOfStartsKeepsTheNewestFiveAndOnePerDayForAWeek) {
    // Leftovers that are not the game's automatic backups stay whatever their age.
    ASSERT_TRUE(MakeGameBackup("3"));
    fs::create_directories(AutoBackups::Folder(world.DataDir()) + "/my notes");
    std::set<std::string> afterTenDays;
    // Three starts a day for thirty days, at 08:00, 13:00 and 21:00 UTC.
    for (int day = 0; day < 30; ++day) {
        for (int hour : {8, 13, 21}) {
            // Day 9 at hour 21 is 237 hours after the first day began, which gives the name
            // 20270110T210000Z.
            Clock().Set(kFirstDay + hours(24 * day + hour));
            ASSERT_TRUE(AutoBackups::Make());
        }
        if (day == 9) afterTenDays = Backups();
    }
    // The newest five are the three of the 10th and the last two of the 9th. The week from the 4th
    // to the 10th keeps the last one of each day, at 21:00. Two names are in both groups, so 5 + 7
    // - 2 leaves ten backups, plus the notes folder.
    const std::set<std::string> tenDays = {"my notes",         "20270110T210000Z", "20270110T130000Z",
                                           "20270110T080000Z", "20270109T210000Z", "20270109T130000Z",
                                           "20270108T210000Z", "20270107T210000Z", "20270106T210000Z",
                                           "20270105T210000Z", "20270104T210000Z"};
    EXPECT_EQ(afterTenDays, tenDays);
    const std::set<std::string> month = {"my notes",         "20270130T210000Z", "20270130T130000Z", "20270130T080000Z",
                                         "20270129T210000Z", "20270129T130000Z", "20270128T210000Z", "20270127T210000Z",
                                         "20270126T210000Z", "20270125T210000Z", "20270124T210000Z"};
    EXPECT_EQ(Backups(), month);
    EXPECT_TRUE(fs::is_directory(world.DataDir() + "/backup-3-20260101T000000Z")) << "a data-version backup stays";

    // Two starts in one second are two backups, the later one the newer.
    ASSERT_TRUE(AutoBackups::Make());
    // The clock still stands at the loop's last start, so the plain name is taken and a number is
    // added.
    EXPECT_TRUE(Backups().count("20270130T210000Z-2"));
    // As plain text "-10" sorts before "-2", so keeping it as the newest proves that the suffix is
    // compared as a number.
    const std::set<std::string> keep =
        AutoBackups::ToKeep({"20270130T210000Z", "20270130T210000Z-2", "20270130T210000Z-10"}, Clock().UtcNow(), 1, 0);
    EXPECT_EQ(keep, std::set<std::string>{"20270130T210000Z-10"});
}

TEST_F(BackupsTest, EveryBackupIsReadByTheSameReaderAndSaysWhatItHolds) {
    Clock().Set(kFirstDay);
    auto automatic = AutoBackups::Make();
    ASSERT_TRUE(automatic) << automatic.Error();
    auto version = MakeGameBackup("3");
    ASSERT_TRUE(version) << version.Error();
    // The live data folder is read too, so a backup must have the same layout as the game's own
    // folder.
    for (const std::string& folder : {automatic.Value(), version.Value(), world.DataDir()}) {
        auto read = ReadGameBackup(folder);
        ASSERT_TRUE(read) << read.Error();
        EXPECT_EQ(read.Value().Summary(), "Tower level 6, 41 levels, 30 airdrops") << folder;
        EXPECT_EQ(read.Value().Files.size(), 4u);
        // The stored 0 must be present as a key: at() throws if a backup leaves out zero values.
        EXPECT_EQ(read.Value().Values.at("Cheat.Buttons").intValue, 0) << "a backup keeps every stored value";
    }
    // A damaged save file in a backup is named by the reader.
    ASSERT_TRUE(Platform::Data::FileSystem::WriteFileAtomic(automatic.Value() + "/WorldData.dat", {1, 2, 3}));
    auto damaged = ReadGameBackup(automatic.Value());
    ASSERT_FALSE(damaged);
    EXPECT_NE(damaged.Error().find("WorldData.dat"), std::string::npos) << damaged.Error();
}

TEST_F(BackupsTest, AStartAndEachHourOfPlayMakeOneOnlyOnTheRealDate) {
    // A fixed clock's dates mean nothing: no backup.
    AutoBackups::Start(world.GetEngine());
    EXPECT_FALSE(fs::exists(AutoBackups::Folder(world.DataDir())));

    AutoBackups::AllowFixedClock = true;
    AutoBackups::Start(world.GetEngine());
    EXPECT_EQ(Backups().size(), 1u);
    // The first check comes two seconds before the interval ends and the next one second after it,
    // so the second backup must fall between them. A further full interval brings the third.
    world.RunFor(AutoBackups::EverySeconds - 2);
    EXPECT_EQ(Backups().size(), 1u);
    world.RunFor(3);
    EXPECT_EQ(Backups().size(), 2u);
    world.RunFor(AutoBackups::EverySeconds);
    EXPECT_EQ(Backups().size(), 3u);
}

}  // namespace
