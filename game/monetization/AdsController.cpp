/*
 * Gates the game's ad requests behind two stored switches and starts the ad network when ads are
 * on. Init must come first: it creates the switches, fills in missing unit ids and starts the
 * service, whose initialised event then starts the three formats. After that, the show calls check
 * the switches again each time.
 */
#include "game/monetization/AdsController.hpp"

#include "game/monetization/AttributionEventSender.hpp"
#include "platform/render/Screen.hpp"
#include "platform/sdk/LocalAdsService.hpp"
#include "platform/ui/DebugGui.hpp"
#include "platform/ui/UiSystem.hpp"

AdsController::~AdsController() {
    // The service is null when Init was not called or found ads switched off; in both cases
    // nothing was subscribed.
    if (_sdk) _sdk->OnSdkInitializedEvent.Remove(this, &AdsController::OnSdkInitialized);
}

float AdsController::BannerHeight() const {
    const Morlun::Monetizate::Banner* b = banner.Get();
    return b ? b->GetHeight() : 0.0f;
}

void AdsController::Init(Morlun::Analytics::AttributionEventSender* analytics) {
    using Morlun::GameData::PPSave::BoolPrefsHandler;
    _analytics = analytics;
    _adsIsEnable = std::make_unique<BoolPrefsHandler>("EnableAds", true);
    _forceAdsIsEnable = std::make_unique<BoolPrefsHandler>("EnableForceAds", true);
    // Owning the no-ads product: the ad network is not started at all in this run.
    if (!AdsIsEnable()) return;
    _sdk = &Platform::Sdk::AdsService::Current();
    // Only the local service takes the whole settings block; the calls below pass the key and test
    // devices to whichever service is current.
    if (auto* local = dynamic_cast<Platform::Sdk::LocalAdsService*>(_sdk); local && sdkSettings)
        local->SetSettings(sdkSettings->ads);
    // Subscribing and filling the unit ids come before InitializeSdk, because the handler passes
    // those ids on to the formats.
    _sdk->OnSdkInitializedEvent.Add(this, &AdsController::OnSdkInitialized);
    if (sdkSettings) {
        // Units the scene leaves empty come from the settings file.
        if (auto* i = interstitials.Get(); i && i->adUnitId.empty())
            i->adUnitId = sdkSettings->ads.interstitialAdUnitId;
        if (auto* r = rewards.Get(); r && r->adUnitId.empty()) r->adUnitId = sdkSettings->ads.rewardedAdUnitId;
        if (auto* b = banner.Get(); b && b->bannerAdUnitId.empty()) b->bannerAdUnitId = sdkSettings->ads.bannerAdUnitId;
        _sdk->SetSdkKey(sdkSettings->ads.sdkKey);
        _sdk->SetTestDeviceAdvertisingIdentifiers(sdkSettings->ads.testDeviceIds);
    }
    _sdk->InitializeSdk();
}

void AdsController::OnSdkInitialized() {
    if (auto* i = interstitials.Get()) i->Init(_analytics.Get());
    if (auto* r = rewards.Get()) r->Init();
    // The switch is read again, since StopAds may have run while the network was starting.
    if (auto* b = banner.Get()) b->InitializeBannerAds(AdsIsEnable());
}

void AdsController::TryShowInterstitials() {
    auto* i = interstitials.Get();
    if (!AdsIsEnable() || !ForceAdsIsEnable() || !i || !i->ReadyToShow()) return;
    // Readiness is used up before the attempt, so an ad that is not loaded still costs this
    // window.
    i->ClearReadiness();
    i->ShowInterstitial();
}

void AdsController::TryShowReward(std::function<void(bool)> callback) {
    auto* r = rewards.Get();
    if (!r) return;
    if (AdsIsEnable()) {
        r->ShowReward(std::move(callback));
    } else if (callback) {
        // With ads switched off the player gets the reward without a video.
        callback(true);
    }
}

void AdsController::StopAds() {
    if (_adsIsEnable) _adsIsEnable->Value(false);
    if (auto* b = banner.Get()) b->SetBannerEnable(false);
}

void AdsController::StopForceAds() {
    // Banner and rewarded videos go on; in this class only TryShowInterstitials reads this switch.
    if (_forceAdsIsEnable) _forceAdsIsEnable->Value(false);
}

void AdsController::Update() {
    if (!showGUI) return;
    Platform::Engine::Current().Service<Platform::UiSystem>();
    const float width = static_cast<float>(Platform::Screen::Get().width);
    // A screen 1080 wide puts the button from x 910 to 1070, ten pixels from the edge.
    if (Platform::DebugGui::Get().Button(Platform::UiRect{width - 170, 10, 160, 40}, "ShowDebugConsole"))
        Platform::Sdk::AdsService::Current().ShowMediationDebugger();
}
