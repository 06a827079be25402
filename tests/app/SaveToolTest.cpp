/*
 * Runs the save command inside the test process, feeding it string streams for its input and
 * outputs, and compares exit codes, messages and files with expected ones. Exit code 0 means done,
 * even when values had to be corrected; 1 means the data or a file was refused; 2 means the
 * command line itself was wrong. Good records go through both directions, dump and write, while
 * bad ones come from tables of cases. The village tests, which need a data folder on disk, are
 * built only outside Emscripten. Files go under the temp folder, and the tests remove what they
 * created as their last step.
 */
#include "app/SaveTool.hpp"

#include "game/persistence/SaveFormat.hpp"
#include "platform/data/FileSystem.hpp"
#include "platform/data/NrbfJson.hpp"
#include "platform/data/NrbfWriter.hpp"
#include "tests/game/persistence/FixtureFiles.hpp"
#if !defined(__EMSCRIPTEN__)
#include "game/persistence/GameBackup.hpp"
#include "platform/data/DataFolderLock.hpp"
#include "tests/game/persistence/VillageFolder.hpp"
#endif

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

using Platform::Data::FileSystem;

namespace {

// The two streams are kept apart because a dump can succeed with JSON in Out and still report
// corrections in Err.
struct ToolRun {
    int Code;
    std::string Out, Err;
};

// The arguments start after the word save, so {"dump", file} stands for "quillstead save dump
// FILE". The input takes the place of stdin, from which write reads its JSON; other commands can
// leave it empty.
ToolRun SaveTool(std::vector<std::string> args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = RunSaveTool(args, in, out, err);
    return {code, out.str(), err.str()};
}

// Builds a path and creates nothing. The process id keeps test processes running at the same time
// apart, but within one process the same name gives the same path. Tests that expect an output to
// be absent therefore depend on no other test leaving a file of that name behind.
std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("qs-savetool-" + std::to_string(::getpid()) + "-" + name))
        .string();
}

// Both directions are compared exactly: the dump must match the fixture's JSON text to the last
// character, and writing that text must give back the original bytes. The output path is reused
// for all fixtures, so write also has to replace a file that exists, which export refuses to do.
TEST(SaveTool, DumpAndWriteAgreeWithEveryFixture) {
    const std::string out = TempPath("out.dat");
    for (const std::string& name : FixtureFiles::Names()) {
        SCOPED_TRACE(name);
        const std::string json = FixtureFiles::Text(name + ".json");
        ToolRun dump = SaveTool({"dump", FixtureFiles::Directory() + name + ".dat"});
        EXPECT_EQ(dump.Code, 0) << dump.Err;
        EXPECT_EQ(dump.Out, json);

        // The record class is the fixture's name up to its first dot, so a name such as
        // WorldData.full would be written as WorldData. Without a dot, find gives npos and substr
        // keeps the whole name.
        ToolRun write = SaveTool({"write", name.substr(0, name.find('.')), out}, json);
        EXPECT_EQ(write.Code, 0) << write.Err;
        EXPECT_EQ(FileSystem::ReadFile(out).Value(), FixtureFiles::Bytes(name + ".dat"));
    }
    FileSystem::RemoveFile(out);
}

