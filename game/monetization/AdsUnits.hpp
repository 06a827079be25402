#pragma once

#include "game/types/LinePathCalculator.hpp"
#include "platform/scene/Component.hpp"
#include "platform/sdk/AdsService.hpp"

#include <functional>
#include <string>

namespace Morlun::Analytics {
// A declaration is enough for the reference kept below; code that calls the sender includes its
// header.
class AttributionEventSender;
}

namespace Morlun::Monetizate::Insterstitials {

// Wraps the ad network's interstitials for one unit: loads, reloads after every show, and backs
// off after failed loads (2, 4, 8, ... up to 64 seconds of game time).
class BaseInterstitials : public Platform::Component {
public:
    ~BaseInterstitials() override;
    // Subscribes on the first call and requests an ad on every call.
    void InitializeInterstitialAds(const std::string& adUnitId);
    void LoadInterstitial();
    // False means that no ad was ready and nothing was shown; the caller may ignore it, as the
    // loop goes on by itself.
    bool ShowInterstitial();
    int RetryAttempt() const { return _retryAttempt; }
    const std::string& AdUnitId() const { return _adUnitId; }

protected:
    // Hooks for subclasses, called after the unit id has matched. On a close or a failed display
    // the next load has already been requested by then.
    virtual void OnLoadComplete(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    virtual void OnLoadFailed(const std::string& adUnitId, const Platform::Sdk::ErrorInfo& errorInfo, int tryingNum);
    virtual void OnDisplay(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    virtual void OnFailedToDisplay(const std::string& adUnitId, const Platform::Sdk::ErrorInfo& errorInfo,
                                   const Platform::Sdk::AdInfo& adInfo);
    virtual void OnHidden(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    virtual void OnClicked(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);

    std::string _adUnitId;
    int _retryAttempt = 0;

private:
    // Bound to the service's events, which are shared by all units; each handler ignores ids other
    // than this object's own.
    void OnInterstitialLoadedEvent(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const Platform::Sdk::ErrorInfo& errorInfo);
    void OnInterstitialDisplayedEvent(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId, const Platform::Sdk::ErrorInfo& errorInfo,
                                              const Platform::Sdk::AdInfo& adInfo);
    void OnInterstitialClickedEvent(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    void OnInterstitialHiddenEvent(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    Platform::Routine LoadAfterCorr(double seconds);

    Platform::Sdk::AdsService* _sdk = nullptr;
};

}  // namespace Morlun::Monetizate::Insterstitials

namespace Morlun::Monetizate::Reward {

// The same for rewarded videos.
class BaseReward : public Platform::Component {
public:
    ~BaseReward() override;
    void InitializeRewardedAds(const std::string& adUnitId);
    void LoadRewardedAd();
    // True when a video for this unit is loaded and can be shown now.
    bool RewardAwailable() const;
    bool ShowReward();
    int RetryAttempt() const { return _retryAttempt; }

protected:
    virtual void OnLoadComplete(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    virtual void OnLoadFailed(const std::string& adUnitId, const Platform::Sdk::ErrorInfo& errorInfo, int tryingNum);
    virtual void OnDisplay(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    virtual void OnFailedToDisplay(const std::string& adUnitId, const Platform::Sdk::ErrorInfo& errorInfo,
                                   const Platform::Sdk::AdInfo& adInfo);
    virtual void OnHidden(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    virtual void OnClicked(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    virtual void OnPaidAdRevenue(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    // Runs when the service reports an earned reward, independently of OnHidden, which also runs
    // after an early close.
    virtual void OnRewardedAdReceived(const std::string& adUnitId, const Platform::Sdk::AdReward& reward,
                                      const Platform::Sdk::AdInfo& adInfo);

    std::string _adUnitId;
    int _retryAttempt = 0;

private:
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const Platform::Sdk::ErrorInfo& errorInfo);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const Platform::Sdk::ErrorInfo& errorInfo,
                                          const Platform::Sdk::AdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const Platform::Sdk::AdReward& reward,
                                         const Platform::Sdk::AdInfo& adInfo);
    Platform::Routine LoadAfterCorr(double seconds);

    Platform::Sdk::AdsService* _sdk = nullptr;
};

}  // namespace Morlun::Monetizate::Reward

namespace Morlun::Monetizate {

// Interstitials as the game shows them: none before noInterstitialsTime minutes of total play,
// then at most one try per readiness window of interstitialsInterval + 30 real seconds.
class GameInterstitials final : public Platform::ComponentBase<GameInterstitials, Insterstitials::BaseInterstitials> {
public:
    std::string adUnitId;
    // Compared directly with the sender's CurrentGameplayTime, so both must be in the same unit.
    int noInterstitialsTime = 10;
    // Seconds; the timing routine adds 30, so 120 gives a pause of 150.
    int interstitialsInterval = 120;

    template <typename V>
    void Fields(V& v) {
        v("adUnitId", adUnitId);
        v("noInterstitialsTime", noInterstitialsTime);
        v("interstitialsInterval", interstitialsInterval);
    }

    void Init(Analytics::AttributionEventSender* analytics);
    bool ReadyToShow() const { return _readyToShow; }
    // For a caller that runs its own checks before showing, as AdsController does. It ends the
    // window just as TryShowInterstitials would.
    void ClearReadiness() { _readyToShow = false; }
    void TryShowInterstitials();

protected:
    void OnHidden(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo) override;

private:
    Platform::Routine CheckTimeForInterstitialsCorr();

    // Shared by the timing routine, which sets it, and the show calls, which clear it. The routine
    // waits for the clearing, so an unused window stays open and windows do not add up.
    bool _readyToShow = false;
    Platform::Ref<Analytics::AttributionEventSender> _analytics;
};

// Rewarded videos: the callback hears true once the video was watched to its end, false at
// once when no video could be shown, and nothing when the player closed it early. One request
// at a time: while a video is on screen a second request hears false at once and the first
// keeps its callback, so a reward is never paid to the wrong offer.
class GameReward final : public Platform::ComponentBase<GameReward, Reward::BaseReward> {
public:
    std::string adUnitId;

    template <typename V>
    void Fields(V& v) {
        v("adUnitId", adUnitId);
    }

    void Init();
    void ShowReward(std::function<void(bool)> callback);
    // From a show until its video is hidden or failed to display.
    bool Showing() const { return _showing; }

protected:
    void OnRewardedAdReceived(const std::string& adUnitId, const Platform::Sdk::AdReward& reward,
                              const Platform::Sdk::AdInfo& adInfo) override;
    void OnHidden(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo) override;
    void OnFailedToDisplay(const std::string& adUnitId, const Platform::Sdk::ErrorInfo& errorInfo,
                           const Platform::Sdk::AdInfo& adInfo) override;

private:
    std::function<void(bool)> _currentCallback;
    bool _showing = false;
};

// The banner at the bottom of the screen and how far it lifts the bottom controls.
class Banner final : public Platform::ComponentBase<Banner> {
public:
    std::string bannerAdUnitId;

    template <typename V>
    void Fields(V& v) {
        v("bannerAdUnitId", bannerAdUnitId);
    }

    Banner();
    void InitializeBannerAds(bool enable);
    void SetBannerEnable(bool enable);
    bool BannerEnabled() const { return _bannerEnabled; }
    // 0 while hidden; else the lift in canvas units for the screen width.
    float GetHeight() const;
    // The table's height at a screen width in pixels.
    float HeightAtWidth(float width) const;
    // Replaces the width measured at creation, so that GetHeight can be tried for other screens.
    void SetScreenWidthForTests(float width) { _screenWidth = width; }

private:
    // The wanted state; it can be set before the banner exists, and GetHeight goes by it.
    bool _bannerEnabled = false;
    bool _created = false;
    // In pixels; 0 until the banner is created.
    float _screenWidth = 0;
    // Points with the screen width as x and the height as y, filled in the constructor.
    Types::LinePathCalculator _bannerHeightCalculator;
};

}  // namespace Morlun::Monetizate
