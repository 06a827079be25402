/*
 * Builds the analytics, ads and purchase components in code and wires them together, so that tests
 * can run them without loading a scene. MonetizationRig starts from an AnalyticsRig, hands its
 * sender to the ads controller, and then hands both to the purchase manager. What the components
 * did is read back from the analytics file in the world's data folder. The rigs hold bare pointers
 * to components they do not own, so a rig is of no use once its world has restarted.
 */
#pragma once

#include "game/monetization/AnalyticsTimerService.hpp"
#include "game/monetization/AttributionEventSender.hpp"
#include "platform/data/BackgroundWriter.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/sdk/AttributionService.hpp"
#include "tests/support/TestWorld.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace MonetizationTesting {

// A settings file that cannot be loaded throws with the loader's message, so the test stops there
// instead of running on defaults. The result is const; a caller that wants other values copies it
// first, as MonetizationRig does.
inline std::shared_ptr<const Platform::Sdk::SdkSettings> ProjectSettings() {
    auto settings = Platform::Sdk::SdkSettings::LoadFile(Platform::Testing::SourcePath("assets/data/SdkSettings.json"));
    if (!settings) throw std::runtime_error(settings.Error());
    return std::make_shared<const Platform::Sdk::SdkSettings>(std::move(settings).Value());
}

// The analytics lines written so far (waits for the background writer first).
inline std::vector<nlohmann::ordered_json> AnalyticsLines(const Platform::Testing::TestWorld& world) {
    // Lines may still be queued in the writer; without this wait the file could lack the newest
    // ones and counts would vary from run to run.
    Platform::Data::BackgroundWriter::Current().WaitAll();
    std::vector<nlohmann::ordered_json> lines;
    // A file that does not exist yet gives an empty list, since the first getline fails. A line
    // that is not JSON throws from parse.
    std::ifstream file(world.DataDir() + "/" + Platform::Sdk::LocalAttributionService::FileName);
    std::string line;
    while (std::getline(file, line)) lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
}

// Keeps the order of the file and reads it from the start on each call, so counts add up over a
// whole test, restarts included, unless the file is removed in between.
inline std::vector<nlohmann::ordered_json> LinesNamed(const Platform::Testing::TestWorld& world,
                                                      const std::string& name) {
    std::vector<nlohmann::ordered_json> named;
    for (auto& line : AnalyticsLines(world))
        if (line["name"] == name) named.push_back(line);
    return named;
}

// The analytics object as the scene has it: the timer and the sender on one object.
struct AnalyticsRig {
    Morlun::Analytics::AnalyticsTimerService* timer = nullptr;
    Morlun::Analytics::AttributionEventSender* sender = nullptr;

    // With init false the sender is wired but not started, which leaves the caller room to change
    // it before calling Init.
    static AnalyticsRig Create(bool init = true) {
        AnalyticsRig rig;
        Platform::GameObject& object = Platform::GameObject::Create("Analytics");
        rig.timer = &object.AddComponent<Morlun::Analytics::AnalyticsTimerService>();
        rig.sender = &object.AddComponent<Morlun::Analytics::AttributionEventSender>();
        // The timer and the settings are assigned before Init, so the sender has both when it
        // starts.
        rig.sender->timerService = Platform::Ref<Morlun::Analytics::AnalyticsTimerService>(rig.timer);
        rig.sender->sdkSettings = ProjectSettings();
        if (init) rig.sender->Init();
        return rig;
    }
};

}  // namespace MonetizationTesting

#include "game/monetization/AdsController.hpp"
#include "game/monetization/IAPManager.hpp"
#include "platform/input/InputQueue.hpp"
#include "platform/input/PointerRouter.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/render/Screen.hpp"
#include "platform/sdk/LocalAdsService.hpp"
#include "platform/ui/UiSystem.hpp"

namespace MonetizationTesting {

// Returned by value, so a test can change its own catalogue without affecting another rig.
inline Platform::Sdk::StoreCatalogue ProjectCatalogue() {
    auto catalogue =
        Platform::Sdk::StoreCatalogue::LoadFile(Platform::Testing::SourcePath("assets/data/StoreProducts.json"));
    if (!catalogue) throw std::runtime_error(catalogue.Error());
    return std::move(catalogue).Value();
}

// Everything the game manager starts when it wakes, in its order: analytics, ads, purchases.
struct MonetizationRig {
    AnalyticsRig analytics;
    Morlun::Monetizate::GameInterstitials* interstitials = nullptr;
    Morlun::Monetizate::GameReward* rewards = nullptr;
    Morlun::Monetizate::Banner* banner = nullptr;
    AdsController* ads = nullptr;
    IAPManager* iap = nullptr;

