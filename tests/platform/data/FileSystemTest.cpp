// The writer's temporary files: made new each time, never written through a link planted in
// their place, and those of ended processes cleared away at start.
#include "platform/data/FileSystem.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Platform::Data::FileSystem;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// The id of a process that has ended (and been reaped), so no process has it for now.
pid_t EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

struct FileSystemTest : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("quillstead-fs-test-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(folder);
        fs::create_directories(folder / "data");
        Write(folder / "outside.txt", "someone else's file");
        Write(folder / "data" / "BuildingsData.dat", "old save");
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path Save() const { return folder / "data" / "BuildingsData.dat"; }
    fs::path Temporary() const { return FileSystem::TemporaryPath(Save().string()); }
};

}  // namespace

TEST_F(FileSystemTest, ASymbolicLinkPlantedAsTheTemporaryFileIsRefusedNotFollowed) {
    for (const bool dangling : {false, true}) {
        const fs::path target = dangling ? folder / "created-through-the-link" : folder / "outside.txt";
        fs::create_symlink(target, Temporary());
        const auto status = FileSystem::WriteFileAtomic(Save().string(), Bytes("new save"));
        ASSERT_FALSE(status) << "dangling " << dangling;
        EXPECT_EQ(status.Error(),
                  "cannot create " + Temporary().string() + ": a symbolic link is in its place (not followed)");
        EXPECT_EQ(Read(folder / "outside.txt"), "someone else's file");
        EXPECT_FALSE(fs::exists(folder / "created-through-the-link"));
        EXPECT_EQ(Read(Save()), "old save") << "the save is left as it was";
        EXPECT_TRUE(fs::is_symlink(Temporary())) << "what was planted is left for the player to see";
        fs::remove(Temporary());
    }
}

// A hard link to another file, or a leftover of an earlier write, in the temporary file's place:
// the write makes a file of its own, and the other file keeps its bytes.
// Native only: the browser's in-memory file system has no hard links, and its one process has
// no others whose files it could find (the browser build removes no leftovers).
#if !defined(__EMSCRIPTEN__)
TEST_F(FileSystemTest, AFileAlreadyInTheTemporaryPlaceIsReplacedNotWrittenInto) {
    fs::create_hard_link(folder / "outside.txt", Temporary());
    ASSERT_TRUE(FileSystem::WriteFileAtomic(Save().string(), Bytes("new save")));
    EXPECT_EQ(Read(Save()), "new save");
    EXPECT_EQ(Read(folder / "outside.txt"), "someone else's file");
    EXPECT_FALSE(fs::exists(Temporary()));

    // A write stopped before its rename leaves its temporary file; the next one goes through.
    EXPECT_FALSE(FileSystem::WriteFileAtomic(Save().string(), Bytes("stopped"), [] { return false; }));
    ASSERT_TRUE(fs::exists(Temporary()));
    ASSERT_TRUE(FileSystem::WriteFileAtomic(Save().string(), Bytes("after")));
    EXPECT_EQ(Read(Save()), "after");
}

TEST_F(FileSystemTest, LeftoverTemporaryFilesOfEndedProcessesAreRemoved) {
    const fs::path data = folder / "data";
    const std::string ended = std::to_string(EndedProcess());
    const std::string self = std::to_string(::getpid());
    const std::string running = std::to_string(::getppid());
    Write(data / ("BuildingsData.dat." + ended + ".tmp"), "half");
    Write(data / ("WorldData.dat." + self + ".tmp"), "half");  // an earlier process with this id
    Write(data / ("PeoplesData.dat." + running + ".tmp"), "being written");
    Write(data / "notes.tmp", "not a writer's file");
    Write(data / ".123.tmp", "no file name before the id");
    Write(data / ("SettingData.dat." + ended + ".tmp.bak"), "not a temporary name");
    fs::create_directory(data / ("folder." + ended + ".tmp"));
    fs::create_symlink(folder / "outside.txt", data / ("link." + ended + ".tmp"));

    std::string error;
    std::vector<std::string> removed = FileSystem::RemoveLeftoverTemporaries(data.string(), &error);
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed,
              (std::vector<std::string>{"BuildingsData.dat." + ended + ".tmp", "WorldData.dat." + self + ".tmp"}));
    EXPECT_EQ(error, "");
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(data)) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = {".123.tmp",
                                         "BuildingsData.dat",
                                         "PeoplesData.dat." + running + ".tmp",
                                         "SettingData.dat." + ended + ".tmp.bak",
                                         "folder." + ended + ".tmp",
                                         "link." + ended + ".tmp",
                                         "notes.tmp"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(Read(folder / "outside.txt"), "someone else's file");

    EXPECT_TRUE(FileSystem::RemoveLeftoverTemporaries((folder / "missing").string(), &error).empty());
    EXPECT_EQ(error.rfind("cannot list " + (folder / "missing").string() + ": ", 0), 0u) << error;
}
#endif
