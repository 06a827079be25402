/*
 * Turns game happenings into named events with text parameters and passes them to the attribution
 * service. Init must run first: it starts the play timer, subscribes to its minute changes and
 * prepares the first-purchase flag. The Send methods build their parameter lists and end in
 * SendEvent, which finds the token and does the tracking. The timer also supplies the "time"
 * value, so play time and events share one clock.
 */
#include "game/monetization/AttributionEventSender.hpp"

#include "game/core/GameManagerState.hpp"
#include "platform/core/Log.hpp"
#include "platform/sdk/AttributionService.hpp"

#include <cstdio>

namespace Morlun::Analytics {

void AttributionEventSender::Init() {
    InstObj = this;
    if (AnalyticsTimerService* timer = timerService.Get()) {
        timer->Init();
        timer->Begin();
        // Added after Begin, so a minute change raised inside Begin does not reach MinutePassed.
        timer->OnMinutePassed.Add(this, &AttributionEventSender::MinutePassed);
    } else {
        Platform::Log::Error("AttributionEventSender: no timer service, so play time is not measured");
    }
    _isFirstPurchase = std::make_unique<GameData::PPSave::BoolPrefsHandler>("Analityc.IsFirstPurchase", true);
    // Set even without a timer, so code waiting on WaitForLoaded still goes on; "time" is then
    // "0".
    _isLoaded = true;
}

void AttributionEventSender::OnDestroy() {
    if (AnalyticsTimerService* timer = timerService.Get())
        timer->OnMinutePassed.Remove(this, &AttributionEventSender::MinutePassed);
    // Another sender's Init may have replaced the reference, so it is emptied only while it still
    // points here.
    if (InstObj == this) InstObj.Reset();
}

std::string AttributionEventSender::Level() {
    return std::to_string(GameManagerState::CommonBuildingsLevel());
}

std::string AttributionEventSender::FormatRevenue(double revenue) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", revenue);
    return text;
}

void AttributionEventSender::SendEvent(const std::string& eventName, const Parameters& parameters) {
    // Returns before the token lookup, so a test run logs no missing tokens.
    if (isTest) return;
    // Missing settings give an empty token, which drops the event just as an unknown name does.
    const std::string token = sdkSettings ? sdkSettings->EventToken(eventName) : std::string();
    if (token.empty()) {
        Platform::Log::Error("analytics: no token for the event " + eventName + " in the services' settings");
        return;
    }
    Platform::Sdk::AttributionEvent event(token, eventName);
    for (const auto& [key, value] : parameters) event.AddCallbackParameter(key, value);
    Platform::Sdk::AttributionService::Current().TrackEvent(event);
}

void AttributionEventSender::SendProgress(int level, const std::string& placeName, bool isWin) {
    Platform::Log::Error("[ANALITYC_EVENT]: PROGRESS");
    SendEvent("progress", {{"level", Level()},
                           {"place_name", placeName + "_" + std::to_string(level)},
                           {"status", isWin ? "win" : "lose"},
                           {"time", Time()}});
}

void AttributionEventSender::SendTutorialProgress(const std::string& tutorialName, int tutorialStep) {
    Platform::Log::Error("[ANALITYC_EVENT]: TUTORIAL");
    std::string step = std::to_string(tutorialStep);
    // Pads to three digits, 7 to "007"; the size check keeps the unsigned subtraction from
    // wrapping for longer numbers.
    if (step.size() < 3) step.insert(0, 3 - step.size(), '0');
    SendEvent("tutorial", {{"step", step}, {"step_name", tutorialName}, {"status", "completed"}, {"time", Time()}});
}

void AttributionEventSender::MinutePassed(int currentMinute, int sessionNum) {
    (void)sessionNum;
    Platform::Log::Error("[ANALITYC_EVENT]: TIMER");
    // The timer stores the new minute before raising its event, so this matches what Time()
    // returns.
    SendEvent("timer", {{"time", std::to_string(currentMinute)}});
}

void AttributionEventSender::SendPurchase(double revenue, const std::string& currency, const std::string& productId,
                                          const std::string& storeProductId, const std::string& transactionId) {
    if (_isFirstPurchase && _isFirstPurchase->Value()) {
        // Cleared before sending, so later purchases skip this branch; first_purchase goes out
        // ahead of its purchase event.
        _isFirstPurchase->Value(false);
        SendFirstPurchase();
    }
    Platform::Log::Error("[ANALITYC_EVENT]: PURCHASE");
    SendEvent("purchase", {{"currency", currency},
                           {"revenue", FormatRevenue(revenue)},
                           {"sku", productId},
                           {"productId", storeProductId},
                           {"time", Time()},
                           {"transaction_id", transactionId},
                           {"level", Level()}});
}

void AttributionEventSender::SendFirstPurchase() {
    Platform::Log::Error("[ANALITYC_EVENT]: FIRST PURCHASE");
    SendEvent("first_purchase", {{"time", Time()}});
}

void AttributionEventSender::SendWatchInterstitialsComplete() {
    Platform::Log::Error("[ANALITYC_EVENT]: INTERSTITIAL");
    SendEvent("interstitial", {{"time", Time()}});
}

void AttributionEventSender::SendCompleteWatchingRewardVideo(const std::string& rewardName) {
    Platform::Log::Error("[ANALITYC_EVENT]: REWARD");
    SendEvent("reward", {{"placement", rewardName}, {"time", Time()}, {"level", Level()}});
}

}  // namespace Morlun::Analytics
