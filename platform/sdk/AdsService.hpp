/*
 * Defines the contract between the game and an ad network: calls ask for something by ad unit id,
 * and events report the outcome. A full-screen ad is loaded, checked for readiness and then shown,
 * with each stage answered by its own event. Subscribe before asking, so that no answer is missed.
 */
#pragma once

#include "platform/core/Event.hpp"
#include "platform/scene/Engine.hpp"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace Platform::Sdk {

// Passed along with ad events; the local service reports its own ads with a revenue of 0.
struct AdInfo {
    std::string adUnitId;
    std::string networkName;
    double revenue = 0;
};
struct ErrorInfo {
    int code = 0;
    std::string message;
};
struct AdReward {
    std::string label;
    int amount = 0;
};

// The advertising mediation service as the game uses it. Every answer comes later through the
// events, never inside the call that asked. A remote SDK can be installed in its place with
// Engine::SetService<AdsService>.
class AdsService : public EngineService {
public:
    // Loading in the local service does nothing before initialization is complete, so start the
    // first loads from this event.
    Event<> OnSdkInitializedEvent;

    // The first argument of each ad event is the ad unit id, which lets one handler serve several
    // units.
    Event<const std::string&, const AdInfo&> OnInterstitialLoadedEvent;
    Event<const std::string&, const ErrorInfo&> OnInterstitialLoadFailedEvent;
    Event<const std::string&, const AdInfo&> OnInterstitialDisplayedEvent;
    Event<const std::string&, const ErrorInfo&, const AdInfo&> OnInterstitialAdFailedToDisplayEvent;
    Event<const std::string&, const AdInfo&> OnInterstitialClickedEvent;
    Event<const std::string&, const AdInfo&> OnInterstitialHiddenEvent;

    Event<const std::string&, const AdInfo&> OnRewardedAdLoadedEvent;
    Event<const std::string&, const ErrorInfo&> OnRewardedAdLoadFailedEvent;
    Event<const std::string&, const AdInfo&> OnRewardedAdDisplayedEvent;
    Event<const std::string&, const ErrorInfo&, const AdInfo&> OnRewardedAdFailedToDisplayEvent;
    Event<const std::string&, const AdInfo&> OnRewardedAdClickedEvent;
    Event<const std::string&, const AdInfo&> OnRewardedAdRevenuePaidEvent;
    Event<const std::string&, const AdInfo&> OnRewardedAdHiddenEvent;
    // The local service raises this before the hidden event, and only if the ad ran its full time.
    Event<const std::string&, const AdReward&, const AdInfo&> OnRewardedAdReceivedRewardEvent;

    // Set this before InitializeSdk; the local service refuses to start with an empty key.
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    // Ask right before showing: in the local service a loaded unit is not ready while another ad
    // is on screen.
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    virtual void CreateBanner(const std::string& adUnitId) = 0;  // at the bottom centre
    virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                         const std::string& value) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, const glm::vec4& colour) = 0;
    virtual void StartBannerAutoRefresh(const std::string& adUnitId) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    virtual void ShowMediationDebugger() = 0;

    // Installs a LocalAdsService in the current engine if no service is there yet.
    static AdsService& Current();
};

}  // namespace Platform::Sdk
