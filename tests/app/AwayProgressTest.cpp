// Progress while the game was closed: with the setting on, the next start plays the time away,
// and the tribe ends exactly where an open, untouched game of the same length and seed would
// be; with the setting off nothing is played; the time away is capped and is not play time.
// Only the real date is kept as when the player was last seen: runs on a fixed clock and the
// simulator leave it alone, and it never moves backwards.
#include "game/ui/AwayProgress.hpp"

#include "app/GameApp.hpp"
#include "app/sim/Simulate.hpp"
#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildingHandler.hpp"
#include "game/buildings/BuildingsManager.hpp"
#include "game/buildings/ResourceStorage.hpp"
#include "game/buildings/WorldTower.hpp"
#include "game/monetization/AnalyticsTimerService.hpp"
#include "game/people/PeopleController.hpp"
#include "game/people/PeoplesManager.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/ui/GlobalCanvasController.hpp"
#include "game/ui/SettingController.hpp"
#include "platform/core/Log.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/scene/Clock.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/PointerHandler.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Game::UI::AwayProgress;
using Morlun::GameData::Loader::DataLoader;

constexpr double kFrame = 1.0 / 30.0;

// What the tribe holds and where it stands: equal states mean the same play.
struct TribeState {
    std::vector<int> stored;  // per active storage, in list order
    std::vector<std::string> workers;
    bool operator==(const TribeState& other) const { return stored == other.stored && workers == other.workers; }
};

TribeState Capture(Platform::Engine& engine) {
    TribeState state;
    if (BuildingsManager* buildings = engine.FindObjectOfType<BuildingsManager>())
        for (const ResourceStorage* storage : buildings->ActiveStorages())
            state.stored.push_back(storage->CountFacticalResources());
    if (PeoplesManager* peoples = engine.FindObjectOfType<PeoplesManager>())
        for (PeopleController* people : peoples->GetActivePeoples()) {
            const glm::vec3 p = people->GetTransform().Position();
            state.workers.push_back(std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z));
        }
    return state;
}

void PrintTo(const TribeState& state, std::ostream* out) {
    *out << "stored " << ::testing::PrintToString(state.stored) << " workers "
         << ::testing::PrintToString(state.workers);
}

// The engine's fixed clock taken as the real date, as a window's clock is.
Platform::ManualClock& WallClock(App::GameApp& app) {
    auto& clock = dynamic_cast<Platform::ManualClock&>(app.GetEngine().GetClock());
    clock.StandForWallClock(true);
    return clock;
}

// What the preference store in `folder` holds under `key`, if anything.
std::optional<std::string> Stored(const fs::path& folder, const std::string& key) {
    Platform::Testing::TestWorld world;
    Platform::PrefsStore& prefs = Platform::PrefsStore::Install(world.GetEngine(), folder.string());
    if (!prefs.HasKey(key)) return std::nullopt;
    return prefs.GetString(key);
}

// A game seen last at `lastSeen` (seconds since 1970) with the time away switched on.
void StoreLastSeen(const fs::path& folder, int64_t lastSeen) {
    fs::create_directories(folder);
    Platform::Testing::TestWorld world;
    Platform::PrefsStore& prefs = Platform::PrefsStore::Install(world.GetEngine(), folder.string());
    prefs.SetInt(AwayProgress::SettingKey, 1);
    prefs.SetString(AwayProgress::LastSeenKey, nlohmann::json{{"LastSeen", lastSeen}}.dump());
    ASSERT_TRUE(prefs.Commit().IsOk());
}

