/*
 * Takes one village through two backups, later progress and a restore, in a real data folder with
 * a clock moved by hand. Choosing a backup must first copy the current game and then only leave
 * the choice waiting. The running game's files stay put until Recover, which stands in for the
 * next start, brings the chosen village in.
 */
#include "game/persistence/BackupRestore.hpp"

#include "game/persistence/AutoBackups.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/persistence/GameBackup.hpp"
#include "game/persistence/VillageInstall.hpp"
#include "platform/prefs/SqlitePrefsStore.hpp"
#include "platform/scene/Clock.hpp"
#include "tests/game/persistence/VillageFolder.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Morlun::GameData::Loader;
using Platform::Testing::TestWorld;

namespace {

namespace fs = std::filesystem;

TEST(BackupRestore, ListsEveryBackupNewestFirstAndAChosenOneIsLoadedAtTheNextStartWhole) {
    TestWorld world;
    auto& clock = static_cast<Platform::ManualClock&>(world.GetEngine().GetClock());
    const std::string data = world.DataDir();
    // The level count in a summary is the sum of Levels: 2 + 3 gives the 5 expected below, and 7 +
    // 30 gives the later village's 37.
    VillageFolder::Write(data, {.TowerLevel = 2,
                                .Levels = {2, 3},
                                .Ints = {{"AwailableAirDropsCount", 5}, {"Cheat.Buttons", 0}},
                                .Texts = {{"IAP.GrantedTransactions", "[\"old\"]"}}});
    // The run's values in memory (the engine keeps one store for its life, and the restart below
    // needs the folder's file closed); its backups keep them as prefs.json.
    Platform::PrefsStore& prefs =
        world.GetEngine().SetService<Platform::PrefsStore>(std::make_unique<Platform::MemoryPrefsStore>());
    const auto stored = Platform::SqlitePrefsStore::ReadFile(data + "/prefs.sqlite");
    ASSERT_TRUE(stored) << stored.Error();
    for (const auto& [key, value] : stored.Value()) {
        if (value.kind == Platform::PrefsStore::Value::Kind::Int) prefs.SetInt(key, value.intValue);
        if (value.kind == Platform::PrefsStore::Value::Kind::String) prefs.SetString(key, value.text);
    }
    // The hour between the two backups settles their order: this one is older, so it must be
    // listed second.
    ASSERT_TRUE(MakeGameBackup("3"));
    clock.Advance(3600);
    auto automatic = AutoBackups::Make();
    ASSERT_TRUE(automatic) << automatic.Error();
    fs::create_directories(data + "/backup-notes");  // not a backup's name: not listed

    // The village moves on: a purchase granted since, a switch changed, a new tower level.
    VillageFolder::Write(data + "/later", {.TowerLevel = 7, .Levels = {7, 30}, .Ints = {}, .Texts = {}});
    for (const std::string& name : VillageSnapshot::FileNames())
        fs::copy_file(data + "/later/" + name, data + "/" + name, fs::copy_options::overwrite_existing);
    prefs.SetString("IAP.GrantedTransactions", "[\"old\",\"new\"]");
    prefs.SetInt("Cheat.Buttons", 1);
    prefs.SetInt("AwailableAirDropsCount", 9);
    ASSERT_TRUE(prefs.Commit());

    const std::vector<BackupEntry> listed = BackupRestore::List(data);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].Folder, automatic.Value());
    EXPECT_EQ(listed[0].Kind, "automatic");
    EXPECT_EQ(listed[1].Kind, "before data version 3 was reset");
    for (const BackupEntry& entry : listed) {
        EXPECT_TRUE(entry.Readable) << entry.Summary;
        EXPECT_EQ(entry.Summary, "Tower level 2, 5 levels, 5 airdrops");
    }

    clock.Advance(60);
    auto kept = BackupRestore::Choose(listed[0].Folder);
    ASSERT_TRUE(kept) << kept.Error();
    // The 9 airdrops were set only in the store in memory, so this copy must take its values from
    // there and not from the folder's prefs.sqlite.
    EXPECT_EQ(ReadGameBackup(kept.Value()).Value().Summary(), "Tower level 7, 37 levels, 9 airdrops")
        << "the game as it was is kept first";
    EXPECT_TRUE(VillageInstall::Waiting(data));
    EXPECT_FALSE(BackupRestore::Choose(listed[1].Folder)) << "one choice waits at a time";
    // Only the start of the text is compared, because the newest airdrop count is in memory and
    // not in the folder.
    EXPECT_EQ(ReadGameBackup(data).Value().Summary().rfind("Tower level 7, 37 levels", 0), 0u)
        << "nothing is moved while the game runs";

    // The restart: the next start moves the chosen village in.
    auto recovered = VillageInstall::Recover(data);
    ASSERT_TRUE(recovered) << recovered.Error();
    EXPECT_EQ(ReadGameBackup(data).Value().Summary(), "Tower level 2, 5 levels, 5 airdrops");
    const auto installed = Platform::SqlitePrefsStore::ReadFile(data + "/prefs.sqlite");
    ASSERT_TRUE(installed) << installed.Error();
    const auto& values = installed.Value();
    // The airdrops went back from 9 to 5 with the backup, but these two values do not simply
    // follow it. The switch was 0 in the backup and stays at 1, and the transactions are the union
    // of the backup's list and the current one.
    EXPECT_EQ(values.at("Cheat.Buttons").intValue, 1) << "this installation's switch as it was set last";
    EXPECT_EQ(values.at("IAP.GrantedTransactions").text, "[\"new\",\"old\"]") << "what was granted stays granted";
}

}  // namespace
