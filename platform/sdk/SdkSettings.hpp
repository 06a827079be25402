#pragma once

#include "platform/data/Result.hpp"

#include <string>
#include <utility>
#include <vector>

namespace Platform::Sdk {

// The values the external services are configured with, an authored data asset
// (assets/data/SdkSettings.json). Keys and tokens live only there, never in code:
//   { "ads": { "sdkKey": "...", "testDeviceIds": ["..."], "interstitialAdUnitId": "...",
//              "rewardedAdUnitId": "...", "bannerAdUnitId": "...",
//              "fillRate": 1.0, "loadDelaySeconds": 1.5, "failureRate": 0.0, "adSeconds": 5 },
//     "eventTokens": { "progress": "abc123", ... } }
struct AdsSettings {
    std::string sdkKey;
    std::vector<std::string> testDeviceIds;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId;
    double fillRate = 1.0;          // share of loads that find an ad, 0..1
    double loadDelaySeconds = 1.5;  // real seconds a load takes
    double failureRate = 0.0;       // share of shows that fail to display, 0..1
    double adSeconds = 5.0;         // how long an ad card counts down
};

struct SdkSettings {
    AdsSettings ads;
    // Event name to its token, ordered by name.
    std::vector<std::pair<std::string, std::string>> eventTokens;

    // The token of a named event, or empty.
    std::string EventToken(const std::string& name) const;

    // A bad file is refused with a message naming the source and the JSON path.
    static Data::Result<SdkSettings> FromJsonText(const std::string& text, const std::string& sourceName);
    static Data::Result<SdkSettings> LoadFile(const std::string& path);
};

}  // namespace Platform::Sdk