int64_t Seconds(Platform::Clock::TimePoint time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

// The play time in seconds stored for the player so far.
double StoredPlaySeconds(const fs::path& folder) {
    const std::optional<std::string> record = Stored(folder, "AnalitycTimer");
    if (!record) return 0;
    return nlohmann::json::parse(*record).value("TotalTimeStorage", 0.0);
}

struct AwayProgressTest : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("quillstead-away-test-" + std::to_string(::getpid()));
    void SetUp() override {
        DataLoader::ResetForTests();
        // The game's own log is not what is tested.
        _previousSink = Platform::Log::SetSink([](Platform::LogLevel, std::string_view) {});
    }
    void TearDown() override {
        Platform::Log::SetSink(_previousSink);
        DataLoader::ResetForTests();
        fs::remove_all(folder);
    }

    App::Options Headless(const std::string& name, uint64_t seed) {
        App::Options options;
        options.headless = true;
        options.seed = seed;
        options.seedGiven = true;
        options.dataDir = (folder / name).string();
        return options;
    }

    // A first game that ends just after its wood storage is built, so there is room to fill,
    // with, when asked, the setting switched on by tapping its check box in the settings panel.
    void PlayFirstGame(bool switchOn) {
        App::Options options = Headless("base", 1);
        options.seconds = 900;
        options.build = {"Axe", "Tower", "Workbench", "WoodStorage"};
        App::GameApp app(options);
        ASSERT_TRUE(app.Start());
        WallClock(app);
        bool tapped = !switchOn;
        int framesAfterStorage = -1;
        while (app.Running() && framesAfterStorage < 30) {
            app.Frame(kFrame);
            Platform::Engine& engine = app.GetEngine();
            auto* settings = engine.FindObjectOfType<Game::UI::Control::Setting::SettingController>(true);
            if (!tapped && settings && settings->awayProgressCheckBox && engine.Time() > 5) {
                settings->awayProgressCheckBox->OnPointerClick(Platform::PointerEventData{});
                EXPECT_TRUE(settings->AwayProgressEnabled());
                tapped = true;
            }
            if (framesAfterStorage >= 0) {
                ++framesAfterStorage;
            } else if (BuildingsManager* buildings = engine.FindObjectOfType<BuildingsManager>()) {
                for (BuildingHandler& handler : buildings->Buildings())
                    if (handler.Building() && handler.Building()->Name() == "WoodStorage" &&
                        handler.Building()->BuildingLevel() > 0)
                        framesAfterStorage = 0;
            }
        }
        ASSERT_EQ(framesAfterStorage, 30) << "the wood storage was not built";
        _lastSeen = app.GetEngine().GetClock().UtcNow();
        app.Finish();
        ASSERT_EQ(app.ExitCode(), 0);
        DataLoader::ResetForTests();
    }

    void Copy(const std::string& to) { fs::copy(folder / "base", folder / to, fs::copy_options::recursive); }

    // When the first game ended.
    Platform::Clock::TimePoint FirstGameEnd() const { return _lastSeen; }

    Platform::Clock::TimePoint _lastSeen;
    Platform::Log::Sink _previousSink;
};

}  // namespace

