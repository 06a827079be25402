// The run's log file and console: every line in quillstead.log in the data folder, the run
// before kept beside it and nothing older, a quiet console unless asked for more.
#include "app/LogFile.hpp"

#include "app/GameApp.hpp"
#include "platform/core/Log.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes, so the comparisons below are exact down to the newline. A
// file that cannot be opened reads as an empty string, not as an error.
std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct LogFileTest : ::testing::Test {
    // The process id keeps test programs running at the same time apart. Tests within one process
    // share the path, so SetUp empties it before use.
    fs::path folder = fs::temp_directory_path() / ("quillstead-logfile-test-" + std::to_string(::getpid()));
    Platform::Log::Sink previous;

    void SetUp() override {
        Platform::Testing::RunProcessResets();
        fs::remove_all(folder);
        fs::create_directories(folder);
        // SetSink hands back the sink it replaces; TearDown needs it to put the process-wide log
        // back as it was.
        previous = Platform::Log::SetSink({});
        // The console setting outlives a test: the verbose pass below leaves it on, so each test
        // starts by making it quiet again.
        App::LogFile::SetUpConsole(false);
    }
    void TearDown() override {
        Platform::Log::SetSink(previous);
        Platform::Testing::RunProcessResets();
        fs::remove_all(folder);
    }
};

TEST_F(LogFileTest, KeepsThisRunAndTheOneBefore) {
    for (const char* run : {"first", "second", "third"}) {
        // Declared inside the loop so that each run's log file is destroyed before the next one
        // opens, and the last before the contents are read.
        App::LogFile file;
        ASSERT_TRUE(file.Open(folder.string()));
        Platform::Log::Info(std::string("<color=#00FF00>Worker 1</color>: ") + run + " run");
    }
    // The exact match proves two more things: the colour tags do not reach the file, and a run
    // starts its file empty instead of appending.
    EXPECT_EQ(Contents(folder / App::LogFile::kName), "[info] Worker 1: third run\n");
    EXPECT_EQ(Contents(folder / App::LogFile::kPreviousName), "[info] Worker 1: second run\n");
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, 2u);
}

TEST_F(LogFileTest, SomethingElseInItsPlaceIsLeftAloneAndTheGameRunsWithoutIt) {
    // The inner folder makes the obstacle non-empty, so its survival shows that the directory was
    // neither cleared nor moved to the previous run's name.
    fs::create_directories(folder / App::LogFile::kName / "kept");
    App::LogFile file;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(file.Open(folder.string()));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("[warning] No log file this run: "), std::string::npos) << said;
    EXPECT_NE(said.find("is not a regular file"), std::string::npos) << said;
    EXPECT_TRUE(fs::is_directory(folder / App::LogFile::kName / "kept"));
    EXPECT_FALSE(fs::exists(folder / App::LogFile::kPreviousName));
}

// A headless run as `make play` starts one: the console stays quiet about information, which
// only the file has; --verbose prints it too.
TEST_F(LogFileTest, AHeadlessRunPrintsInformationOnlyWhenVerbose) {
    std::ofstream(folder / "scene.json") << R"({ "objects": [ { "name": "Empty", "components": [] } ] })";
    for (const bool verbose : {false, true}) {
        App::LogFile::SetUpConsole(verbose);
        App::Options options;
        options.headless = true;
        options.verbose = verbose;
        options.dataDir = (folder / "data").string();
        options.scene = (folder / "scene.json").string();
        ::testing::internal::CaptureStderr();
        {
            // The inner scope destroys the game before the captured output and the log file are
            // read, so whatever it writes while ending is included.
            App::GameApp app(options);
            ASSERT_TRUE(app.Start());
            app.Frame(1.0 / 30.0);
        }
        const std::string said = ::testing::internal::GetCapturedStderr();
        // One comparison serves both passes: the line must be absent when verbose is false and
        // present when it is true.
        EXPECT_EQ(said.find("[info] Scene ") != std::string::npos, verbose) << said;
        EXPECT_NE(Contents(folder / "data" / App::LogFile::kName).find("[info] Scene "), std::string::npos);
    }
}

}  // namespace
