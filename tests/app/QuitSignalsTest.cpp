// SIGTERM and SIGINT end a run of the game as its own quit does: the loop stops at the next
// frame, the save files are written, and the play session is closed with its play time stored.
#include "app/QuitSignals.hpp"

#include "app/GameApp.hpp"
#include "game/core/GameManager.hpp"
#include "game/persistence/DataLoader.hpp"
#include "platform/core/Log.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using Morlun::GameData::Loader::DataLoader;

struct QuitSignalsTest : ::testing::Test {
    // The process id keeps test runs going on at the same time out of each other's folders.
    fs::path folder = fs::temp_directory_path() / ("quillstead-signal-test-" + std::to_string(::getpid()));
    void SetUp() override {
        DataLoader::ResetForTests();
        _previousSink = Platform::Log::SetSink([](Platform::LogLevel, std::string_view) {});
    }
    void TearDown() override {
        // Both signals get their default action back, so that later tests in this process do not
        // run with the game's handlers.
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        App::QuitSignals::ResetForTests();
        Platform::Log::SetSink(_previousSink);
        DataLoader::ResetForTests();
        fs::remove_all(folder);
    }
    Platform::Log::Sink _previousSink;
};

}  // namespace

TEST_F(QuitSignalsTest, ASignalToEndIsANormalQuit) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(App::QuitSignals::Name(signal));
        const fs::path data = folder / App::QuitSignals::Name(signal);
        App::QuitSignals::Install();
        App::Options options;
        options.headless = true;
        // The limit lies far beyond the at most 100 s the loop below can play (3000 frames of 1/30
        // s), so the time limit cannot be what ends the run.
        options.seconds = 3600;
        options.seed = 1;
        options.seedGiven = true;
        options.dataDir = data.string();
        {
            // The app lives in its own block so that it is destroyed before the state is reset and
            // the saved files are read back.
            App::GameApp app(options);
            ASSERT_TRUE(app.Start());
            // Ten seconds of play leave room for the check below that at least 5 were stored; the
            // frame cap stops the loop if the clock does not advance.
            for (int i = 0; i < 3000 && app.GetEngine().Time() < 10; ++i) app.Frame(1.0 / 30.0);
            const GameManager* game = app.GetEngine().FindObjectOfType<GameManager>();
            ASSERT_TRUE(game && game->Initialized());
            ASSERT_TRUE(app.Running());
            // raise returns after the handler has run, so Running can be checked at once, with no
            // frame in between.
            std::raise(signal);
            EXPECT_FALSE(app.Running()) << "the loop ends at the next frame";
            app.Finish();
            EXPECT_EQ(app.ExitCode(), 0);
        }
        DataLoader::ResetForTests();
        // The second signal's turn must start with no quit left over from the first.
        App::QuitSignals::ResetForTests();
        EXPECT_TRUE(fs::exists(data / "BuildingsData.dat"));
        Platform::Testing::TestWorld world;
        // A new store in a new world reads the same folder, so the values come from what the run
        // saved there.
        Platform::PrefsStore& prefs = Platform::PrefsStore::Install(world.GetEngine(), data.string());
        // If the key is missing, the empty object gives 0 for both values and both checks fail.
        const nlohmann::json timer = nlohmann::json::parse(prefs.GetString("AnalitycTimer", "{}"));
        EXPECT_GE(timer.value("TotalTimeStorage", 0.0), 5.0) << "the session's play time is kept";
        EXPECT_NE(timer.value("LastSessionTime", int64_t{0}), 0) << "the session was closed";
    }
}
