/*
 * Restores three stored debug switches, applies them to the scene and keeps them in step with
 * their toggles. Init and the toggle callbacks go through the same setters, so a setter both
 * applies a value and writes it back to its switch. The references are looked up at use, and a
 * missing one skips just its own effect. The game speed takes another path: it lives in the
 * engine's time scale and is not stored here.
 */
#include "game/core/CheatController.hpp"

#include "game/monetization/AdsController.hpp"
#include "game/monetization/AttributionEventSender.hpp"
#include "game/ui/ScreenMessageController.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Toggle.hpp"

void CheatController::Init() {
    using Morlun::GameData::PPSave::BoolPrefsHandler;
    // Created before the setters run, because a setter called without its switch applies the value
    // but stores nothing.
    _analyticsSwitch = std::make_unique<BoolPrefsHandler>(kAnalyticsKey, true);
    _buttonsSwitch = std::make_unique<BoolPrefsHandler>(kButtonsKey, true);
    _debugOverlaySwitch = std::make_unique<BoolPrefsHandler>(kDebugOverlayKey, false);
    const bool analyticsOff = _analyticsSwitch->Value();
    const bool buttonsShown = _buttonsSwitch->Value();
    const bool overlayShown = _debugOverlaySwitch->Value();
    if (Platform::Toggle* toggle = analyticToogle.Get()) {
        // Set without notifying; the stored value is applied once by the direct calls below, which
        // also work in a scene that lacks the toggles.
        toggle->SetIsOnWithoutNotify(analyticsOff);
        toggle->OnValueChanged.Add(this, &CheatController::SetAnalytics);
    }
    if (Platform::Toggle* toggle = buttonsToogle.Get()) {
        toggle->SetIsOnWithoutNotify(buttonsShown);
        toggle->OnValueChanged.Add(this, &CheatController::EnableButtons);
    }
    if (Platform::Toggle* toggle = debugOverlayToogle.Get()) {
        toggle->SetIsOnWithoutNotify(overlayShown);
        toggle->OnValueChanged.Add(this, &CheatController::ShowDebugOverlay);
    }
    SetAnalytics(analyticsOff);
    EnableButtons(buttonsShown);
    ShowDebugOverlay(overlayShown);
    if (Platform::Slider* slider = speedSlider.Get()) {
        // The slider takes its start value from the engine, so opening the menu does not change
        // the current speed.
        slider->SetValueWithoutNotify(static_cast<float>(Platform::Engine::Current().TimeScale()));
        slider->OnValueChanged.Add(this, &CheatController::SetSpeed);
    }
    if (Platform::Button* close = closeButton.Get()) close->OnClick.Add([this] { SetActive(false); });
}

void CheatController::SetAnalytics(bool enable) {
    if (Morlun::Analytics::AttributionEventSender* sender = analytics.Get()) sender->isTest = enable;
    if (_analyticsSwitch) _analyticsSwitch->Value(enable);
}

void CheatController::EnableButtons(bool enable) {
    for (const Platform::Ref<Platform::GameObject>& button : disabledButtons)
        if (Platform::GameObject* object = button.Get()) object->SetActive(enable);
    if (_buttonsSwitch) _buttonsSwitch->Value(enable);
}

void CheatController::ShowDebugOverlay(bool show) {
    if (Morlun::Screen::ScreenMessageController* overlay = screenMessages.Get()) overlay->showGUI = show;
    if (AdsController* ads = adsController.Get()) ads->showGUI = show;
    if (_debugOverlaySwitch) _debugOverlaySwitch->Value(show);
}

void CheatController::SetActive(bool active) {
    if (Platform::GameObject* panel = baseObject.Get()) panel->SetActive(active);
}

void CheatController::SetSpeed(float speed) {
    Platform::Engine::Current().SetTimeScale(speed);
}

// A missing panel counts as closed.
bool CheatController::IsOpen() const {
    const Platform::GameObject* panel = baseObject.Get();
    return panel && panel->ActiveSelf();
}

void CheatMenuButton::Click() {
    ++_clickCount;
    // Strictly greater: taps 1 to 5 do nothing and tap 6 opens the menu. The count is not reset
    // here, so after closing, tap 7 opens it again.
    if (_clickCount > kTapThreshold)
        if (CheatController* menu = cheatController.Get()) menu->SetActive(true);
}

void CheatMenuButton::OnPointerClick(const Platform::PointerEventData&) {
    Click();
}
