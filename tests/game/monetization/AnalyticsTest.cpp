/*
 * Checks the play timer, the event sender and the social activation by reading back what they
 * leave behind: the recorded analytics lines, the log and the stored timer record. Time passes
 * only when a test runs the world, which makes minutes, pauses and sessions exact. The timer picks
 * up its record when the rig is created, so tests that need a certain history write it to the
 * preferences first. After a restart the store has to be installed again before a new rig is
 * built.
 */
#include "game/core/GameManagerState.hpp"
#include "game/monetization/SocialSdkManager.hpp"
#include "MonetizationFixture.hpp"
#include "platform/prefs/PrefsStore.hpp"

#include <gtest/gtest.h>

#include <limits>

using namespace MonetizationTesting;
using Platform::Testing::TestWorld;

namespace {

// Builds the expected parameters with the keys in the order given, since ordered_json keeps
// insertion order. Comparing dumped text therefore also checks the order. Values are strings,
// numbers included.
nlohmann::ordered_json Params(std::vector<std::pair<std::string, std::string>> pairs) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (auto& [k, v] : pairs) object[k] = v;
    return object;
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This 4 is the "level" value expected in the progress, reward and purchase events below.
        GameManagerState::CommonBuildingsLevelSource = [] { return 4; };
        InstallStore();
    }
    // The store on disk, so that a restart reads what the last run wrote.
    void InstallStore() { Platform::PrefsStore::Install(world.GetEngine(), world.DataDir()); }
    void TearDown() override { GameManagerState::CommonBuildingsLevelSource = nullptr; }
    TestWorld world;
};

TEST_F(AnalyticsTest, FreshInstallOpensSessionOneWithoutATimerEvent) {
    AnalyticsRig rig = AnalyticsRig::Create();
    const auto* data = rig.timer->Data();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->SessionsNum, 1);
    // An exact comparison, which holds because the world has not been advanced since the rig was
    // created.
    EXPECT_EQ(data->FirstRunDate, Morlun::Analytics::ToTicks(Platform::Time::UtcNow()));
    EXPECT_EQ(data->LastReportedMinutes, 0);
    EXPECT_TRUE(rig.sender->IsLoaded());
    world.Step(3);
    EXPECT_TRUE(LinesNamed(world, "timer").empty());
    EXPECT_TRUE(Platform::PrefsStore::Current().HasKey("AnalitycTimer"));
}

TEST_F(AnalyticsTest, MinutesRunOnRealTimeEvenWhenTheGameSpeedIsDoubled) {
    AnalyticsRig rig = AnalyticsRig::Create();
    Platform::Time::SetTimeScale(2.0f);
    // At double speed 59 real seconds are 118 game seconds, so a timer on game time would already
    // have completed a minute here.
    world.RunFor(59.0);
    EXPECT_EQ(rig.timer->CompletedMinuts(), 0);
    EXPECT_TRUE(LinesNamed(world, "timer").empty());
    world.RunFor(1.5);
    EXPECT_EQ(rig.timer->CompletedMinuts(), 1);
    auto timer = LinesNamed(world, "timer");
    ASSERT_EQ(timer.size(), 1u);
    EXPECT_EQ(timer[0]["token"], "m1n8tz");
    EXPECT_EQ(timer[0]["parameters"], Params({{"time", "1"}}));
    EXPECT_EQ(timer[0]["time"], Platform::Sdk::LocalAttributionService::UtcText(Platform::Time::UtcNow()));
    EXPECT_TRUE(world.HasLine(Platform::LogLevel::Error, "[ANALITYC_EVENT]: TIMER"));
}

// The limit for a new session lies above 180 s and no higher than 300 s. Play time adds up around
// the pause: 30 + 20 = 50 s is no full minute, and 11 s more make 61. Had a 180 s pause been
// counted, three minutes would show up at once.
TEST_F(AnalyticsTest, ShortPauseKeepsTheSessionALongOneStartsANewOneAndPausedTimeIsNotCounted) {
    struct Case {
        double pauseSeconds;
        int sessions;
    };
    for (const Case& c : {Case{180, 1}, Case{300, 2}, Case{3600, 2}}) {
        // A world of its own for each case, so the session count starts over; otherwise the third
        // case would go on from the second.
        TestWorld local;
        AnalyticsRig rig = AnalyticsRig::Create();
        local.RunFor(30);
        local.GetEngine().SendApplicationPause(true);
        EXPECT_FALSE(rig.timer->IsSessionActive());
        local.RunFor(c.pauseSeconds);
        local.GetEngine().SendApplicationPause(false);
        EXPECT_EQ(rig.timer->CurrentSessionNum(), c.sessions) << c.pauseSeconds;
        local.RunFor(20);
        EXPECT_EQ(rig.timer->CompletedMinuts(), 0) << "paused time counted, pause " << c.pauseSeconds;
        local.RunFor(11);
        EXPECT_EQ(rig.timer->CompletedMinuts(), 1) << c.pauseSeconds;
    }
}

