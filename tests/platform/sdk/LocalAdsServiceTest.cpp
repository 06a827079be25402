/*
 * Runs the local ad network on a test world and compares the events it raises with the events
 * expected. Heard turns events into text lines, so a whole exchange, its order included, is
 * checked by comparing lists. Network ties a world, a service and a Heard together, and its Start
 * must come before a load or show that is meant to succeed. The tests step the world to tell an
 * answer given inside a call from one given on a later frame.
 */
#include "platform/sdk/LocalAdsService.hpp"

#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Platform::Sdk;
using Platform::Testing::TestWorld;

// The network's answers for one interstitial unit, one line each, in order.
struct Heard {
    std::vector<std::string> lines;
    // The handlers hold this Heard's address, so the object must stay where it is once it listens.
    void Listen(AdsService& ads) {
        ads.OnSdkInitializedEvent.Add([this] { lines.push_back("initialised"); });
        ads.OnInterstitialLoadedEvent.Add(
            [this](const std::string& unit, const AdInfo&) { lines.push_back("loaded " + unit); });
        ads.OnInterstitialLoadFailedEvent.Add([this](const std::string& unit, const ErrorInfo& error) {
            lines.push_back("load failed " + unit + ": " + std::to_string(error.code) + " " + error.message);
        });
        ads.OnInterstitialDisplayedEvent.Add(
            [this](const std::string& unit, const AdInfo&) { lines.push_back("displayed " + unit); });
        ads.OnInterstitialAdFailedToDisplayEvent.Add(
            [this](const std::string& unit, const ErrorInfo& error, const AdInfo&) {
                lines.push_back("display failed " + unit + ": " + error.message);
            });
        ads.OnInterstitialHiddenEvent.Add(
            [this](const std::string& unit, const AdInfo&) { lines.push_back("hidden " + unit); });
    }
};

// The local network on a test world, as the game starts it: key, settings, initialisation.
struct Network {
    // The world is declared first because the service is built from its engine; members are
    // destroyed in the reverse order.
    TestWorld world;
    LocalAdsService ads{world.GetEngine()};
    Heard heard;

    Network() { heard.Listen(ads); }
    // The tests pass 0 or 1 for both rates, which keeps chance out of the outcome. Their waits are
    // measured against the 1 s load delay and the 2 s ad set here.
    void Start(double fillRate, double failureRate) {
        AdsSettings settings;
        settings.fillRate = fillRate;
        settings.failureRate = failureRate;
        settings.loadDelaySeconds = 1.0;
        settings.adSeconds = 2.0;
        ads.SetSettings(settings);
        ads.SetSdkKey("key-of-the-test");
        ads.InitializeSdk();
        EXPECT_TRUE(heard.lines.empty()) << "answered inside InitializeSdk";
        world.Step(1);
        EXPECT_TRUE(ads.IsInitialized());
    }
};

TEST(LocalAdsServiceTest, WithoutAnSdkKeyTheNetworkNeverStarts) {
    Network network;
    network.ads.InitializeSdk();
    // With no key the start was refused, so this load raises no event at all, not even a failure.
    network.ads.LoadInterstitial("inter");
    network.world.RunFor(3);
    EXPECT_FALSE(network.ads.IsInitialized());
    EXPECT_TRUE(network.heard.lines.empty());
    EXPECT_TRUE(
        network.world.HasLine(Platform::LogLevel::Error, "ads: the SDK key is not set; the ad network does not start"));
    network.ads.CreateBanner("banner");
    network.ads.ShowBanner("banner");
    EXPECT_FALSE(network.ads.BannerShown());
    EXPECT_TRUE(
        network.world.HasLine(Platform::LogLevel::Error, "ads: a banner was asked for before the ad network started"));
}

// Every answer comes on a later frame, never inside the call: a load once the load delay has
// passed, filled or not; a show's display or its failure; the hiding once the card is closed.
TEST(LocalAdsServiceTest, LoadsAndShowsAreAnsweredLaterWithWhatHappened) {
    struct Case {
        const char* name;
        double fillRate, failureRate;
        std::vector<std::string> heard;
    } cases[] = {
        {"filled", 1, 0, {"initialised", "loaded inter", "displayed inter", "hidden inter"}},
        {"no fill",
         0,
         0,
         {"initialised", "load failed inter: 204 No fill", "display failed inter: The ad could not be displayed"}},
        {"display fails", 1, 1, {"initialised", "loaded inter", "display failed inter: The ad could not be displayed"}},
    };
    for (const Case& c : cases) {
        Network network;
        network.Start(c.fillRate, c.failureRate);
        network.ads.LoadInterstitial("inter");
        // 0.9 s is short of the 1 s delay, so the one line heard is still "initialised"; the
        // further 0.2 s makes 1.1 s and brings the load's answer.
        network.world.RunFor(0.9);
        EXPECT_EQ(network.heard.lines.size(), 1u) << c.name << ": answered before the load delay";
        network.world.RunFor(0.2);
        const size_t beforeShow = network.heard.lines.size();
        network.ads.ShowInterstitial("inter");
        EXPECT_EQ(network.heard.lines.size(), beforeShow) << c.name << ": answered inside the show";
        network.world.Step(2);
        // The filled case alone ends in "hidden inter", so the last expected line also tells
        // whether a card should be up at this point.
        EXPECT_EQ(network.ads.AdShowing(), c.heard.back() == "hidden inter") << c.name;
        // 2.1 s outlasts the 2 s ad before the card is closed. In the two cases without a card,
        // Close must add no line.
        network.world.RunFor(2.1);
        network.ads.Close();
        network.world.Step(2);
        EXPECT_FALSE(network.ads.AdShowing()) << c.name;
        EXPECT_EQ(network.heard.lines, c.heard) << c.name;
    }
}

// One card at a time: a second unit's show while a card is up fails, and the first card stays.
TEST(LocalAdsServiceTest, ASecondShowWhileACardIsUpFailsAndLeavesTheCard) {
    Network network;
    network.Start(1, 0);
    network.ads.LoadInterstitial("first");
    network.ads.LoadInterstitial("second");
    network.world.RunFor(1.1);
    network.ads.ShowInterstitial("first");
    // Both units have loaded after 1.1 s, so this show fails because of the first card and not for
    // want of an ad.
    network.ads.ShowInterstitial("second");
    network.world.Step(2);
    EXPECT_TRUE(network.ads.AdShowing());
    EXPECT_EQ(network.heard.lines.back(), "display failed second: Another ad is showing");
    EXPECT_FALSE(network.ads.IsInterstitialReady("second")) << "a failed show uses up the loaded ad";
}

}  // namespace
