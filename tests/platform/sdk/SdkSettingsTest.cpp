/*
 * Checks that settings text with a fault is refused with a message made of the source name, the
 * path of the value and the rule it breaks, and that the project's own settings file loads.
 */
#include "platform/sdk/SdkSettings.hpp"

#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using Platform::Sdk::SdkSettings;

TEST(SdkSettingsTest, ABadSettingsFileIsRefusedWithThePlaceNamed) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Leaves the ads object open, so that a case can close it at once or add a field first. Its
    // four ids are filled in to let the reading get as far as the fault under test.
    const std::string ads =
        R"("ads": {"sdkKey": "k", "interstitialAdUnitId": "i", "rewardedAdUnitId": "r", "bannerAdUnitId": "b")";
    const Case cases[] = {
        {"[1]", "s.json: not a JSON object"},
        {R"({"eventTokens": {}})", "s.json: $.ads: an object is required"},
        {R"({"ads": {"sdkKey": ""}, "eventTokens": {}})", "s.json: $.ads.sdkKey: a non-empty text is required"},
    };
    for (const Case& c : cases) {
        auto result = SdkSettings::FromJsonText(c.text, "s.json");
        ASSERT_FALSE(result) << c.text;
        EXPECT_EQ(result.Error(), c.message);
    }
    // "ABC" is both too short and in upper case.
    auto badToken = SdkSettings::FromJsonText("{" + ads + R"(}, "eventTokens": {"timer": "ABC"}})", "s.json");
    ASSERT_FALSE(badToken);
    EXPECT_EQ(badToken.Error(), "s.json: $.eventTokens.timer: a token of 6 lowercase letters or digits is required");
    auto badRate = SdkSettings::FromJsonText("{" + ads + R"(, "fillRate": 2}, "eventTokens": {}})", "s.json");
    ASSERT_FALSE(badRate);
    EXPECT_EQ(badRate.Error(), "s.json: $.ads.fillRate: a number from 0 to 1 is required");
}

TEST(SdkSettingsTest, TheProjectFileHoldsTheKeyTheTestDevicesAndSevenTokens) {
    auto settings = SdkSettings::LoadFile(Platform::Testing::SourcePath("assets/data/SdkSettings.json"));
    ASSERT_TRUE(settings) << settings.Error();
    // These sizes follow the project file, so a device or token added there needs its number
    // changed here.
    EXPECT_EQ(settings.Value().ads.sdkKey.size(), 86u);
    EXPECT_EQ(settings.Value().ads.testDeviceIds.size(), 7u);
    EXPECT_EQ(settings.Value().eventTokens.size(), 7u);
}

}  // namespace
