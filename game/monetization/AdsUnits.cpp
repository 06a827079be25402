/*
 * Loads and shows the three ad formats through the shared ads service. The two base classes
 * subscribe to the service's events, drop those of other ad units, keep an ad loading and pass
 * each event on to a virtual hook. The game classes build on the hooks: GameInterstitials spaces
 * its ads out in time, and GameReward ties a video to a callback. Banner talks to the service
 * directly and works out its height from the screen width. Each format must be initialized before
 * it can show anything.
 */
#include "game/monetization/AdsUnits.hpp"

#include "game/monetization/AttributionEventSender.hpp"
#include "game/types/DebugX.hpp"
#include "platform/render/Screen.hpp"

#include <algorithm>

namespace {

void Status(const char* tag, const std::string& text) {
    Morlun::Types::DebugX::ColorMessage(std::string(tag) + " " + text);
}

// The wait doubles with each failure: attempt 1 gives 2 seconds, attempt 3 gives 8, and from
// attempt 6 on it stays at 64. The cap also keeps the shift within the range of an int.
double BackOffSeconds(int retryAttempt) {
    return static_cast<double>(1 << std::min(6, retryAttempt));
}

}  // namespace

namespace Morlun::Monetizate::Insterstitials {

using namespace Platform::Sdk;

// The list must mirror the one in InitializeInterstitialAds, or the service would go on calling an
// object that is gone. A null _sdk means that nothing was ever subscribed.
BaseInterstitials::~BaseInterstitials() {
    if (!_sdk) return;
    _sdk->OnInterstitialLoadedEvent.Remove(this, &BaseInterstitials::OnInterstitialLoadedEvent);
    _sdk->OnInterstitialLoadFailedEvent.Remove(this, &BaseInterstitials::OnInterstitialLoadFailedEvent);
    _sdk->OnInterstitialDisplayedEvent.Remove(this, &BaseInterstitials::OnInterstitialDisplayedEvent);
    _sdk->OnInterstitialClickedEvent.Remove(this, &BaseInterstitials::OnInterstitialClickedEvent);
    _sdk->OnInterstitialHiddenEvent.Remove(this, &BaseInterstitials::OnInterstitialHiddenEvent);
    _sdk->OnInterstitialAdFailedToDisplayEvent.Remove(this, &BaseInterstitials::OnInterstitialAdFailedToDisplayEvent);
}

void BaseInterstitials::InitializeInterstitialAds(const std::string& adUnitId) {
    _adUnitId = adUnitId;
    // _sdk doubles as the mark that the events are connected: a second call may change the unit
    // and load again, but does not subscribe twice.
    if (!_sdk) {
        _sdk = &AdsService::Current();
        _sdk->OnInterstitialLoadedEvent.Add(this, &BaseInterstitials::OnInterstitialLoadedEvent);
        _sdk->OnInterstitialLoadFailedEvent.Add(this, &BaseInterstitials::OnInterstitialLoadFailedEvent);
        _sdk->OnInterstitialDisplayedEvent.Add(this, &BaseInterstitials::OnInterstitialDisplayedEvent);
        _sdk->OnInterstitialClickedEvent.Add(this, &BaseInterstitials::OnInterstitialClickedEvent);
        _sdk->OnInterstitialHiddenEvent.Add(this, &BaseInterstitials::OnInterstitialHiddenEvent);
        _sdk->OnInterstitialAdFailedToDisplayEvent.Add(this, &BaseInterstitials::OnInterstitialAdFailedToDisplayEvent);
    }
    // Comes after the subscriptions, so that the result of this first load is heard.
    LoadInterstitial();
}

void BaseInterstitials::LoadInterstitial() {
    if (_sdk) _sdk->LoadInterstitial(_adUnitId);
}

// True means that the service was asked to show the ad; whether it appeared is told later by the
// displayed or failed-to-display event. A refusal starts no load, since initialization, the retry
// after a failure and the end of each ad do that.
bool BaseInterstitials::ShowInterstitial() {
    if (_sdk && _sdk->IsInterstitialReady(_adUnitId)) {
        Status("[INTERSTITIALS]", "show");
        _sdk->ShowInterstitial(_adUnitId);
        return true;
    }
    Status("[INTERSTITIALS]", "not ready");
    return false;
}

Platform::Routine BaseInterstitials::LoadAfterCorr(double seconds) {
    co_await Platform::WaitForSeconds(seconds);
    // The unit is read when the wait is over, so a retry uses the id that is current by then.
    LoadInterstitial();
}

void BaseInterstitials::OnInterstitialLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo) {
    // The service reports on every unit through the same events, so each handler first checks that
    // the unit is its own.
    if (adUnitId != _adUnitId) return;
    // After a success the next failure starts again from the shortest wait.
    _retryAttempt = 0;
    OnLoadComplete(adUnitId, adInfo);
}
void BaseInterstitials::OnInterstitialLoadFailedEvent(const std::string& adUnitId, const ErrorInfo& errorInfo) {
    if (adUnitId != _adUnitId) return;
    // Counted before the delay is worked out, so the first retry waits 2 seconds and the hook
    // below sees attempt 1.
    _retryAttempt += 1;
    StartCoroutine(LoadAfterCorr(BackOffSeconds(_retryAttempt)));
    OnLoadFailed(adUnitId, errorInfo, _retryAttempt);
}
void BaseInterstitials::OnInterstitialDisplayedEvent(const std::string& adUnitId, const AdInfo& adInfo) {
    if (adUnitId == _adUnitId) OnDisplay(adUnitId, adInfo);
}
void BaseInterstitials::OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId, const ErrorInfo& errorInfo,
                                                             const AdInfo& adInfo) {
    if (adUnitId != _adUnitId) return;
    // An ad that failed to display is replaced at once. The load is requested before the hook, so
    // it does not depend on what an override does.
    LoadInterstitial();
    OnFailedToDisplay(adUnitId, errorInfo, adInfo);
}
void BaseInterstitials::OnInterstitialClickedEvent(const std::string& adUnitId, const AdInfo& adInfo) {
    if (adUnitId == _adUnitId) OnClicked(adUnitId, adInfo);
}
void BaseInterstitials::OnInterstitialHiddenEvent(const std::string& adUnitId, const AdInfo& adInfo) {
    if (adUnitId != _adUnitId) return;
    // The next ad starts loading as soon as this one closes, to have it ready for a later request.
    LoadInterstitial();
    OnHidden(adUnitId, adInfo);
}