TEST_F(AnalyticsTest, PlayTimeAndSessionsSurviveARestart) {
#if defined(__EMSCRIPTEN__)
    // The stored values live in the page's storage in the browser build; node has none, so a
    // restart there starts from nothing.
    GTEST_SKIP() << "needs the page's storage";
#endif
    // The returned rig is dropped at once, yet the timer goes on counting: its objects belong to
    // the world, not to this handle.
    AnalyticsRig::Create();
    world.RunFor(45);
    world.Restart();
    InstallStore();
    world.RunFor(400);  // the game was closed for a while: a new session
    AnalyticsRig rig = AnalyticsRig::Create();
    EXPECT_EQ(rig.timer->CurrentSessionNum(), 2);
    // 45 s from before the restart plus 16 s make 61, one full minute. Without the stored total
    // there would be none, and with the 400 closed seconds counted there would be several.
    world.RunFor(16);
    EXPECT_EQ(rig.timer->CompletedMinuts(), 1);
}

TEST_F(AnalyticsTest, NoTimerEventsFromTheSixHundredthMinute) {
    Morlun::Analytics::AnalitycData data;
    // 35,990 s, ten seconds short of minute 600. The 120 s run goes well past that mark, and the
    // completed count still stays at 599.
    data.TotalTimeStorage = 599 * 60 + 50;
    data.LastReportedMinutes = 599;
    data.SessionsNum = 3;
    data.FirstRunDate = 1;
    Platform::PrefsStore::Current().SetString("AnalitycTimer", nlohmann::json(data).dump());
    AnalyticsRig rig = AnalyticsRig::Create();
    world.RunFor(120);
    EXPECT_EQ(rig.timer->CompletedMinuts(), 599);
    EXPECT_TRUE(LinesNamed(world, "timer").empty());
}

TEST_F(AnalyticsTest, AStoredRecordWithNumbersOutOfRangeIsRefused) {
    // Numbers the record's fields cannot hold are not converted into some other value: the text
    // is refused, and the timer starts a fresh record.
    const char* texts[] = {
        R"({"FirstRunDate":6.387e40})",   R"({"LastReportedMinutes":4294967296})",
        R"({"SessionsNum":-1e300})",      R"({"LastSessionTime":18446744073709551615})",
        R"({"TotalTimeStorage":"long"})",
    };
    for (const char* text : texts) {
        world.Restart();
        InstallStore();
        // Clears the log so that the error found below belongs to this text and not to the one
        // before.
        world.ClearLogs();
        Platform::PrefsStore::Current().SetString("AnalitycTimer", text);
        AnalyticsRig rig = AnalyticsRig::Create();
        EXPECT_EQ(rig.timer->CurrentSessionNum(), 1) << text;
        EXPECT_TRUE(world.HasLineContaining(Platform::LogLevel::Error, "does not hold a readable record")) << text;
    }
}

TEST_F(AnalyticsTest, ASessionEndedPastTheClocksRangeIsReadWithoutOverflow) {
    // A clock set far ahead once: the stored end of the last session lies past what the clock can
    // count. It reads as the clock's last moment (a pause that has not begun yet: the same session).
    Morlun::Analytics::AnalitycData data;
    data.FirstRunDate = 1;
    data.SessionsNum = 4;
    // Subtracting this from the present gives a large negative pause, which must not count as a
    // long one: the session number stays 4 instead of moving on to 5.
    data.LastSessionTime = std::numeric_limits<int64_t>::max();
    Platform::PrefsStore::Current().SetString("AnalitycTimer", nlohmann::json(data).dump());
    AnalyticsRig rig = AnalyticsRig::Create();
    world.Step(3);
    EXPECT_EQ(rig.timer->CurrentSessionNum(), 4);
}

TEST_F(AnalyticsTest, AStoredPlayTimeOfAnySizeIsNoMinuteToReport) {
    // Totals no int can count in minutes, far above or below: no timer event, and no conversion
    // out of range on the way.
    for (double total : {8.7e11, 1e300, -1e300}) {
        world.Restart();
        InstallStore();
        Morlun::Analytics::AnalitycData data;
        data.TotalTimeStorage = total;
        data.FirstRunDate = 1;
        Platform::PrefsStore::Current().SetString("AnalitycTimer", nlohmann::json(data).dump());
        AnalyticsRig rig = AnalyticsRig::Create();
        world.RunFor(2);
        EXPECT_TRUE(LinesNamed(world, "timer").empty()) << total;
        EXPECT_EQ(rig.timer->CompletedMinuts(), 0) << total;
    }
}

