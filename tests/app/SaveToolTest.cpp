#include "app/SaveTool.hpp"

#include "platform/data/FileSystem.hpp"
#include "tests/game/persistence/FixtureFiles.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

using Platform::Data::FileSystem;

namespace {

struct ToolRun {
    int Code;
    std::string Out, Err;
};

ToolRun SaveTool(std::vector<std::string> args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = RunSaveTool(args, in, out, err);
    return {code, out.str(), err.str()};
}

std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("qs-savetool-" + std::to_string(::getpid()) + "-" + name))
        .string();
}

TEST(SaveTool, DumpAndWriteAgreeWithEveryFixture) {
    const std::string out = TempPath("out.dat");
    for (const std::string& name : FixtureFiles::Names()) {
        SCOPED_TRACE(name);
        const std::string json = FixtureFiles::Text(name + ".json");
        ToolRun dump = SaveTool({"dump", FixtureFiles::Directory() + name + ".dat"});
        EXPECT_EQ(dump.Code, 0) << dump.Err;
        EXPECT_EQ(dump.Out, json);

        ToolRun write = SaveTool({"write", name.substr(0, name.find('.')), out}, json);
        EXPECT_EQ(write.Code, 0) << write.Err;
        EXPECT_EQ(FileSystem::ReadFile(out).Value(), FixtureFiles::Bytes(name + ".dat"));
    }
    FileSystem::RemoveFile(out);
}

TEST(SaveTool, BadInputGetsOneLineAndWritesNothing) {
    const std::string out = TempPath("never.dat");
    const std::string notSave = TempPath("notes.txt");
    ASSERT_TRUE(FileSystem::WriteFileAtomic(notSave, {'#', ' ', 'n', 'o', 't', 'e', 's'}));
    struct Case {
        std::vector<std::string> Args;
        std::string Input;
        std::string Expected;
    };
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        ToolRun run = SaveTool(c.Args, c.Input);
        EXPECT_EQ(run.Code, 1);
        EXPECT_EQ(run.Err, c.Expected);
        EXPECT_EQ(FileSystem::Exists(out), FileSystem::Presence::Missing);
    }
    FileSystem::RemoveFile(notSave);
}

TEST(SaveTool, UsageErrorsNameTheWordThenGiveTheUsageAndExitTwo) {
    const std::string out = TempPath("never.dat");
    const std::string usage = "usage: quillstead save dump FILE | quillstead save write CLASS OUT\n";
    struct Case {
        std::vector<std::string> Args;
        std::string FirstLine;
    };
    const std::vector<Case> cases = {
        {{"dump"}, "quillstead: save dump: expected one FILE\n"},
        {{"dump", "a.dat", "b.dat"}, "quillstead: save dump: expected one FILE\n"},
        {{"write", "WorldData"}, "quillstead: save write: expected CLASS OUT\n"},
        {{"load", "a.dat"}, "quillstead: save: unknown command 'load' (dump or write)\n"},
        {{"write", "Money", out},
         "quillstead: save write: unknown record class Money (SettingData, AllBuildingsData, WorldData or "
         "AllPeoplesData)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.FirstLine);
        ToolRun run = SaveTool(c.Args, "{}");
        EXPECT_EQ(run.Code, 2);
        EXPECT_EQ(run.Err, c.FirstLine + usage);
        EXPECT_EQ(FileSystem::Exists(out), FileSystem::Presence::Missing);
    }
}

}  // namespace