// The default hooks only write a status line; an override that wants to keep the line calls the
// base version, as GameInterstitials::OnHidden does.
void BaseInterstitials::OnLoadComplete(const std::string&, const AdInfo&) {
    Status("[INTERSTITIALS]", "loaded");
}
void BaseInterstitials::OnLoadFailed(const std::string&, const ErrorInfo& errorInfo, int tryingNum) {
    Status("[INTERSTITIALS]", "load failed (" + errorInfo.message + "), attempt " + std::to_string(tryingNum));
}
void BaseInterstitials::OnDisplay(const std::string&, const AdInfo&) {
    Status("[INTERSTITIALS]", "displayed");
}
void BaseInterstitials::OnFailedToDisplay(const std::string&, const ErrorInfo& errorInfo, const AdInfo&) {
    Status("[INTERSTITIALS]", "failed to display: " + errorInfo.message);
}
void BaseInterstitials::OnHidden(const std::string&, const AdInfo&) {
    Status("[INTERSTITIALS]", "hidden");
}
void BaseInterstitials::OnClicked(const std::string&, const AdInfo&) {
    Status("[INTERSTITIALS]", "clicked");
}

}  // namespace Morlun::Monetizate::Insterstitials

namespace Morlun::Monetizate::Reward {

using namespace Platform::Sdk;

// Undoes the eight subscriptions of InitializeRewardedAds; an event added there needs its removal
// here.
BaseReward::~BaseReward() {
    if (!_sdk) return;
    _sdk->OnRewardedAdLoadedEvent.Remove(this, &BaseReward::OnRewardedAdLoadedEvent);
    _sdk->OnRewardedAdLoadFailedEvent.Remove(this, &BaseReward::OnRewardedAdLoadFailedEvent);
    _sdk->OnRewardedAdDisplayedEvent.Remove(this, &BaseReward::OnRewardedAdDisplayedEvent);
    _sdk->OnRewardedAdClickedEvent.Remove(this, &BaseReward::OnRewardedAdClickedEvent);
    _sdk->OnRewardedAdRevenuePaidEvent.Remove(this, &BaseReward::OnRewardedAdRevenuePaidEvent);
    _sdk->OnRewardedAdHiddenEvent.Remove(this, &BaseReward::OnRewardedAdHiddenEvent);
    _sdk->OnRewardedAdFailedToDisplayEvent.Remove(this, &BaseReward::OnRewardedAdFailedToDisplayEvent);
    _sdk->OnRewardedAdReceivedRewardEvent.Remove(this, &BaseReward::OnRewardedAdReceivedRewardEvent);
}

void BaseReward::InitializeRewardedAds(const std::string& adUnitId) {
    _adUnitId = adUnitId;
    // As with the interstitials, a set _sdk means already subscribed, and the load waits until the
    // handlers are in place.
    if (!_sdk) {
        _sdk = &AdsService::Current();
        _sdk->OnRewardedAdLoadedEvent.Add(this, &BaseReward::OnRewardedAdLoadedEvent);
        _sdk->OnRewardedAdLoadFailedEvent.Add(this, &BaseReward::OnRewardedAdLoadFailedEvent);
        _sdk->OnRewardedAdDisplayedEvent.Add(this, &BaseReward::OnRewardedAdDisplayedEvent);
        _sdk->OnRewardedAdClickedEvent.Add(this, &BaseReward::OnRewardedAdClickedEvent);
        _sdk->OnRewardedAdRevenuePaidEvent.Add(this, &BaseReward::OnRewardedAdRevenuePaidEvent);
        _sdk->OnRewardedAdHiddenEvent.Add(this, &BaseReward::OnRewardedAdHiddenEvent);
        _sdk->OnRewardedAdFailedToDisplayEvent.Add(this, &BaseReward::OnRewardedAdFailedToDisplayEvent);
        _sdk->OnRewardedAdReceivedRewardEvent.Add(this, &BaseReward::OnRewardedAdReceivedRewardEvent);
    }
    LoadRewardedAd();
}

void BaseReward::LoadRewardedAd() {
    if (_sdk) _sdk->LoadRewardedAd(_adUnitId);
}

// False before initialization as well, so callers need no check of their own.
bool BaseReward::RewardAwailable() const {
    return _sdk && _sdk->IsRewardedAdReady(_adUnitId);
}

bool BaseReward::ShowReward() {
    if (RewardAwailable()) {
        Status("[REWARD]", "show");
        // _sdk needs no test here, because RewardAwailable has just found it set.
        _sdk->ShowRewardedAd(_adUnitId);
        return true;
    }
    Status("[REWARD]", "not ready");
    return false;
}

Platform::Routine BaseReward::LoadAfterCorr(double seconds) {
    co_await Platform::WaitForSeconds(seconds);
    LoadRewardedAd();
}

void BaseReward::OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo) {
    if (adUnitId != _adUnitId) return;
    _retryAttempt = 0;
    OnLoadComplete(adUnitId, adInfo);
}
void BaseReward::OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const ErrorInfo& errorInfo) {
    if (adUnitId != _adUnitId) return;
    // Three failures in a row wait 2, 4 and 8 seconds; a successful load sets the count back to
    // zero.
    _retryAttempt += 1;
    StartCoroutine(LoadAfterCorr(BackOffSeconds(_retryAttempt)));
    OnLoadFailed(adUnitId, errorInfo, _retryAttempt);
}
void BaseReward::OnRewardedAdDisplayedEvent(const std::string& adUnitId, const AdInfo& adInfo) {
    if (adUnitId == _adUnitId) OnDisplay(adUnitId, adInfo);
}
void BaseReward::OnRewardedAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo) {
    if (adUnitId == _adUnitId) OnClicked(adUnitId, adInfo);
}
void BaseReward::OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo) {
    if (adUnitId == _adUnitId) OnPaidAdRevenue(adUnitId, adInfo);
}
void BaseReward::OnRewardedAdHiddenEvent(const std::string& adUnitId, const AdInfo& adInfo) {
    if (adUnitId != _adUnitId) return;
    // Closing a video only brings on the next load. Whether the player earned anything comes in
    // the separate received-reward event.
    LoadRewardedAd();
    OnHidden(adUnitId, adInfo);
}
void BaseReward::OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const ErrorInfo& errorInfo,
                                                  const AdInfo& adInfo) {
    if (adUnitId != _adUnitId) return;
    // A video that could not be displayed is followed by a new load in the same way as a closed
    // one.
    LoadRewardedAd();
    OnFailedToDisplay(adUnitId, errorInfo, adInfo);
}
void BaseReward::OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const AdReward& reward,
                                                 const AdInfo& adInfo) {
    if (adUnitId == _adUnitId) OnRewardedAdReceived(adUnitId, reward, adInfo);
}

