#pragma once

#include "platform/sdk/AdsService.hpp"
#include "platform/sdk/SdkSettings.hpp"

#include <functional>
#include <map>
#include <optional>

namespace Platform::Sdk {

// An ad network that runs on this machine. Its ads are house ads about the game, drawn over
// everything as full-screen cards with a count-down and a close button; a rewarded video pays
// its reward only when the count-down ran out before it was closed. Loads take loadDelaySeconds
// of real time and find an ad with probability fillRate; a show fails with probability
// failureRate (all from the ads settings).
class LocalAdsService : public AdsService {
public:
    explicit LocalAdsService(Engine& engine);
    ~LocalAdsService() override;

    void SetSettings(const AdsSettings& settings) { _settings = settings; }
    const AdsSettings& Settings() const { return _settings; }

    void SetSdkKey(const std::string& key) override { _sdkKey = key; }
    void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) override { _testDevices = ids; }
    void InitializeSdk() override;
    bool IsInitialized() const override { return _initialized; }

    void LoadInterstitial(const std::string& adUnitId) override { Load(adUnitId, false); }
    bool IsInterstitialReady(const std::string& adUnitId) const override { return Ready(adUnitId); }
    void ShowInterstitial(const std::string& adUnitId) override { Show(adUnitId, false); }
    void LoadRewardedAd(const std::string& adUnitId) override { Load(adUnitId, true); }
    bool IsRewardedAdReady(const std::string& adUnitId) const override { return Ready(adUnitId); }
    void ShowRewardedAd(const std::string& adUnitId) override { Show(adUnitId, true); }

    void CreateBanner(const std::string& adUnitId) override;
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, const glm::vec4& colour) override;
    void StartBannerAutoRefresh(const std::string& adUnitId) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void ShowMediationDebugger() override { _debuggerOpen = true; }

    // What is on screen, for the game's own drawing order and for taps.
    bool AdShowing() const { return _card.has_value(); }
    bool ShowingRewarded() const { return _card && _card->rewarded; }
    double SecondsLeft() const;
    bool BannerShown() const { return _banner.created && _banner.shown; }
    bool DebuggerOpen() const { return _debuggerOpen; }
    std::string BannerParameter(const std::string& key) const;
    // The card's close button and body (window pixels).
    struct Area {
        float x, y, width, height;
    };
    Area CloseButton() const;
    Area CardBody() const;
    // The same as tapping them.
    void Close();
    void Click();

    // The key as the debugger shows it: the first four characters, the rest hidden.
    static std::string MaskedKey(const std::string& key);

private:
    struct Unit {
        bool loading = false;
        bool ready = false;
        int loads = 0;
    };
    struct Card {
        std::string adUnitId;
        bool rewarded = false;
        double endsAt = 0;
        int houseAd = 0;
    };
    struct BannerState {
        std::string adUnitId;
        bool created = false, shown = false, autoRefresh = false;
        glm::vec4 colour{1.0f};
        std::map<std::string, std::string> parameters;
    };
    void Load(const std::string& adUnitId, bool rewarded);
    bool Ready(const std::string& adUnitId) const;
    void Show(const std::string& adUnitId, bool rewarded);
    void Later(std::function<void()> action, double realSeconds = 0);
    void Tick();
    void Draw();
    AdInfo Info(const std::string& adUnitId) const;

    Engine& _engine;
    AdsSettings _settings;
    std::string _sdkKey;
    std::vector<std::string> _testDevices;
    bool _initialized = false, _initializing = false;
    std::map<std::string, Unit> _units;
    std::optional<Card> _card;
    BannerState _banner;
    bool _debuggerOpen = false;
    int _nextHouseAd = 0;
    struct Timed {
        double at;
        std::function<void()> action;
    };
    std::vector<Timed> _due;
    Engine::PhaseHandlerId _tick = 0;
};

}  // namespace Platform::Sdk