TEST(SaveTool, BadInputGetsOneLineAndWritesNothing) {
    const std::string out = TempPath("never.dat");
    const std::string notSave = TempPath("notes.txt");
    // The first character, '#', is byte 0x23, the record type that the expected dump message names
    // at byte 0.
    ASSERT_TRUE(FileSystem::WriteFileAtomic(notSave, {'#', ' ', 'n', 'o', 't', 'e', 's'}));
    struct Case {
        std::vector<std::string> Args;
        std::string Input;
        std::string Expected;
    };
    // The numbers sit around two separate limits. The level 2147483648 is one above the largest
    // 32-bit signed integer, so it fails as an integer. The capacity 2000000000 does fit in 32
    // bits and passes that check, so it has to be stopped by the limit of 1048576 slots. JSON
    // errors carry the path of the value from the root $, file errors the name of the file.
    const std::vector<Case> cases = {
        {{"write", "WorldData", out},
         R"({"WorldLevel": 1, "WorldLevelDatas": [], "RewardResources": {"items": [{"resourceType": "Gold", "count": 1}]}})",
         "$.RewardResources.items[0].resourceType: \"Gold\" is not a ResourceType\n"},
        {{"write", "SettingData", out}, R"({"MusicVolume": 1, "SoundVolume": 1})", "$.EnableTaptic: missing\n"},
        {{"write", "AllBuildingsData", out},
         R"({"BuildingsDatas": [{"BuildingLevel": 2147483648}]})",
         "$.BuildingsDatas[0].BuildingLevel: expected an integer from -2147483648 to 2147483647\n"},
        {{"write", "AllBuildingsData", out}, "{", "$: not valid JSON\n"},
        {{"dump", notSave},
         "",
         notSave + ": the stream starts with unknown record type 0x23, not a SerializedStreamHeader (at byte 0x0)\n"},
        {{"dump", TempPath("missing.dat")},
         "",
         "cannot open " + TempPath("missing.dat") + ": No such file or directory\n"},
        {{"write", "WorldData", out},
         R"({"WorldLevel": 0, "WorldLevelDatas": [], "RewardResources": {"capacity": 2000000000, "items": []}})",
         "$.RewardResources.capacity: 2000000000 slots exceed the 1048576 a save file may hold\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        ToolRun run = SaveTool(c.Args, c.Input);
        EXPECT_EQ(run.Code, 1);
        EXPECT_EQ(run.Err, c.Expected);
        // A refused write must fail before it creates its output, not leave an empty or partial
        // file. The path is checked after the dump cases too, though they name no output.
        EXPECT_EQ(FileSystem::Exists(out), FileSystem::Presence::Missing);
    }
    FileSystem::RemoveFile(notSave);
}

// The tools correct what the game corrects, say so in the game's words, and otherwise keep the
// record: a dump shows what the game would load, a write stores it.
TEST(SaveTool, OutOfBoundsValuesAreCorrectedAsTheGameReadsThem) {
    const std::string file = TempPath("bounds.dat");
    // Taken from the format's own constant, so the expected messages follow if the limit changes.
    // The count of 16777280 used below has to stay above it for the correction to happen.
    const std::string max = std::to_string(Morlun::GameData::Loader::SaveFormat::MaxRewardCount);
    // One record breaks two bounds, a negative level and too large a count. Both must be reported
    // in one run, and the command still succeeds and stores the corrected record.
    ToolRun write = SaveTool({"write", "WorldData", file},
                             R"({"WorldLevel": -1, "WorldLevelDatas": [], "RewardResources": {"items": [)"
                             R"({"resourceType": "Wood", "count": 16777280}]}})");
    EXPECT_EQ(write.Code, 0);
    EXPECT_EQ(write.Err,
              "$: WorldLevel -1 is negative; it reads as 0\n$: RewardResources entry 0 asks for 16777280 "
              "Wood units; " +
                  max + " are restored\n");
    ToolRun dump = SaveTool({"dump", file});
    EXPECT_EQ(dump.Code, 0) << dump.Err;
    // Silence here shows that write stored the corrected values: had -1 or 16777280 reached the
    // file, the dump would report them again.
    EXPECT_EQ(dump.Err, "");
    EXPECT_NE(dump.Out.find("\"WorldLevel\": 0"), std::string::npos) << dump.Out;
    EXPECT_NE(dump.Out.find("\"count\": " + max), std::string::npos) << dump.Out;

    // A file written by something else: the dump names the correction and shows the corrected record.
    const std::string raw = TempPath("raw.dat");
    const auto* schema = Morlun::GameData::Loader::SaveFormat::Schema().Find("Morlun.GameData.Loader.AllBuildingsData");
    auto value = Platform::Data::NrbfJson::Parse(*schema, R"({"BuildingsDatas": [{"BuildingLevel": -5}]})");
    ASSERT_TRUE(value);
    // The writer is called directly because the write command would turn -5 into 0 before storing
    // it, leaving dump with nothing to correct. Parsing against the schema has to let -5 through
    // for this to work.
    auto bytes = Platform::Data::NrbfWriter::Write(Morlun::GameData::Loader::SaveFormat::Schema(), *value.Value());
    ASSERT_TRUE(FileSystem::WriteFileAtomic(raw, bytes.Value()));
    ToolRun rawDump = SaveTool({"dump", raw});
    EXPECT_EQ(rawDump.Code, 0);
    // A correction found by dump is prefixed with the file's name, where one found by write has
    // the JSON root $.
    EXPECT_EQ(rawDump.Err, raw + ": BuildingsDatas[0].BuildingLevel -5 is negative; it reads as 0\n");
    EXPECT_NE(rawDump.Out.find("\"BuildingLevel\": 0"), std::string::npos) << rawDump.Out;
    FileSystem::RemoveFile(file);
    FileSystem::RemoveFile(raw);
}

// These failures are about the words on the command line, so they exit with 2 and repeat the usage
// after the specific line. An unknown record class counts as one of them, although the number of
// arguments is right.
TEST(SaveTool, UsageErrorsNameTheWordThenGiveTheUsageAndExitTwo) {
    const std::string out = TempPath("never.dat");
    const std::string usage =
        "usage: quillstead save dump FILE | quillstead save write CLASS OUT | quillstead save export FILE "
        "[--data-dir DIR] | quillstead save import FILE [--data-dir DIR]\n";
    struct Case {
        std::vector<std::string> Args;
        std::string FirstLine;
    };
    const std::vector<Case> cases = {
        {{"dump"}, "quillstead: save dump: expected one FILE\n"},
        {{"dump", "a.dat", "b.dat"}, "quillstead: save dump: expected one FILE\n"},
        {{"write", "WorldData"}, "quillstead: save write: expected CLASS OUT\n"},
        {{"load", "a.dat"}, "quillstead: save: unknown command 'load' (dump, write, export or import)\n"},
        {{"write", "Money", out},
         "quillstead: save write: unknown record class Money (SettingData, AllBuildingsData, WorldData or "
         "AllPeoplesData)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.FirstLine);
        // The input is well-formed JSON, so the failure has to come from the arguments and not
        // from parsing.
        ToolRun run = SaveTool(c.Args, "{}");
        EXPECT_EQ(run.Code, 2);
        EXPECT_EQ(run.Err, c.FirstLine + usage);
        EXPECT_EQ(FileSystem::Exists(out), FileSystem::Presence::Missing);
    }
}

#if !defined(__EMSCRIPTEN__)
TEST(VillageTool, ExportThenImportOnAFreshFolderGivesTheSameVillage) {
    const std::string root = TempPath("village");
    const std::string from = root + "/from", to = root + "/fresh", file = root + "/village.tar";
    // The two levels add up to the 41 in the export message (6 + 35), and the 30 airdrops come
    // from the integer preference.
    VillageFolder::Write(from,
                         {.TowerLevel = 6, .Levels = {6, 35}, .Ints = {{"AwailableAirDropsCount", 30}}, .Texts = {}});
    ToolRun exported = SaveTool({"export", file, "--data-dir", from});
    ASSERT_EQ(exported.Code, 0) << exported.Err;
    EXPECT_EQ(exported.Out,
              "quillstead: exported the village (Tower level 6, 41 levels, 30 airdrops) to " + file + "\n");
    // Kept to prove that the refused second export left the first archive as it was, byte for
    // byte.
    const auto before = FileSystem::ReadFile(file).Value();
    ToolRun again = SaveTool({"export", file, "--data-dir", from});
    EXPECT_EQ(again.Code, 1);
    EXPECT_EQ(again.Err, "quillstead: save export: " + file + " exists already; name a new file\n");
    EXPECT_EQ(FileSystem::ReadFile(file).Value(), before);

    // The target folder has not been created at this point, so import has to make it.
    ToolRun imported = SaveTool({"import", file, "--data-dir", to});
    ASSERT_EQ(imported.Code, 0) << imported.Err;
    for (const std::string& name : Morlun::GameData::Loader::VillageSnapshot::FileNames())
        EXPECT_EQ(FileSystem::ReadFile(to + "/" + name).Value(), FileSystem::ReadFile(from + "/" + name).Value())
            << name;
    // Preferences are checked by value, read back through the store. The at call throws if the key
    // did not arrive.
    EXPECT_EQ(Platform::SqlitePrefsStore::ReadFile(to + "/prefs.sqlite").Value().at("AwailableAirDropsCount").intValue,
              30);

    // Into a folder with a village of its own: that one is kept as a backup first.
    ToolRun over = SaveTool({"import", file, "--data-dir", from});
    ASSERT_EQ(over.Code, 0) << over.Err;
    // The source folder still holds its village, so importing over it must report a backup. Only
    // the start of the backup's name is compared, since the rest is left open.
    EXPECT_NE(over.Out.find("the village it replaced is kept in " + from + "/backup-import-"), std::string::npos)
        << over.Out;
    std::filesystem::remove_all(root);
}

TEST(VillageTool, ABadFileOrABusyFolderIsRefusedWithOneLineAndNothingChanges) {
    const std::string root = TempPath("refused");
    const std::string folder = root + "/game", other = root + "/other", file = root + "/village.tar";
    // The archive is made with data version 4 and the target folder below has version 0, which
    // sets up the version mismatch among the cases.
    VillageFolder::Write(other, {.Ints = {{"GameData.DataVersion", 4}}, .Texts = {}});
    ASSERT_EQ(SaveTool({"export", file, "--data-dir", other}).Code, 0);
    VillageFolder::Write(folder, {.TowerLevel = 2, .Levels = {3}, .Ints = {{"GameData.DataVersion", 0}}, .Texts = {}});
    // Taken before any command runs, this snapshot is what the folder must still equal after each
    // refusal.
    const auto contents = VillageFolder::Contents(folder);
    const std::string junk = root + "/junk.tar";
    // 4096 bytes are eight tar blocks of 512, so the length would suit an archive while the
    // contents do not.
    ASSERT_TRUE(FileSystem::WriteFileAtomic(junk, std::vector<uint8_t>(4096, 'j')));

    struct Case {
        std::vector<std::string> Args;
        std::string Expected;
    };
    const std::vector<Case> cases = {
        {{"import", junk, "--data-dir", folder}, "quillstead: save import: the file " + junk + " is not a village: "},
        {{"import", root + "/missing.tar", "--data-dir", folder}, "missing.tar"},
        {{"import", file, "--data-dir", folder}, "holds data version 4, the game in " + folder + " data version 0"},
        {{"export", root + "/new.tar", "--data-dir", root + "/nowhere"}, "there is no data folder"},
    };
    for (const Case& c : cases) {
        ToolRun run = SaveTool(c.Args);
        EXPECT_EQ(run.Code, 1) << c.Expected;
        // Exactly one newline means one line of message, without the usage text that errors with
        // exit code 2 print after it.
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
        EXPECT_NE(run.Err.find(c.Expected), std::string::npos) << run.Err;
        EXPECT_EQ(VillageFolder::Contents(folder), contents) << c.Expected;
    }
    {
        // A game running on the folder holds its lock.
        auto lock = Platform::Data::DataFolderLock::Acquire(folder);
        ASSERT_TRUE(lock) << lock.Error();
        ToolRun busy = SaveTool({"import", file, "--data-dir", folder});
        EXPECT_EQ(busy.Code, 1);
        EXPECT_EQ(VillageFolder::Contents(folder), contents);
    }
    // Leaving out FILE, or giving --data-dir without a folder, is a usage error and exits with 2,
    // unlike the refusals above.
    EXPECT_EQ(SaveTool({"import", "--data-dir", folder}).Code, 2);
    EXPECT_EQ(SaveTool({"export", file, "--data-dir"}).Code, 2);
    std::filesystem::remove_all(root);
}
#endif

}  // namespace
