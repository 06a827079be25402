/*
 * Drives the ad formats end to end in a simulated world: a test builds a rig, advances time with
 * RunFor or Step, asks for an ad through the ads object, then looks at what the local ad network
 * shows. Results come back three ways: the network's state, the reward callbacks and the analytics
 * lines. Stored preferences and the static building level source are shared state, so a stored
 * play time is written before the rig is created. Close buttons are tapped through the world, and
 * a few steps follow so that the hiding can take effect.
 */
#include "game/core/GameManagerState.hpp"
#include "MonetizationFixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace MonetizationTesting;
using Platform::Testing::TestWorld;

namespace {

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The source is static and outlives a test, so TearDown clears it again; otherwise the
        // next test would inherit this level.
        GameManagerState::CommonBuildingsLevelSource = [] { return 1; };
    }
    void TearDown() override { GameManagerState::CommonBuildingsLevelSource = nullptr; }
    // Total play time stored as if the player had already played this long.
    void PlayedBefore(double seconds) {
        // Writes the play timer's record straight into the preferences as JSON. Call it before
        // creating the rig, as both users do. The reported minutes are cut down to whole ones: 570
        // s is 9.5 minutes and is stored as 9.
        Morlun::Analytics::AnalitycData data;
        data.TotalTimeStorage = seconds;
        data.LastReportedMinutes = static_cast<int>(seconds / 60);
        data.SessionsNum = 1;
        data.FirstRunDate = 1;
        Platform::PrefsStore::Current().SetString("AnalitycTimer", nlohmann::json(data).dump());
    }
    TestWorld world;
};

TEST_F(AdsTest, FreshInstallHasBothSwitchesOnAndStartsTheFormats) {
    MonetizationRig rig = MonetizationRig::Create();
    EXPECT_TRUE(rig.ads->AdsIsEnable());
    EXPECT_TRUE(rig.ads->ForceAdsIsEnable());
    EXPECT_EQ(Platform::PrefsStore::Current().GetInt("EnableAds"), 1);
    EXPECT_EQ(Platform::PrefsStore::Current().GetInt("EnableForceAds"), 1);
    // Two seconds let the network start and the first loads finish; the checks below depend on all
    // formats having had that time.
    world.RunFor(2);
    auto* network = rig.AdNetwork();
    ASSERT_NE(network, nullptr);
    EXPECT_TRUE(network->IsInitialized());
    EXPECT_TRUE(network->IsInterstitialReady(rig.interstitials->AdUnitId()));
    EXPECT_TRUE(rig.rewards->RewardAwailable());
    EXPECT_TRUE(network->BannerShown());
    EXPECT_EQ(network->BannerParameter("adaptive_banner"), "true");
}

// The early try at 9:55 must not use up the window, or the one at 10:01 would show nothing. Two
// tries in a row at 10:01 lead to a single ad, which the one reported line confirms.
TEST_F(AdsTest, NoInterstitialBeforeTenMinutesThenOneTryPerWindow) {
    PlayedBefore(9 * 60 + 30);
    MonetizationRig rig = MonetizationRig::Create();
    world.RunFor(25);  // 9:55 played, the ad is loaded
    rig.ads->TryShowInterstitials();
    EXPECT_FALSE(rig.AdNetwork()->AdShowing()) << "before the tenth minute";
    world.RunFor(6);  // 10:01
    rig.ads->TryShowInterstitials();
    rig.ads->TryShowInterstitials();
    world.Step();
    ASSERT_TRUE(rig.AdNetwork()->AdShowing());
    world.RunFor(5.5);
    TapCentre(world, rig.AdNetwork()->CloseButton());
    world.Step(2);
    EXPECT_FALSE(rig.AdNetwork()->AdShowing());
    EXPECT_EQ(LinesNamed(world, "interstitial").size(), 1u) << "a watched interstitial is reported";
    // 150 real seconds from the try before the next one; the game speed does not shorten them.
    Platform::Time::SetTimeScale(2.0f);
    // About 145.5 s have passed since the try: 5.5 s of watching plus these 140, still short of
    // 150. Counted in doubled game time the wait would already be over, so this check tells the
    // two clocks apart. The 11 s further down carry it past 150.
    world.RunFor(140);
    rig.ads->TryShowInterstitials();
    world.Step();
    EXPECT_FALSE(rig.AdNetwork()->AdShowing());
    world.RunFor(11);
    rig.ads->TryShowInterstitials();
    world.Step();
    EXPECT_TRUE(rig.AdNetwork()->AdShowing());
}