TEST_F(AwayProgressTest, TheTimeAwayGathersWhatAnOpenIdleGameGathersInThatTime) {
    PlayFirstGame(true);
    Copy("away");
    Copy("open");
    const double awayFor = 1200;
    const double playedBefore = StoredPlaySeconds(folder / "away");
    ASSERT_GT(playedBefore, 0.0);

    // Closed for 20 minutes: the next start plays them.
    TribeState afterAway;
    uint64_t frames = 0;
    std::string summary;
    {
        App::GameApp app(Headless("away", 2));
        ASSERT_TRUE(app.Start());
        WallClock(app).Set(FirstGameEnd() + std::chrono::seconds(static_cast<int>(awayFor)));
        AwayProgress* away = app.GetEngine().FindObjectOfType<AwayProgress>();
        ASSERT_NE(away, nullptr);
        auto* title = app.GetEngine().FindObjectOfType<Game::UI::StartScreenUI>();
        ASSERT_NE(title, nullptr);
        bool seenPlaying = false;
        for (int i = 0; i < 3000 && (away->TotalSeconds() == 0 || away->PendingSeconds() > 0); ++i) {
            app.Frame(kFrame);
            if (away->PendingSeconds() > 0) {
                seenPlaying = true;
                // The title screen comes first: the panel waits behind it instead of lying over it.
                EXPECT_FALSE(away->IsShown()) << "the progress panel waits for the title screen";
            }
        }
        EXPECT_TRUE(seenPlaying);
        EXPECT_FALSE(away->IsShown());
        EXPECT_TRUE(away->IsBusy());
        title->startButton->Press();
        for (int i = 0; i < 60 && title->GetGameObject().ActiveInHierarchy(); ++i) app.Frame(kFrame);
        app.Frame(kFrame);
        // The first start's few frames, then the time away to the second (the clock went on
        // while the game started).
        EXPECT_NEAR(away->TotalSeconds(), awayFor, 5.0);
        EXPECT_EQ(away->PendingSeconds(), 0.0);
        EXPECT_TRUE(away->IsShown()) << "the summary stays up until the player closes it";
        summary = away->Summary();
        frames = app.GetEngine().FrameCount();
        afterAway = Capture(app.GetEngine());
        away->Hide();
        EXPECT_FALSE(away->IsShown());
        app.Finish();
        EXPECT_EQ(app.ExitCode(), 0);
    }
    DataLoader::ResetForTests();
    EXPECT_NE(summary.find('+'), std::string::npos) << "the idle tribe stores something in 20 minutes: " << summary;
    // Only the few seconds the game was open count as play time, not the 20 minutes away.
    EXPECT_LT(StoredPlaySeconds(folder / "away") - playedBefore, 30.0);

    // The same start kept open that long with nobody playing.
    TribeState afterOpen;
    {
        App::Options options = Headless("open", 2);
        options.awayProgress = false;
        App::GameApp app(options);
        ASSERT_TRUE(app.Start());
        while (app.GetEngine().FrameCount() < frames) app.Frame(kFrame);
        afterOpen = Capture(app.GetEngine());
        app.Finish();
    }
    ASSERT_FALSE(afterOpen.stored.empty());
    EXPECT_EQ(afterAway, afterOpen);
}

