// Progress while the game was closed: with the setting on, the next start plays the time away,
// and the tribe ends exactly where an open, untouched game of the same length and seed would
// be; with the setting off nothing is played; the time away is capped.
#include "game/ui/AwayProgress.hpp"

#include "app/GameApp.hpp"
#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildingHandler.hpp"
#include "game/buildings/BuildingsManager.hpp"
#include "game/buildings/ResourceStorage.hpp"
#include "game/people/PeopleController.hpp"
#include "game/people/PeoplesManager.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/ui/GlobalCanvasController.hpp"
#include "game/ui/SettingController.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/Clock.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/PointerHandler.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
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

    // Closed for 20 minutes: the next start plays them.
    TribeState afterAway;
    uint64_t frames = 0;
    std::string summary;
    {
        App::GameApp app(Headless("away", 2));
        ASSERT_TRUE(app.Start());
        auto* clock = dynamic_cast<Platform::ManualClock*>(&app.GetEngine().GetClock());
        ASSERT_NE(clock, nullptr);
        clock->Set(FirstGameEnd() + std::chrono::seconds(static_cast<int>(awayFor)));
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

TEST_F(AwayProgressTest, WithTheSettingOffNothingIsPlayed) {
    PlayFirstGame(false);
    App::GameApp app(Headless("base", 2));
    ASSERT_TRUE(app.Start());
    dynamic_cast<Platform::ManualClock&>(app.GetEngine().GetClock()).Set(FirstGameEnd() + std::chrono::hours(3));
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