TEST_F(AdsTest, ATryWithoutALoadedAdUsesUpTheWindowAndNoForcedAdsStopsThem) {
    PlayedBefore(10 * 60);
    MonetizationRig::Options empty;
    // With a fill rate of 0 no load succeeds, so the try meets an open window but has no ad to
    // show.
    empty.fillRate = 0;
    MonetizationRig rig = MonetizationRig::Create(empty);
    world.RunFor(2);
    ASSERT_TRUE(rig.interstitials->ReadyToShow());
    rig.ads->TryShowInterstitials();
    EXPECT_FALSE(rig.interstitials->ReadyToShow());
    EXPECT_FALSE(rig.AdNetwork()->AdShowing());
    world.RunFor(151);
    ASSERT_TRUE(rig.interstitials->ReadyToShow());
    rig.ads->StopForceAds();
    rig.ads->TryShowInterstitials();
    // A try that got through would have closed the window, as the first one did. That it is still
    // open shows the request was stopped before reaching the interstitials.
    EXPECT_TRUE(rig.interstitials->ReadyToShow()) << "no try while forced ads are off";
}

TEST_F(AdsTest, AFailedLoadBacksOffTwoFourEightSecondsOfGameTime) {
    MonetizationRig::Options empty;
    empty.fillRate = 0;
    empty.loadDelaySeconds = 1;
    MonetizationRig rig = MonetizationRig::Create(empty);
    world.Step(2);  // the network has started; the first load is under way
    // Loads fail 1 s after they start; reloads wait 2, 4, 8 s: failures at 1, 4, 9, 18 s.
    struct Check {
        double at;
        int attempts;
    };
    // The offsets in the table count from here, after the two starting steps. Samples sit 0.1 s
    // either side of each expected failure, which leaves room for frame rounding.
    const double start = world.GetEngine().UnscaledTime();
    for (const Check& c : {Check{0.9, 0}, Check{1.1, 1}, Check{3.9, 1}, Check{4.1, 2}, Check{8.9, 2}, Check{9.1, 3},
                           Check{17.9, 3}, Check{18.1, 4}}) {
        // Runs up to an absolute moment instead of adding up intervals, so rounding in one run
        // does not pile up in the later ones.
        world.RunFor(start + c.at - world.GetEngine().UnscaledTime());
        EXPECT_EQ(rig.interstitials->RetryAttempt(), c.attempts) << "at " << c.at;
        EXPECT_EQ(rig.rewards->RetryAttempt(), c.attempts) << "at " << c.at;
    }
}

TEST_F(AdsTest, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    MonetizationRig rig = MonetizationRig::Create();
    world.RunFor(2);
    // A list rather than a flag, so that no answer, a refusal and a second answer can all be told
    // apart.
    std::vector<bool> answers;
    auto record = [&](bool ok) { answers.push_back(ok); };

    rig.ads->TryShowReward(record);
    world.RunFor(2);
    ASSERT_TRUE(rig.AdNetwork()->ShowingRewarded());
    TapCentre(world, rig.AdNetwork()->CloseButton());  // closed early
    world.RunFor(2);
    EXPECT_TRUE(answers.empty()) << "closed early: no call back at all";

    ASSERT_TRUE(rig.rewards->RewardAwailable()) << "reloaded after hiding";
    rig.ads->TryShowReward(record);
    // The first video was closed after about 2 s and paid nothing; 5.2 s is long enough for this
    // one to count as watched.
    world.RunFor(5.2);
    TapCentre(world, rig.AdNetwork()->CloseButton());
    world.Step(2);
    EXPECT_EQ(answers, std::vector<bool>{true});

    rig.ads->TryShowReward(record);  // the next one is still loading
    // Checked without stepping the world: when no video is loaded, the refusal arrives inside the
    // call itself.
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

TEST_F(AdsTest, ASecondRewardRequestDuringAVideoIsRefusedAndTheFirstKeepsItsPay) {
    MonetizationRig rig = MonetizationRig::Create();
    world.RunFor(2);
    std::vector<std::string> heard;
    rig.ads->TryShowReward([&](bool ok) { heard.push_back(ok ? "boost paid" : "boost refused"); });
    world.RunFor(1);
    ASSERT_TRUE(rig.AdNetwork()->ShowingRewarded());
    rig.ads->TryShowReward([&](bool ok) { heard.push_back(ok ? "airplane paid" : "airplane refused"); });
    // The refusal is immediate and goes to the second caller. The first callback must stay
    // registered, since the running video still has to pay it.
    EXPECT_EQ(heard, std::vector<std::string>{"airplane refused"});
    world.RunFor(5);
    TapCentre(world, rig.AdNetwork()->CloseButton());
    world.Step(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"airplane refused", "boost paid"}));
    // Once the video is gone, the next request is shown again.
    world.RunFor(2);
    EXPECT_FALSE(rig.rewards->Showing());
    rig.ads->TryShowReward([&](bool ok) { heard.push_back(ok ? "airplane paid" : "airplane refused"); });
    world.Step(2);
    EXPECT_TRUE(rig.AdNetwork()->ShowingRewarded());
}

