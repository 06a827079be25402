#pragma once

#include "platform/tween/TweenHandle.hpp"

#include <string>

namespace Game::UI::UIElements::Counter {

// A number shown as text that rolls to a new value: the roll starts from the value shown last,
// so a roll that begins while another runs carries on from where that one had got to.
//
// A plain object held inline by its owner; a roll still running when it goes is killed with it.
class BaseTextCounter {
public:
    BaseTextCounter() = default;
    // A copy (a clone of its owner) shows the same value but has no roll of its own yet: the
    // roll's steps write into the counter that started it.
    BaseTextCounter(const BaseTextCounter& other);
    BaseTextCounter& operator=(const BaseTextCounter& other);
    virtual ~BaseTextCounter();

    // "-" for a negative value, then the absolute value with its digits grouped in threes.
    static std::string TextFormat(int value);

    // Shows startMoney at once, without a roll.
    void Init(int startMoney, float changeTextTime);
    // Shows newValue at once; the value a later roll starts from stays as it was.
    void ForceChangeTextValue(int newValue);
    void ChangeTextValue(int newValue);
    void ChangeTextValue(int newValue, float time);

    int LastMoneyValue() const { return _lastMoneyValue; }
    bool IsRolling() const { return textTween.IsActive(); }

    Platform::TweenHandle textTween;

protected:
    virtual void OnInit() = 0;
    virtual void SetText(const std::string& text) = 0;

private:
    void KillRoll();

    int _lastMoneyValue = 0;
    float _changeTextTime = 0.0f;
};

}  // namespace Game::UI::UIElements::Counter