// These defaults only report status; GameReward extends three of them and calls the base version
// first.
void BaseReward::OnLoadComplete(const std::string&, const AdInfo&) {
    Status("[REWARD]", "loaded");
}
void BaseReward::OnLoadFailed(const std::string&, const ErrorInfo& errorInfo, int tryingNum) {
    Status("[REWARD]", "load failed (" + errorInfo.message + "), attempt " + std::to_string(tryingNum));
}
void BaseReward::OnDisplay(const std::string&, const AdInfo&) {
    Status("[REWARD]", "displayed");
}
void BaseReward::OnFailedToDisplay(const std::string&, const ErrorInfo& errorInfo, const AdInfo&) {
    Status("[REWARD]", "failed to display: " + errorInfo.message);
}
void BaseReward::OnHidden(const std::string&, const AdInfo&) {
    Status("[REWARD]", "hidden");
}
void BaseReward::OnClicked(const std::string&, const AdInfo&) {
    Status("[REWARD]", "clicked");
}
void BaseReward::OnPaidAdRevenue(const std::string&, const AdInfo&) {
    Status("[REWARD]", "revenue paid");
}
void BaseReward::OnRewardedAdReceived(const std::string&, const AdReward& reward, const AdInfo&) {
    Status("[REWARD]", "reward received: " + reward.label + " " + std::to_string(reward.amount));
}

}  // namespace Morlun::Monetizate::Reward