// With ads stopped, a reward is granted without a video. With no rewards component there is no
// answer at all, whether ads are on or off, so a caller cannot count on being called back.
TEST_F(AdsTest, RewardsWithoutAdsOrWithoutTheComponent) {
    {
        MonetizationRig rig = MonetizationRig::Create();
        rig.ads->StopAds();
        bool answer = false;
        rig.ads->TryShowReward([&](bool ok) { answer = ok; });
        EXPECT_TRUE(answer) << "granted at once, synchronously";
    }
    TestWorld other;
    MonetizationRig::Options none;
    none.withRewards = false;
    MonetizationRig rig = MonetizationRig::Create(none);
    other.RunFor(2);
    int calls = 0;
    rig.ads->TryShowReward([&](bool) { ++calls; });
    rig.ads->StopAds();
    rig.ads->TryShowReward([&](bool) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST_F(AdsTest, BannerHeightFollowsTheWidthTableAndIsZeroWhenHidden) {
    MonetizationRig rig = MonetizationRig::Create();
    struct Case {
        float width, height;
    };
    // Between table entries the height is linear: 900 lies halfway between 720 and 1080, so it
    // gets (292 + 191) / 2 = 241.5. At the wide end it stays flat, with 130 at both 5000 and 8000.
    for (const Case& c : {Case{0, 600}, Case{300, 482.25f}, Case{720, 292}, Case{900, 241.5f}, Case{1080, 191},
                          Case{1440, 140}, Case{5000, 130}, Case{8000, 130}})
        EXPECT_NEAR(rig.banner->HeightAtWidth(c.width), c.height, 1e-3) << c.width;
    EXPECT_EQ(rig.ads->BannerHeight(), 0) << "not shown yet";
    world.RunFor(2);
    // Fixes the width so the expected 191 does not depend on the size of the test's window.
    rig.banner->SetScreenWidthForTests(1080);
    EXPECT_NEAR(rig.ads->BannerHeight(), 191, 1e-3);
    rig.ads->StopAds();
    EXPECT_EQ(rig.ads->BannerHeight(), 0);
    EXPECT_FALSE(rig.AdNetwork()->BannerShown());
}

TEST_F(AdsTest, TheDebuggerOpensFromTheButtonAndNeverShowsTheKey) {
    MonetizationRig rig = MonetizationRig::Create();
    rig.ads->showGUI = true;
    world.RunFor(2);
    const float width = static_cast<float>(Platform::Screen::Get().width);
    TapAt(world, width - 90, 30);
    EXPECT_TRUE(rig.AdNetwork()->DebuggerOpen());
    const std::string key = ProjectSettings()->ads.sdkKey;
    // The mask keeps the first four characters and adds a fixed eight stars, so the text does not
    // give away how long the key is.
    EXPECT_EQ(Platform::Sdk::LocalAdsService::MaskedKey(key), key.substr(0, 4) + "********");
}

}  // namespace