    struct Options {
        double fillRate = 1.0;
        double loadDelaySeconds = 1.5;
        double adSeconds = 5;
        // Copied into the catalogue as the store's answer to a purchase; the tests also use
        // "failed" and "deferred".
        std::string storeOutcome = "dialog";
        bool withRewards = true;
        // As the game manager has it: purchases wait until the game has loaded.
        bool holdUntilLoaded = false;
    };

    static MonetizationRig Create(const Options& options) {
        MonetizationRig rig;
        rig.analytics = AnalyticsRig::Create();
        // A copy of the project settings takes the overrides, so only the ads controller sees
        // them; the analytics sender keeps the set it was given.
        auto settings = std::make_shared<Platform::Sdk::SdkSettings>(*ProjectSettings());
        settings->ads.fillRate = options.fillRate;
        settings->ads.loadDelaySeconds = options.loadDelaySeconds;
        settings->ads.adSeconds = options.adSeconds;
        Platform::GameObject& adsObject = Platform::GameObject::Create("Ads");
        rig.interstitials = &adsObject.AddComponent<Morlun::Monetizate::GameInterstitials>();
        // Without rewards the pointer stays null, and the ads controller is given that null below.
        if (options.withRewards) rig.rewards = &adsObject.AddComponent<Morlun::Monetizate::GameReward>();
        rig.banner = &adsObject.AddComponent<Morlun::Monetizate::Banner>();
        rig.ads = &adsObject.AddComponent<AdsController>();
        rig.ads->interstitials = rig.interstitials;
        rig.ads->rewards = rig.rewards;
        rig.ads->banner = rig.banner;
        rig.ads->sdkSettings = settings;
        auto catalogue = std::make_shared<Platform::Sdk::StoreCatalogue>(ProjectCatalogue());
        catalogue->outcome = options.storeOutcome;
        rig.iap = &Platform::GameObject::Create("IAP").AddComponent<IAPManager>();
        rig.iap->storeProducts = catalogue;
        // Ads start before purchases because the purchase manager is handed the ads controller.
        // The fields assigned above have to be complete by then.
        rig.ads->Init(rig.analytics.sender);
        // The hold must be in place before Init starts the store, or a receipt still pending from
        // an earlier run could be granted before the game has loaded.
        if (options.holdUntilLoaded) rig.iap->HoldPurchasesUntilLoaded();
        rig.iap->Init(rig.analytics.sender, rig.ads);
        return rig;
    }
    // A separate overload takes the place of a default argument: Options has member initializers,
    // and GCC and Clang reject a default argument that needs them before the enclosing class is
    // complete.
    static MonetizationRig Create() { return Create(Options()); }

    // Gives null when no ad service is registered, which is how a test sees that the network was
    // not started. Store() instead throws std::bad_cast when the service has another type.
    Platform::Sdk::LocalAdsService* AdNetwork() const {
        return dynamic_cast<Platform::Sdk::LocalAdsService*>(
            Platform::Engine::Current().FindService<Platform::Sdk::AdsService>());
    }
    Platform::Sdk::LocalStoreService& Store() const {
        return dynamic_cast<Platform::Sdk::LocalStoreService&>(Platform::Sdk::StoreService::Current());
    }
};

// A tap at a window pixel, through the pointer routing the game uses.
inline void TapAt(Platform::Testing::TestWorld& world, float x, float y) {
    // The immediate-mode controls a tap can hit are those drawn in the frame before it.
    world.GetEngine().Service<Platform::PointerRouter>();
    world.GetEngine().Service<Platform::UiSystem>();
    // This step draws the frame that the tap is tested against; the two after the tap give the
    // game time to handle it.
    world.Step();
    world.GetEngine().Service<Platform::InputQueue>().Tap(x, y);
    world.Step(2);
}
// Takes any type with x, y, width and height. An area at x 100 with width 40 is tapped at x 120.
template <typename Area>
void TapCentre(Platform::Testing::TestWorld& world, const Area& area) {
    TapAt(world, area.x + area.width / 2, area.y + area.height / 2);
}

}  // namespace MonetizationTesting
