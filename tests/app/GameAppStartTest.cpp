// A headless run of the game as the executable starts it: a save file it cannot read stops the
// start with the loader's line on the on-screen log, in red, and the file is left as it was.
#include "app/GameApp.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/ui/ScreenLog.hpp"
#include "platform/core/Log.hpp"
#include "platform/data/FileSystem.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Morlun::GameData::Loader::DataLoader;

struct GameAppStartTest : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("quillstead-start-test-" + std::to_string(::getpid()));

    // The game runs here without a test world, so the process-wide state is reset by hand.
    void SetUp() override {
        Platform::Testing::RunProcessResets();
        fs::create_directories(folder / "data");
        std::ofstream(folder / "scene.json")
            << R"({ "objects": [ { "name": "Messages", "components": [ { "type": "ScreenMessageController" } ] },
                            { "name": "Data", "components": [ { "type": "DataLoader" } ] } ] })";
    }
    void TearDown() override {
        Platform::Testing::RunProcessResets();
        fs::remove_all(folder);
    }
};

TEST_F(GameAppStartTest, AnUnreadableSaveFileIsReportedOnTheScreenLogInRed) {
    const fs::path damaged = folder / "data" / "WorldData.dat";
    std::ofstream(damaged, std::ios::binary) << "not a save file";

    App::Options options;
    options.headless = true;
    options.dataDir = (folder / "data").string();
    options.scene = (folder / "scene.json").string();
    App::GameApp app(options);
    ASSERT_TRUE(app.Start());
    ::testing::internal::CaptureStderr();
    app.Frame(1.0 / 30.0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(DataLoader::Loaded());
    // Headless, nobody can answer the panel: the run ends with status 1 and the same line.
    EXPECT_FALSE(app.Running());
    EXPECT_EQ(app.ExitCode(), 1);
    EXPECT_EQ(said.rfind("quillstead: Loader init error: " + damaged.string() + ": ", 0), 0u) << said;

    const auto& lines = Morlun::Screen::ScreenLogMessages();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Message.rfind("Loader init error: " + damaged.string() + ": ", 0), 0u) << lines[0].Message;
    EXPECT_EQ(lines[0].Color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    app.Finish();

    std::ifstream in(damaged, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a save file");
}

// Without HOME and XDG_DATA_HOME there is no default data folder: the start asks for --data-dir
// in one line instead of putting the saves under whatever folder it was started from.
TEST_F(GameAppStartTest, WithoutHomeOrXdgDataHomeTheStartAsksForADataFolder) {
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const std::optional<std::string> home = saved("HOME"), xdg = saved("XDG_DATA_HOME");
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    ::unsetenv("HOME");
    ::unsetenv("XDG_DATA_HOME");
    App::Options options;
    options.headless = true;
    options.scene = (folder / "scene.json").string();
    ::testing::internal::CaptureStderr();
    bool started = true;
    int exitCode = 0;
    {
        App::GameApp app(options);
        started = app.Start();
        exitCode = app.ExitCode();
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (home) ::setenv("HOME", home->c_str(), 1);
    if (xdg) ::setenv("XDG_DATA_HOME", xdg->c_str(), 1);
    fs::current_path(before);
    EXPECT_FALSE(started);
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(said,
              "quillstead: neither HOME nor XDG_DATA_HOME is set, so there is no default data folder: give one with "
              "--data-dir DIR\n");
    EXPECT_FALSE(fs::exists(folder / ".local")) << "nothing is written under the current folder";
}

// A game killed in the middle of a save write leaves its temporary file; the next start on the
// folder, holding its lock, clears it away.
TEST_F(GameAppStartTest, TheStartRemovesTemporaryFilesLeftByAKilledGame) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const fs::path leftover = folder / "data" / ("BuildingsData.dat." + std::to_string(child) + ".tmp");
    std::ofstream(leftover) << "half a save";
    App::Options options;
    options.headless = true;
    options.dataDir = (folder / "data").string();
    options.scene = (folder / "scene.json").string();
    App::GameApp app(options);
    ASSERT_TRUE(app.Start());
    EXPECT_FALSE(fs::exists(leftover));
    app.Finish();
}

// Two games on one data folder would write the same files over each other: the second one says so
// and ends with status 1, touching nothing; once the first has ended the folder is free again.
TEST_F(GameAppStartTest, ASecondGameOnTheSameDataFolderSaysSoAndExits) {
    App::Options options;
    options.headless = true;
    options.dataDir = (folder / "data").string();
    options.scene = (folder / "scene.json").string();
    App::GameApp first(options);
    ASSERT_TRUE(first.Start());
    first.Frame(1.0 / 30.0);

    ::testing::internal::CaptureStderr();
    App::GameApp second(options);
    EXPECT_FALSE(second.Start());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(second.ExitCode(), 1);
    EXPECT_EQ(said, "quillstead: the data folder " + options.dataDir + " is in use by another running game\n");
    second.Finish();
    first.Finish();

    DataLoader::ResetForTests();
    App::GameApp again(options);
    EXPECT_TRUE(again.Start());
    again.Finish();
}

// A headless run whose save or stored values fail to write, or whose game never finishes
// starting, does not end as if all were well.
TEST_F(GameAppStartTest, AHeadlessRunThatLostASaveOrNeverStartedFails) {
    enum class Fault { BlockWrites, LockPrefs, None };
    struct Case {
        const char* What;
        std::string Scene;
        Fault Made;
        std::string Expected;
    };
    const std::string loader = R"({ "objects": [ { "name": "Data", "components": [ { "type": "DataLoader" } ] } ] })";
    const std::vector<Case> cases = {
        {"a save that cannot be written", loader, Fault::BlockWrites,
         "quillstead: 1 save file write failed (see the log)\n"},
        // Another program holds the store's write lock for the whole run: every commit fails.
        {"a preference store locked for the whole run", loader, Fault::LockPrefs,
         "quillstead: the preference store could not be written 1 time (see the log)\n"},
        {"a start that never completes",
         R"({ "objects": [ { "name": "Game", "components": [ { "type": "GameManager" } ] } ] })", Fault::None,
         "quillstead: the game did not finish starting in 1.00 s of game time\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        DataLoader::ResetForTests();
        const fs::path data = folder / ("case-" + std::to_string(&c - cases.data()));
        fs::create_directories(data);
        // A folder where the temporary file of the settings goes makes its write fail.
        if (c.Made == Fault::BlockWrites)
            fs::create_directories(Platform::Data::FileSystem::TemporaryPath((data / "SettingData.dat").string()));
        sqlite3* other = nullptr;
        if (c.Made == Fault::LockPrefs) {
            ASSERT_EQ(sqlite3_open((data / "prefs.sqlite").c_str(), &other), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(other,
                                   "PRAGMA journal_mode=WAL; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind "
                                   "INTEGER NOT NULL, value) WITHOUT ROWID; BEGIN IMMEDIATE",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
        }
        std::ofstream(folder / "case.json") << c.Scene;
        App::Options options;
        options.headless = true;
        options.seconds = 1.0;
        options.dataDir = data.string();
        options.scene = (folder / "case.json").string();
        App::GameApp app(options);
        ASSERT_TRUE(app.Start());
        while (app.Running()) app.Frame(1.0 / 30.0);
        ::testing::internal::CaptureStderr();
        app.Finish();
        // The log's own line about the failed write may come first, while the write ends.
        const std::string said = ::testing::internal::GetCapturedStderr();
        if (other) {
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(other);
        }
        EXPECT_TRUE(said.size() >= c.Expected.size() &&
                    said.compare(said.size() - c.Expected.size(), c.Expected.size(), c.Expected) == 0)
            << said;
        EXPECT_EQ(app.ExitCode(), 1);
    }
}

TEST_F(GameAppStartTest, AFirstStartOfTheGameLogsNoErrorLine) {
    std::vector<std::string> errors;
    auto previous = Platform::Log::SetSink([&errors](Platform::LogLevel level, std::string_view line) {
        if (level == Platform::LogLevel::Error) errors.emplace_back(line);
    });
    App::Options options;
    options.headless = true;
    options.seconds = 3.0;
    options.seedGiven = true;
    options.dataDir = (folder / "fresh").string();
    App::GameApp app(options);
    ASSERT_TRUE(app.Start());
    while (app.Running()) app.Frame(1.0 / 30.0);
    app.Finish();
    Platform::Log::SetSink(previous);
    EXPECT_EQ(app.ExitCode(), 0);
    for (const std::string& line : errors) ADD_FAILURE() << line;
    for (const char* name : {"SettingData.dat", "BuildingsData.dat", "WorldData.dat", "PeoplesData.dat"})
        EXPECT_TRUE(fs::is_regular_file(folder / "fresh" / name)) << name;
}

}  // namespace
