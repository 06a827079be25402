#pragma once

#include "game/monetization/AnalyticsTimerService.hpp"
#include "game/monetization/SdkSettingsFile.hpp"
#include "game/persistence/BoolPrefsHandler.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Morlun::Analytics {

// The one place the game reports events to the attribution service. Every event carries named
// text parameters and is sent under its token from the services' settings file; "time" is always
// the completed play minutes. Each event also writes an error-level line with its tag, even
// while isTest keeps the events from the service.
class AttributionEventSender final : public Platform::ComponentBase<AttributionEventSender> {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    Platform::Ref<AnalyticsTimerService> timerService;
    bool isTest = false;
    std::shared_ptr<const Platform::Sdk::SdkSettings> sdkSettings;

    template <typename V>
    void Fields(V& v) {
        v("timerService", timerService);
        v("isTest", isTest);
        v("sdkSettings", sdkSettings, Monetizate::SdkSettingsFile());
        v.Check(static_cast<bool>(sdkSettings), "\"sdkSettings\" (the services' settings file) is required");
    }

    // The one sender, set by Init; empty before it and once the sender is gone.
    static inline Platform::Ref<AttributionEventSender> InstObj;

    int CurrentGameplayTime() const { return timerService ? timerService->CompletedMinuts() : 0; }
    bool IsLoaded() const { return _isLoaded; }
    // Holds once Init has run.
    std::function<bool()> WaitForLoaded() const {
        return [this] { return _isLoaded; };
    }

    void Init();
    void OnDestroy() override;

    void SendEvent(const std::string& eventName, const Parameters& parameters);
    void SendProgress(int level, const std::string& placeName, bool isWin);
    void SendTutorialProgress(const std::string& tutorialName, int tutorialStep);
    void MinutePassed(int currentMinute, int sessionNum);
    void SendPurchase(double revenue, const std::string& currency, const std::string& productId,
                      const std::string& storeProductId, const std::string& transactionId);
    void SendFirstPurchase();
    void SendWatchInterstitialsComplete();
    void SendCompleteWatchingRewardVideo(const std::string& rewardName);

    // The price as "0.00" in the device's number format (the decimal separator of the locale).
    static std::string FormatRevenue(double revenue);

private:
    std::string Time() const { return std::to_string(CurrentGameplayTime()); }
    static std::string Level();

    std::unique_ptr<GameData::PPSave::BoolPrefsHandler> _isFirstPurchase;
    bool _isLoaded = false;
};

}  // namespace Morlun::Analytics