namespace Morlun::Monetizate {

// The sender may be null, and it is stored before the routine starts because the routine's
// conditions read it.
void GameInterstitials::Init(Analytics::AttributionEventSender* analytics) {
    _analytics = analytics;
    InitializeInterstitialAds(adUnitId);
    StartCoroutine(CheckTimeForInterstitialsCorr());
}

void GameInterstitials::TryShowInterstitials() {
    if (!_readyToShow) return;
    // The flag is spent even if no ad turns out to be loaded, so the next chance comes only after
    // the full interval.
    _readyToShow = false;
    ShowInterstitial();
}

void GameInterstitials::OnHidden(const std::string& unit, const Platform::Sdk::AdInfo& adInfo) {
    BaseInterstitials::OnHidden(unit, adInfo);
    // Counted when the ad closes and not when it opens, so an ad that never appeared is not
    // reported as watched.
    if (auto* analytics = _analytics.Get()) analytics->SendWatchInterstitialsComplete();
}

// Decides when an interstitial is allowed: first the sender must have loaded, then the gameplay
// time must reach noInterstitialsTime, and from then on permission is given again and again with a
// pause between.
Platform::Routine GameInterstitials::CheckTimeForInterstitialsCorr() {
    // The conditions capture only this: the sender is read through the member each time.
    Platform::WaitUntil analyticsLoaded([this] { return !_analytics || _analytics->IsLoaded(); });
    co_await analyticsLoaded;
    Platform::WaitWhile tooEarly(
        [this] { return !_analytics || _analytics->CurrentGameplayTime() < noInterstitialsTime; });
    co_await tooEarly;
    for (;;) {
        _readyToShow = true;
        // Permission stays open until TryShowInterstitials uses it, however long that takes, so
        // unused permissions do not pile up.
        Platform::WaitUntil shown([this] { return !_readyToShow; });
        co_await shown;
        // The pause counts real seconds from the request, not from the closing of the ad: an
        // interval of 60 makes 90.
        co_await Platform::WaitForSecondsRealtime(interstitialsInterval + 30);
    }
}

void GameReward::Init() {
    InitializeRewardedAds(adUnitId);
}

// One video at a time. The callback hears false at once if another video is showing or none is
// ready, and true later from OnRewardedAdReceived.
void GameReward::ShowReward(std::function<void(bool)> callback) {
    if (_showing) {
        Status("[REWARD]", "refused: another video is showing");
        if (callback) callback(false);
        return;
    }
    const bool shown = BaseReward::ShowReward();
    _currentCallback = callback;
    // Only a video that was really requested takes the slot; otherwise no closing event would come
    // to free it.
    _showing = shown;
    if (!shown && callback) callback(false);
}

void GameReward::OnHidden(const std::string& unit, const Platform::Sdk::AdInfo& adInfo) {
    BaseReward::OnHidden(unit, adInfo);
    // Frees the slot but keeps the callback, so a reward event that arrives after the closing
    // still reaches it, unless a later ShowReward has replaced it.
    _showing = false;
}

void GameReward::OnFailedToDisplay(const std::string& unit, const Platform::Sdk::ErrorInfo& errorInfo,
                                   const Platform::Sdk::AdInfo& adInfo) {
    BaseReward::OnFailedToDisplay(unit, errorInfo, adInfo);
    // No closing needs to follow a failed display, so the slot is freed here too; otherwise later
    // requests could be refused.
    _showing = false;
}

void GameReward::OnRewardedAdReceived(const std::string& unit, const Platform::Sdk::AdReward& reward,
                                      const Platform::Sdk::AdInfo& adInfo) {
    BaseReward::OnRewardedAdReceived(unit, reward, adInfo);
    if (_currentCallback) _currentCallback(true);
}

Banner::Banner() : _bannerHeightCalculator(Types::LinePathCalculator::BannerHeightPath()) {}

void Banner::InitializeBannerAds(bool enable) {
    Platform::Sdk::AdsService& sdk = Platform::Sdk::AdsService::Current();
    sdk.CreateBanner(bannerAdUnitId);
    sdk.SetBannerExtraParameter(bannerAdUnitId, "adaptive_banner", "true");
    sdk.SetBannerBackgroundColor(bannerAdUnitId, glm::vec4(1.0f));
    sdk.StartBannerAutoRefresh(bannerAdUnitId);
    // Set once the banner exists, since SetBannerEnable passes nothing to the service before that.
    _created = true;
    // The width is read once, and GetHeight keeps using this value.
    _screenWidth = static_cast<float>(Platform::Screen::Get().width);
    SetBannerEnable(enable);
}

void Banner::SetBannerEnable(bool enable) {
    if (_created) {
        Platform::Sdk::AdsService& sdk = Platform::Sdk::AdsService::Current();
        // Only a change of state reaches the service; repeating the same setting is harmless.
        if (enable && !_bannerEnabled) sdk.ShowBanner(bannerAdUnitId);
        if (!enable && _bannerEnabled) sdk.HideBanner(bannerAdUnitId);
    }
    _bannerEnabled = enable;
}

// Reads the height off a line path whose x is a screen width and whose y is the banner height
// there. The path needs at least one point, and widths outside it take the height of the nearer
// end.
float Banner::HeightAtWidth(float width) const {
    const auto& path = _bannerHeightCalculator.Path();
    if (width <= path.front().x) return path.front().y;
    // The widest screens keep the last height.
    if (width >= path.back().x) return path.back().y;
    glm::vec3 forward;
    // The calculator wants the distance from the path's first point: if that point were at 300, a
    // width of 400 would ask for 100.
    return _bannerHeightCalculator.GetPointAtDistanceX(width - path.front().x, forward).y;
}

float Banner::GetHeight() const {
    // A banner that is off takes up no room.
    if (!_bannerEnabled) return 0;
    return HeightAtWidth(_screenWidth);
}

}  // namespace Morlun::Monetizate
