/*
 * Checks a village's whole way from a data folder into one package file and on into another
 * installation's folder. The fixture writes a village to disk, reads it back as a backup and packs
 * it, and each test starts from those package bytes. One test reads and installs them, one feeds
 * altered copies to the reader and expects each to be refused with a telling reason, and one stops
 * an install halfway and lets recovery settle it. The altered copies depend on the order of the
 * package's members: the manifest is first, the save files follow, and values.json is last.
 */
#include "game/persistence/VillagePackage.hpp"

#include "game/persistence/GameBackup.hpp"
#include "game/persistence/VillageInstall.hpp"
#include "platform/data/Sha256.hpp"
#include "platform/data/TarArchive.hpp"
#include "platform/prefs/SqlitePrefsStore.hpp"
#include "tests/game/persistence/VillageFolder.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

using namespace Morlun::GameData::Loader;
using Platform::Data::TarArchive;
using Platform::Data::TarMember;
using Platform::Testing::TestWorld;

namespace {

namespace fs = std::filesystem;

// The numbers come back in the summaries checked below: tower level 6, 6 + 10 + 25 = 41 levels and
// 30 airdrops. The last three Ints belong to the installation, so an export must leave them out.
// Changing a value here means changing the expected texts as well.
const VillageFolder::Village kVillage = {.TowerLevel = 6,
                                         .Levels = {6, 10, 25},
                                         .Ints = {{"AwailableAirDropsCount", 30},
                                                  {"WoodCount", 12},
                                                  {"EnableAds", 0},
                                                  {"TutorialProgress", 9},
                                                  {"GameData.DataVersion", 0},
                                                  {"Cheat.Buttons", 0},
                                                  {"IAP.IsFirstStart", 0}},
                                         .Texts = {{"IAP.GrantedTransactions", "[\"t-1\",\"t-2\"]"}}};

// Holds the package built from kVillage. The helpers work on an unpacked copy, so one test can
// derive many damaged variants from the same intact bytes.
class VillagePackageTest : public ::testing::Test {
protected:
    // Only `from` is written here; `to` is just a path until a test lays out the receiving village
    // there. A fatal failure in this method keeps the test body from running on an empty package.
    void SetUp() override {
        from = world.DataDir() + "/from";
        to = world.DataDir() + "/to";
        VillageFolder::Write(from, kVillage);
        auto read = ReadGameBackup(from);
        ASSERT_TRUE(read) << read.Error();
        auto written = VillagePackage::Write(read.Value(), 0);
        ASSERT_TRUE(written) << written.Error();
        package = written.Value();
    }
    // Unpacks the package, lets `change` alter its members, and packs it again.
    std::vector<uint8_t> Altered(const std::function<void(std::vector<TarMember>&)>& change) const {
        auto members = TarArchive::Read(package.data(), package.size(), 8, 1 << 20).Value();
        change(members);
        return TarArchive::Write(members).Value();
    }
    // Sets a value in values.json and fixes the manifest, so that only the value is wrong.
    std::vector<uint8_t> WithValue(const std::string& key, const nlohmann::json& entry) const {
        // Assigning by key also adds a key the export left out, which is how a Cheat.Buttons entry
        // gets into a package that never carried one.
        return Altered([&](std::vector<TarMember>& members) {
            nlohmann::json values = nlohmann::json::parse(members.back().Bytes);
            values[key] = entry;
            const std::string text = values.dump();
            members.back().Bytes.assign(text.begin(), text.end());
            nlohmann::json manifest = nlohmann::json::parse(members.front().Bytes);
            // Size and digest are taken from the new bytes, so this must come after they are
            // replaced. With the old entry left in place the package would be refused for its
            // checksum, and the check of the value itself would go untested.
            manifest["files"]["values.json"] = {{"size", text.size()},
                                                {"sha256", Platform::Data::Sha256Hex(members.back().Bytes)}};
            const std::string out = manifest.dump();
            members.front().Bytes.assign(out.begin(), out.end());
        });
    }