// A construction under way when the game closed is ordered again at the next start, before the
// time away is played, and the time away builds it; its record is then cleared. With the
// setting off it is gone, as before.
TEST_F(AwayProgressTest, AConstructionUnderWayAtQuitIsTakenUpAndBuiltWhileAway) {
    // A player past the tutorial, with the setting on, orders the workbench and quits before it
    // is built.
    StoreLastSeen(folder / "base", 0);
    {
        Platform::Testing::TestWorld world;
        Platform::PrefsStore& prefs = Platform::PrefsStore::Install(world.GetEngine(), (folder / "base").string());
        prefs.SetInt("TutorialProgress", 9);
        ASSERT_TRUE(prefs.Commit().IsOk());
    }
    {
        App::Options options = Headless("base", 3);
        options.build = {"Axe", "Tower", "Workbench"};
        App::GameApp app(options);
        ASSERT_TRUE(app.Start());
        WallClock(app);
        BaseBuilding* workbench = nullptr;
        for (int i = 0; i < 9000 && !(workbench && workbench->ActiveBuildProccess() == BuildingState::ReadyToBuild);
             ++i) {
            app.Frame(kFrame);
            if (BuildingsManager* buildings = app.GetEngine().FindObjectOfType<BuildingsManager>();
                buildings && !workbench)
                for (BuildingHandler& handler : buildings->Buildings())
                    if (handler.Building()->Name() == "Workbench") workbench = handler.Building();
        }
        ASSERT_NE(workbench, nullptr);
        ASSERT_EQ(workbench->ActiveBuildProccess(), BuildingState::ReadyToBuild);
        _lastSeen = app.GetEngine().GetClock().UtcNow();
        app.Finish();
        DataLoader::ResetForTests();
    }
    const std::optional<std::string> record = Stored(folder / "base", AwayProgress::PendingBuildKey);
    ASSERT_TRUE(record);
    EXPECT_EQ(nlohmann::json::parse(*record), (nlohmann::json{{"Building", "Workbench"}, {"Level", 1}}));
    Copy("off");
    {
        Platform::Testing::TestWorld world;
        Platform::PrefsStore& prefs = Platform::PrefsStore::Install(world.GetEngine(), (folder / "off").string());
        prefs.SetInt(AwayProgress::SettingKey, 0);
        ASSERT_TRUE(prefs.Commit().IsOk());
    }

    // Five minutes later.
    auto startAgain = [&](const std::string& name, std::string& summary, std::string& takenUp, int& level) {
        App::GameApp app(Headless(name, 4));
        ASSERT_TRUE(app.Start());
        WallClock(app).Set(FirstGameEnd() + std::chrono::minutes(5));
        AwayProgress* away = app.GetEngine().FindObjectOfType<AwayProgress>();
        ASSERT_NE(away, nullptr);
        for (int i = 0; i < 300 && (away->TotalSeconds() == 0 || away->PendingSeconds() > 0); ++i) app.Frame(kFrame);
        summary = away->Summary();
        takenUp = away->TakenUp();
        for (BuildingHandler& handler : app.GetEngine().FindObjectOfType<BuildingsManager>()->Buildings())
            if (handler.Building()->Name() == "Workbench") level = handler.Building()->BuildingLevel();
        app.Finish();
        DataLoader::ResetForTests();
    };
    std::string summary, takenUp;
    int level = -1;
    startAgain("base", summary, takenUp, level);
    EXPECT_EQ(takenUp, "Workbench level 1");
    EXPECT_EQ(level, 1);
    EXPECT_NE(summary.find("built Workbench level 1"), std::string::npos) << summary;
    const std::optional<std::string> cleared = Stored(folder / "base", AwayProgress::PendingBuildKey);
    ASSERT_TRUE(cleared);
    EXPECT_EQ(nlohmann::json::parse(*cleared).value("Building", "?"), "");

    startAgain("off", summary, takenUp, level);
    EXPECT_EQ(takenUp, "");
    EXPECT_EQ(level, 0);
}

TEST_F(AwayProgressTest, WithTheSettingOffNothingIsPlayed) {
    PlayFirstGame(false);
    App::GameApp app(Headless("base", 2));
    ASSERT_TRUE(app.Start());
    WallClock(app).Set(FirstGameEnd() + std::chrono::hours(3));
    AwayProgress* away = app.GetEngine().FindObjectOfType<AwayProgress>();
    ASSERT_NE(away, nullptr);
    for (int i = 0; i < 300; ++i) app.Frame(kFrame);
    EXPECT_EQ(away->TotalSeconds(), 0.0);
    EXPECT_FALSE(away->IsShown());
    EXPECT_LT(app.GetEngine().Time(), 11.0);
    app.Finish();
}

TEST(AwayTime, IsTheTimeSinceLastSeenCappedAtEightHours) {
    const int64_t now = 1'800'000'000;
    const struct {
        int64_t lastSeen;
        double away;
    } cases[] = {
        {0, 0},                       // never played
        {now + 30, 0},                // the clock went back
        {now, 0},                     //
        {now - 90, 90},               //
        {now - 8 * 3600, 8 * 3600},   //
        {now - 30 * 3600, 8 * 3600},  // capped
    };
    for (const auto& c : cases) EXPECT_EQ(AwayProgress::AwaySeconds(c.lastSeen, now), c.away) << c.lastSeen;
}

