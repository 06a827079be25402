#include "game/metagame/BaseTextCounter.hpp"

#include "game/types/Extansions.hpp"
#include "platform/tween/Tween.hpp"

#include <cstdlib>

namespace Game::UI::UIElements::Counter {

BaseTextCounter::BaseTextCounter(const BaseTextCounter& other)
    : _lastMoneyValue(other._lastMoneyValue), _changeTextTime(other._changeTextTime) {}

BaseTextCounter& BaseTextCounter::operator=(const BaseTextCounter& other) {
    if (this != &other) {
        KillRoll();
        _lastMoneyValue = other._lastMoneyValue;
        _changeTextTime = other._changeTextTime;
    }
    return *this;
}

BaseTextCounter::~BaseTextCounter() {
    // The roll's steps write into this counter.
    KillRoll();
}

std::string BaseTextCounter::TextFormat(int value) {
    // The balance is kept above the lowest int, so its absolute value always fits.
    if (value < 0) {
        // Appended rather than `"-" + temporary`, which g++ 12 at -O2 warns about (-Wrestrict) in
        // its own inlined insert: a known false positive.
        std::string text = "-";
        text += Morlun::Types::Extansions::ToFormatString(std::abs(value));
        return text;
    }
    return Morlun::Types::Extansions::ToFormatString(value);
}

void BaseTextCounter::Init(int startMoney, float changeTextTime) {
    _lastMoneyValue = startMoney;
    _changeTextTime = changeTextTime;
    ForceChangeTextValue(startMoney);
    OnInit();
}

void BaseTextCounter::ForceChangeTextValue(int newValue) {
    KillRoll();
    SetText(TextFormat(newValue));
}

void BaseTextCounter::ChangeTextValue(int newValue) {
    ChangeTextValue(newValue, _changeTextTime);
}

void BaseTextCounter::ChangeTextValue(int newValue, float time) {
    KillRoll();
    textTween = Platform::Tween::Int(_lastMoneyValue, newValue, time, [this](int value) {
        _lastMoneyValue = value;
        SetText(TextFormat(value));
    });
}

void BaseTextCounter::KillRoll() {
    textTween.Kill();
    textTween = {};
}

}  // namespace Game::UI::UIElements::Counter