    TestWorld world;
    std::string from, to;
    std::vector<uint8_t> package;
};

// Installs into a folder that already has its own values, because the interesting part is the
// merge: counts come from the package, the installation's switches stay, and the granted
// transactions of both sides are joined.
TEST_F(VillagePackageTest, ARoundTripGivesTheSameFilesAndValuesAndKeepsTheDevicesOwn) {
    auto read = VillagePackage::Read(package);
    ASSERT_TRUE(read) << read.Error();
    const VillageValues::Values& values = read.Value().Village.Values;
    EXPECT_FALSE(values.count("Cheat.Buttons")) << "the developer menu's switches stay";
    EXPECT_FALSE(values.count("IAP.IsFirstStart"));
    EXPECT_FALSE(values.count("GameData.DataVersion"));
    EXPECT_EQ(values.at("AwailableAirDropsCount").intValue, 30);

    // The receiving installation has its own switch and has granted a purchase of its own.
    VillageFolder::Write(to, {.Ints = {{"Cheat.Analytics", 0}, {"WoodCount", 99}},
                              .Texts = {{"IAP.GrantedTransactions", "[\"here-1\"]"}}});
    auto current = Platform::SqlitePrefsStore::ReadFile(to + "/prefs.sqlite");
    ASSERT_TRUE(current) << current.Error();
    // The values to install are worked out from the receiving store and the package together, so
    // the store has to be read before the install. WoodCount shows the package winning: 99 here
    // becomes 12.
    ASSERT_TRUE(VillageInstall::Install(to, read.Value().Village, VillageValues::Installed(current.Value(), values)));

    for (const std::string& name : VillageSnapshot::FileNames())
        EXPECT_EQ(Platform::Data::FileSystem::ReadFile(to + "/" + name).Value(),
                  Platform::Data::FileSystem::ReadFile(from + "/" + name).Value())
            << name;
    auto installed = Platform::SqlitePrefsStore::ReadFile(to + "/prefs.sqlite");
    ASSERT_TRUE(installed) << installed.Error();
    for (const auto& [key, value] : values) {
        // The transaction list is a union, equal to neither side's text, so it is compared on its
        // own below.
        if (key == VillageValues::GrantedTransactionsKey) continue;
        ASSERT_TRUE(installed.Value().count(key)) << key;
        EXPECT_EQ(installed.Value().at(key).intValue, value.intValue) << key;
        EXPECT_EQ(installed.Value().at(key).text, value.text) << key;
    }
    EXPECT_EQ(installed.Value().at("Cheat.Analytics").intValue, 0) << "the device's own switch stays";
    EXPECT_EQ(installed.Value().at(VillageValues::GrantedTransactionsKey).text, "[\"here-1\",\"t-1\",\"t-2\"]")
        << "what this installation granted stays granted, and so does what the village carries";
    EXPECT_FALSE(fs::exists(to + "/" + VillageInstall::StagingName));
    // The same village exported again is the same file, byte for byte.
    EXPECT_EQ(VillagePackage::Write(ReadGameBackup(from).Value(), 0).Value(), package);
}

// Each case spoils one thing and names a fragment of the error it must cause. Wherever the target
// is a check behind the manifest's checksums, the manifest is made to match, so that the refusal
// comes from the intended check.
TEST_F(VillagePackageTest, ADamagedTruncatedForeignOrNewerFileIsRefusedNamingWhy) {
    struct Case {
        std::string What;
        std::vector<uint8_t> Bytes;
        std::string Expected;
    };
    std::vector<Case> cases;
    // Flipping bit 0x20 only changes the letter's case: the text keeps its length and is still
    // valid JSON, so neither the size nor the parser would notice, and only the checksum can.
    auto flipped = package;
    const std::string inValues = "AwailableAirDropsCount";
    auto at = std::search(flipped.begin(), flipped.end(), inValues.begin(), inValues.end());
    ASSERT_NE(at, flipped.end());
    *at ^= 0x20;  // "awailable...": one letter of values.json
    cases.push_back({"one byte changed", flipped, "checksum of values.json does not match"});
    auto truncated = package;
    truncated.resize(package.size() / 2);
    cases.push_back({"truncated", truncated, "truncated"});
    cases.push_back({"not a tar", std::vector<uint8_t>(2048, 'z'), "not a village"});
    cases.push_back({"another tar", TarArchive::Write({{"notes.txt", {'h', 'i'}}}).Value(), "\"notes.txt\""});
    cases.push_back({"a path as a name", Altered([](auto& m) { m[1].Name = "../SettingData.dat"; }),
                     "\"../SettingData.dat\", which no village holds"});
    // Only the version number differs from a good package, so the refusal can't come from damage.
    // If the format moves on to version 2, this number has to rise with it.
    cases.push_back({"newer format", Altered([](auto& m) {
                         nlohmann::json manifest = nlohmann::json::parse(m[0].Bytes);
                         manifest["version"] = 2;
                         const std::string text = manifest.dump();
                         m[0].Bytes.assign(text.begin(), text.end());
                     }),
                     "made by a newer game"});
    cases.push_back({"another format", Altered([](auto& m) {
                         const std::string text = R"({"format": "somebody-else", "version": 1})";
                         m[0].Bytes.assign(text.begin(), text.end());
                     }),
                     "not a village of this game"});
    // Index 2 is BuildingsData.dat, after the manifest and SettingData.dat. The manifest still
    // lists the removed file.
    cases.push_back({"a file missing", Altered([](auto& m) { m.erase(m.begin() + 2); }), "lacks BuildingsData.dat"});
    cases.push_back({"a negative count", WithValue("WoodCount", {{"int", -5}}), "WoodCount is -5"});
    cases.push_back({"a text for a count", WithValue("AwailableAirDropsCount", {{"string", "30"}}), "is a string"});
    cases.push_back({"a bool of 2", WithValue("EnableAds", {{"int", 2}}), "reads 0 or 1"});
    cases.push_back({"a device's value", WithValue("Cheat.Buttons", {{"int", 1}}), "belongs to an installation"});
    // The text is a valid JSON array, but its element is a number where an id has to be a string.
    cases.push_back({"bad ids", WithValue("IAP.GrantedTransactions", {{"string", "[1]"}}), "transaction id"});
    // A save file the reader refuses, with a manifest that matches it.
    cases.push_back(
        {"unreadable save", Altered([](auto& m) {
             // Index 3 is WorldData.dat. The manifest gets the size 4 and the digest of these four
             // bytes, so the package is consistent and only decoding the save can reject it.
             m[3].Bytes = {0, 1, 2, 3};
             nlohmann::json manifest = nlohmann::json::parse(m[0].Bytes);
             manifest["files"]["WorldData.dat"] = {{"size", 4}, {"sha256", Platform::Data::Sha256Hex(m[3].Bytes)}};
             const std::string text = manifest.dump();
             m[0].Bytes.assign(text.begin(), text.end());
         }),
         "WorldData.dat cannot be read"});
    // An accepted package ends the loop at once, since there is no error to look at; a wrong
    // message is recorded and the remaining cases still run.
    for (const Case& c : cases) {
        auto read = VillagePackage::Read(c.Bytes);
        ASSERT_FALSE(read) << c.What;
        EXPECT_NE(read.Error().find(c.Expected), std::string::npos) << c.What << ": " << read.Error();
    }
}

// The callback given to Install stands in for the kill: returning false stops the install after
// staging is complete and before its files are moved into place. Install still reports success,
// and the staging folder is left for Recover to deal with.
TEST_F(VillagePackageTest, AKillDuringAnInstallLeavesTheOldVillageOrTheNewOneWhole) {
    auto read = VillagePackage::Read(package);
    ASSERT_TRUE(read) << read.Error();
    const VillageValues::Values values = VillageValues::Installed({}, read.Value().Village.Values);
    VillageFolder::Write(to, {.TowerLevel = 1, .Levels = {1}, .Ints = {{"WoodCount", 99}}, .Texts = {}});
    const auto old = VillageFolder::Contents(to);

    // Killed while staging, before the install was decided: the next start drops it.
    ASSERT_TRUE(VillageInstall::Install(to, read.Value().Village, values, [] { return false; }));
    // The marker is what makes an install decided. Taking it away turns the complete staging
    // folder into one that was interrupted earlier, which Recover must discard.
    fs::remove(to + "/" + VillageInstall::StagingName + "/" + VillageInstall::MarkerName);
    auto dropped = VillageInstall::Recover(to);
    ASSERT_TRUE(dropped) << dropped.Error();
    EXPECT_NE(dropped.Value().find("dropped"), std::string::npos);
    // Contents walks subfolders too, so a file left behind in staging would show up here as a
    // difference, as would any change to the old village.
    EXPECT_EQ(VillageFolder::Contents(to), old);

    // Killed once decided, after two files had been moved: the next start finishes it.
    ASSERT_TRUE(VillageInstall::Install(to, read.Value().Village, values, [&] {
        // Moves two files the way the install would have, so Recover finds them already gone from
        // staging and has to carry on with the rest.
        for (const char* name : {"/SettingData.dat", "/BuildingsData.dat"})
            fs::rename(to + "/" + VillageInstall::StagingName + name, to + name);
        return false;
    }));
    // The 41 levels come from the moved BuildingsData.dat, while tower level 1 and the 0 airdrops
    // still come from the old world file and store.
    EXPECT_EQ(ReadGameBackup(to).Value().Summary(), "Tower level 1, 41 levels, 0 airdrops") << "a mix, for now";
    auto finished = VillageInstall::Recover(to);
    ASSERT_TRUE(finished) << finished.Error();
    EXPECT_NE(finished.Value().find("finished"), std::string::npos);
    EXPECT_EQ(ReadGameBackup(to).Value().Summary(), "Tower level 6, 41 levels, 30 airdrops");
    EXPECT_EQ(Platform::SqlitePrefsStore::ReadFile(to + "/prefs.sqlite").Value().at("WoodCount").intValue, 12);
    // An empty text means there was no staged install to settle, so running recovery at every
    // start is harmless once one has finished.
    EXPECT_EQ(VillageInstall::Recover(to).Value(), "") << "nothing is left to do";
}

}  // namespace