// A fixed clock's date (2026-01-01 in every headless run) kept as the last time seen would grant
// the next real game hours away: runs on it, given time away outright or not, and the simulator
// neither read nor write it.
TEST_F(AwayProgressTest, RunsOnAFixedClockAndTheSimulatorLeaveTheLastSeenTimeAlone) {
    const fs::path fresh = folder / "fresh";
    {
        App::Options options = Headless("fresh", 1);
        options.seconds = 20;
        App::GameApp app(options);
        ASSERT_TRUE(app.Start());
        while (app.Running()) app.Frame(kFrame);
        app.Finish();
        ASSERT_EQ(app.ExitCode(), 0);
    }
    DataLoader::ResetForTests();
    EXPECT_EQ(Stored(fresh, AwayProgress::LastSeenKey), std::nullopt);

    const fs::path seen = folder / "seen";
    StoreLastSeen(seen, 1'790'000'000);
    const std::optional<std::string> before = Stored(seen, AwayProgress::LastSeenKey);
    ASSERT_TRUE(before);
    {
        // A simulated absence is played as given, without the stored time.
        App::Options options = Headless("seen", 1);
        options.givenAwaySeconds = 120;
        App::GameApp app(options);
        ASSERT_TRUE(app.Start());
        AwayProgress* away = app.GetEngine().FindObjectOfType<AwayProgress>();
        ASSERT_NE(away, nullptr);
        for (int i = 0; i < 600 && (away->TotalSeconds() == 0 || away->PendingSeconds() > 0); ++i) app.Frame(kFrame);
        EXPECT_EQ(away->TotalSeconds(), 120.0);
        EXPECT_EQ(away->PendingSeconds(), 0.0);
        for (int i = 0; i < 300; ++i) app.Frame(kFrame);
        app.Finish();
        ASSERT_EQ(app.ExitCode(), 0);
    }
    DataLoader::ResetForTests();
    EXPECT_EQ(Stored(seen, AwayProgress::LastSeenKey), before);

    App::Sim::SimulateOptions simulate;
    simulate.hours = 0.01;
    simulate.dataDir = seen.string();
    App::Sim::Report report;
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(App::Sim::RunSimulation(simulate, report, out, {out, false}), 0);
    std::fclose(out);
    DataLoader::ResetForTests();
    EXPECT_EQ(Stored(seen, AwayProgress::LastSeenKey), before);
}

// A clock set back, then put right: the time noted stays the latest one, so the game run while
// the clock was behind grants no extra time away once it is right again.
TEST_F(AwayProgressTest, TheLastSeenTimeNeverMovesBackwards) {
    const fs::path game = folder / "game";
    const int64_t lastSeen = Platform::ManualClock::kDefaultEpochSeconds + 3 * 86400;
    StoreLastSeen(game, lastSeen);
    {
        // Three days behind the time noted.
        App::Options options = Headless("game", 1);
        options.seconds = 20;
        App::GameApp app(options);
        ASSERT_TRUE(app.Start());
        WallClock(app);
        while (app.Running()) app.Frame(kFrame);
        EXPECT_EQ(app.GetEngine().FindObjectOfType<AwayProgress>()->TotalSeconds(), 0.0);
        app.Finish();
    }
    DataLoader::ResetForTests();
    EXPECT_EQ(Stored(game, AwayProgress::LastSeenKey), (nlohmann::json{{"LastSeen", lastSeen}}.dump()));
    {
        // Put right, two minutes after the time noted.
        App::GameApp app(Headless("game", 1));
        ASSERT_TRUE(app.Start());
        WallClock(app).Set(Platform::Clock::TimePoint(std::chrono::seconds(lastSeen + 120)));
        AwayProgress* away = app.GetEngine().FindObjectOfType<AwayProgress>();
        for (int i = 0; i < 600 && (away->TotalSeconds() == 0 || away->PendingSeconds() > 0); ++i) app.Frame(kFrame);
        EXPECT_NEAR(away->TotalSeconds(), 120.0, 5.0);
        const int64_t now = Seconds(app.GetEngine().GetClock().UtcNow());
        app.Finish();
        DataLoader::ResetForTests();
        const std::optional<std::string> noted = Stored(game, AwayProgress::LastSeenKey);
        ASSERT_TRUE(noted);
        const int64_t after = nlohmann::json::parse(*noted).value("LastSeen", int64_t{0});
        EXPECT_GT(after, lastSeen);
        EXPECT_LE(after, now);
    }
}
