/*
 * Turns a JSON text into checked SDK settings: ad keys, ad unit ids, simulation rates and a table
 * of event tokens. LoadFile reads the file and hands its text to FromJsonText, which uses the
 * small readers for each field and stops at the first error. A failure names the source and the
 * JSON path of the bad value, and no partly filled settings are returned.
 */
#include "platform/sdk/SdkSettings.hpp"

#include <nlohmann/json.hpp>

#include <cctype>
#include <fstream>
#include <sstream>

namespace Platform::Sdk {

namespace {

using Json = nlohmann::json;
using SettingsResult = Data::Result<SdkSettings>;

// For required texts. On failure out stays untouched and error holds the path and the rule, to
// which the caller's fail adds the source name.
bool ReadText(const Json& object, const char* key, std::string& out, std::string& error, const std::string& at) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string() || it->get<std::string>().empty()) {
        error = at + "." + key + ": a non-empty text is required";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// For optional numbers from 0 to max, both ends included. A missing key counts as success, but a
// present value of the wrong type or range is an error: fillRate 1.5 with max 1 gives
// "$.ads.fillRate: a number from 0 to 1 is required".
bool ReadShare(const Json& object, const char* key, double& out, double max, std::string& error,
               const std::string& at) {
    auto it = object.find(key);
    if (it == object.end()) return true;  // the default stays
    if (!it->is_number() || it->get<double>() < 0 || it->get<double>() > max) {
        error = at + "." + key + ": a number from 0 to " + std::to_string(static_cast<int>(max)) + " is required";
        return false;
    }
    out = it->get<double>();
    return true;
}

bool IsToken(const std::string& token) {
    if (token.size() != 6) return false;
    // The casts matter because islower and isdigit are undefined for negative char values.
    // "abc123" passes, while "ABC123" and "abc12" are refused.
    for (char c : token)
        if (!(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)))) return false;
    return true;
}

}  // namespace

std::string SdkSettings::EventToken(const std::string& name) const {
    for (const auto& [eventName, token] : eventTokens)
        if (eventName == name) return token;
    // An unknown event gives an empty text. A loaded token has 6 characters, so the two cannot be
    // confused.
    return {};
}

SettingsResult SdkSettings::FromJsonText(const std::string& text, const std::string& sourceName) {
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return SettingsResult::Fail(sourceName + ": not a JSON object");
    SdkSettings settings;
    std::string error;
    // Captures error by reference, so it reports what the failing reader has just written.
    auto fail = [&] { return SettingsResult::Fail(sourceName + ": " + error); };

    auto ads = root.find("ads");
    if (ads == root.end() || !ads->is_object())
        return SettingsResult::Fail(sourceName + ": $.ads: an object is required");
    AdsSettings& a = settings.ads;
    if (!ReadText(*ads, "sdkKey", a.sdkKey, error, "$.ads")) return fail();
    if (!ReadText(*ads, "interstitialAdUnitId", a.interstitialAdUnitId, error, "$.ads")) return fail();
    if (!ReadText(*ads, "rewardedAdUnitId", a.rewardedAdUnitId, error, "$.ads")) return fail();
    if (!ReadText(*ads, "bannerAdUnitId", a.bannerAdUnitId, error, "$.ads")) return fail();
    if (!ReadShare(*ads, "fillRate", a.fillRate, 1, error, "$.ads")) return fail();
    if (!ReadShare(*ads, "failureRate", a.failureRate, 1, error, "$.ads")) return fail();
    // Both times are limited to 600 seconds, whereas the two rates above are shares from 0 to 1.
    if (!ReadShare(*ads, "loadDelaySeconds", a.loadDelaySeconds, 600, error, "$.ads")) return fail();
    if (!ReadShare(*ads, "adSeconds", a.adSeconds, 600, error, "$.ads")) return fail();
    auto devices = ads->find("testDeviceIds");
    // The list may be missing, which leaves testDeviceIds as it was, but one entry that is not
    // text fails the whole load.
    if (devices != ads->end()) {
        if (!devices->is_array()) return SettingsResult::Fail(sourceName + ": $.ads.testDeviceIds: a list is required");
        for (size_t i = 0; i < devices->size(); ++i) {
            const Json& id = (*devices)[i];
            if (!id.is_string())
                return SettingsResult::Fail(sourceName + ": $.ads.testDeviceIds[" + std::to_string(i) +
                                            "]: a text is required");
            a.testDeviceIds.push_back(id.get<std::string>());
        }
    }

    // Unlike the device list this object must be there, though it may be empty.
    auto tokens = root.find("eventTokens");
    if (tokens == root.end() || !tokens->is_object())
        return SettingsResult::Fail(sourceName + ": $.eventTokens: an object is required");
    for (auto it = tokens->begin(); it != tokens->end(); ++it) {
        if (!it.value().is_string() || !IsToken(it.value().get<std::string>()))
            return SettingsResult::Fail(sourceName + ": $.eventTokens." + it.key() +
                                        ": a token of 6 lowercase letters or digits is required");
        // nlohmann::json keeps object keys sorted, so the tokens are stored in order of event
        // name, not in file order.
        settings.eventTokens.emplace_back(it.key(), it.value().get<std::string>());
    }
    return SettingsResult::Ok(std::move(settings));
}

SettingsResult SdkSettings::LoadFile(const std::string& path) {
    // Binary mode passes the bytes to the parser without newline conversion.
    std::ifstream file(path, std::ios::binary);
    if (!file) return SettingsResult::Fail(path + ": cannot be read");
    std::ostringstream text;
    text << file.rdbuf();
    return FromJsonText(text.str(), path);
}

}  // namespace Platform::Sdk
