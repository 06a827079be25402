#pragma once

#include "game/monetization/AdsUnits.hpp"
#include "game/monetization/SdkSettingsFile.hpp"
#include "game/persistence/BoolPrefsHandler.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

#include <functional>
#include <memory>

namespace Morlun::Analytics {
class AttributionEventSender;
}

// The one entry point of the game to advertising: owns the stored switches for all ads
// ("EnableAds") and for forced ads ("EnableForceAds"), starts the ad network and its three
// formats, and shows interstitials and rewarded videos on the game's request.
class AdsController final : public Platform::ComponentBase<AdsController> {
public:
    Platform::Ref<Morlun::Monetizate::GameInterstitials> interstitials;
    Platform::Ref<Morlun::Monetizate::GameReward> rewards;
    Platform::Ref<Morlun::Monetizate::Banner> banner;
    bool showGUI = false;
    std::shared_ptr<const Platform::Sdk::SdkSettings> sdkSettings;

    template <typename V>
    void Fields(V& v) {
        v("interstitials", interstitials);
        v("rewards", rewards);
        v("banner", banner);
        v("showGUI", showGUI);
        v("sdkSettings", sdkSettings, Morlun::Monetizate::SdkSettingsFile());
        v.Check(static_cast<bool>(sdkSettings), "\"sdkSettings\" (the services' settings file) is required");
    }

    bool AdsIsEnable() const { return _adsIsEnable && _adsIsEnable->Value(); }
    bool ForceAdsIsEnable() const { return _forceAdsIsEnable && _forceAdsIsEnable->Value(); }
    float BannerHeight() const;

    ~AdsController() override;
    void Init(Morlun::Analytics::AttributionEventSender* analytics);
    void TryShowInterstitials();
    void TryShowReward(std::function<void(bool)> callback);
    void StopAds();
    void StopForceAds();
    void Update() override;

private:
    void OnSdkInitialized();

    std::unique_ptr<Morlun::GameData::PPSave::BoolPrefsHandler> _adsIsEnable;
    std::unique_ptr<Morlun::GameData::PPSave::BoolPrefsHandler> _forceAdsIsEnable;
    Platform::Ref<Morlun::Analytics::AttributionEventSender> _analytics;
    Platform::Sdk::AdsService* _sdk = nullptr;
};
