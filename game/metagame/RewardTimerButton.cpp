/*
 * Drives a reward button's overlay and count-down label. Init remembers the label's resting text
 * and connects the taps; StartTimer then overwrites the label each second, and the text returns
 * when the count ends or SetBlock(false) cuts it short. _timerCorr holds the one running
 * count-down.
 */
#include "game/metagame/RewardTimerButton.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

// The button may outlive this component, so its handler has to go.
RewardTimerButton::~RewardTimerButton() {
    if (Platform::Button* b = button.Get(); b && _subscribed) b->OnClick.Remove(this, &RewardTimerButton::Click);
}

// Call it while the label shows its resting text, because whatever it reads here is what comes
// back after a count-down.
void RewardTimerButton::Init() {
    if (const Platform::Text* label = timerText.Get()) _startText = label->text;
    if (Platform::Button* b = button.Get(); b && !_subscribed) {
        b->OnClick.Add(this, &RewardTimerButton::Click);
        _subscribed = true;
    }
}

void RewardTimerButton::Click() {
    OnClick.Invoke();
}

void RewardTimerButton::SetBlock(bool isBlock) {
    if (Platform::GameObject* block = blockObject.Get()) block->SetActive(isBlock);
    // Blocking leaves a running count-down alone; only unblocking goes on to stop it.
    if (isBlock) return;
    if (_timerCorr.IsRunning()) StopCoroutine(_timerCorr);
    _timerCorr = {};
    SetText(_startText);
}

bool RewardTimerButton::IsBlocked() const {
    const Platform::GameObject* block = blockObject.Get();
    return block && block->ActiveSelf();
}

void RewardTimerButton::StartTimer(int duration) {
    // Two routines would write to the same label in turn.
    if (_timerCorr.IsRunning()) StopCoroutine(_timerCorr);
    _timerCorr = StartCoroutine(TimerCorr(duration));
}

std::string RewardTimerButton::SecondToFormat(int currentSeconds) {
    auto twoDigits = [](int value) {
        std::string digits = std::to_string(value);
        return digits.size() == 1 ? "0" + digits : digits;
    };
    // For 75 seconds: 75 / 60 = 1 and 75 % 60 = 15, giving "01:15".
    return twoDigits(currentSeconds / 60) + ":" + twoDigits(currentSeconds % 60);
}

// Shows duration, duration - 1, ..., 0, each for a real second, so N seconds take N + 1: the
// boost's time-scale ramp still runs for a moment after 00:00.
Platform::Routine RewardTimerButton::TimerCorr(int duration) {
    for (int i = duration; i >= 0; --i) {
        SetText(SecondToFormat(i));
        Platform::WaitForSecondsRealtime second(1.0);
        co_await second;
    }
    SetText(_startText);
    _timerCorr = {};
}

void RewardTimerButton::SetText(const std::string& value) {
    if (Platform::Text* label = timerText.Get()) label->text = value;
}