// Shows how arguments become parameters: name and number are joined as "Tower_3", the flag turns
// into "win" or "lose", and step 7 is padded to "007". The time is "0" throughout because the
// world is never advanced.
TEST_F(AnalyticsTest, EventsCarryTheirParametersInOrderUnderTheirTokens) {
    AnalyticsRig rig = AnalyticsRig::Create();
    auto& s = *rig.sender;
    s.SendProgress(3, "Tower", true);
    s.SendProgress(2, "Axe", false);
    s.SendTutorialProgress("build_axe", 7);
    s.SendWatchInterstitialsComplete();
    s.SendCompleteWatchingRewardVideo("time_booster");
    auto lines = AnalyticsLines(world);
    // Must be an ASSERT: the loop below indexes the expected table by line number, so a sixth line
    // would read past its end.
    ASSERT_EQ(lines.size(), 5u);
    struct Expected {
        const char* name;
        const char* token;
        nlohmann::ordered_json parameters;
    };
    const Expected expected[] = {
        {"progress", "p7rg2k", Params({{"level", "4"}, {"place_name", "Tower_3"}, {"status", "win"}, {"time", "0"}})},
        {"progress", "p7rg2k", Params({{"level", "4"}, {"place_name", "Axe_2"}, {"status", "lose"}, {"time", "0"}})},
        {"tutorial", "t4ut9q",
         Params({{"step", "007"}, {"step_name", "build_axe"}, {"status", "completed"}, {"time", "0"}})},
        {"interstitial", "i8nt4s", Params({{"time", "0"}})},
        {"reward", "r5wd7v", Params({{"placement", "time_booster"}, {"time", "0"}, {"level", "4"}})},
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["name"], expected[i].name) << i;
        EXPECT_EQ(lines[i]["token"], expected[i].token) << i;
        EXPECT_EQ(lines[i]["parameters"].dump(), expected[i].parameters.dump()) << i;
    }
    for (const char* tag : {"[ANALITYC_EVENT]: PROGRESS", "[ANALITYC_EVENT]: TUTORIAL",
                            "[ANALITYC_EVENT]: INTERSTITIAL", "[ANALITYC_EVENT]: REWARD"})
        EXPECT_TRUE(world.HasLine(Platform::LogLevel::Error, tag)) << tag;
}

// The mark that a purchase has been made is kept in the store, so it has to survive the restart.
// The first run leaves two lines and the second adds one, three in all; a lost mark would make it
// four.
TEST_F(AnalyticsTest, OnlyTheFirstPurchaseEverIsPrecededByTheFirstPurchaseEvent) {
#if defined(__EMSCRIPTEN__)
    // The stored values live in the page's storage in the browser build; node has none, so a
    // restart there starts from nothing.
    GTEST_SKIP() << "needs the page's storage";
#endif
    {
        AnalyticsRig rig = AnalyticsRig::Create();
        // The price is sent as text with two decimals, so 1.5 becomes "1.50".
        rig.sender->SendPurchase(1.5, "USD", "No ads", "com.dravol.quillstead.noads", "T-1");
        auto lines = AnalyticsLines(world);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0]["name"], "first_purchase");
        EXPECT_EQ(lines[1]["name"], "purchase");
        EXPECT_EQ(lines[1]["parameters"].dump(), Params({{"currency", "USD"},
                                                         {"revenue", "1.50"},
                                                         {"sku", "No ads"},
                                                         {"productId", "com.dravol.quillstead.noads"},
                                                         {"time", "0"},
                                                         {"transaction_id", "T-1"},
                                                         {"level", "4"}})
                                                     .dump());
    }
    world.Step();
    world.Restart();
    InstallStore();
    AnalyticsRig rig = AnalyticsRig::Create();
    rig.sender->SendPurchase(0.99, "EUR", "Airdrop", "com.dravol.quillstead.airdrop_1", "T-2");
    auto lines = AnalyticsLines(world);
    ASSERT_EQ(lines.size(), 3u);  // the earlier run's lines are kept
    EXPECT_EQ(lines[2]["name"], "purchase");
    EXPECT_EQ(lines[2]["parameters"]["revenue"], "0.99");
}

TEST_F(AnalyticsTest, WhileTestingEventsAreLoggedButNotSent) {
    AnalyticsRig rig = AnalyticsRig::Create();
    // Set before the first event. The 61 s run then completes a minute, so the timer's own event
    // is covered as well as one sent by hand.
    rig.sender->isTest = true;
    rig.sender->SendProgress(1, "Axe", true);
    world.RunFor(61);
    EXPECT_TRUE(world.HasLine(Platform::LogLevel::Error, "[ANALITYC_EVENT]: PROGRESS"));
    EXPECT_TRUE(world.HasLine(Platform::LogLevel::Error, "[ANALITYC_EVENT]: TIMER"));
    EXPECT_TRUE(AnalyticsLines(world).empty());
}

TEST_F(AnalyticsTest, TheSocialServiceIsActivatedAtStartAndOnEveryResume) {
    Platform::GameObject::Create("Social").AddComponent<SocialSdkManager>();
    // Lets the component start before the pause, so that the activation at start and the one on
    // resume are separate. Two lines in total also mean that going into the pause adds none.
    world.Step(2);
    world.GetEngine().SendApplicationPause(true);
    world.GetEngine().SendApplicationPause(false);
    auto lines = LinesNamed(world, "activate_app");
    EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
