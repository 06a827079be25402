#pragma once

#include "platform/core/Event.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

#include <string>

namespace Platform {
class Button;
class GameObject;
class Text;
}  // namespace Platform

// A reward button that shows a count-down while its boost runs. Blocked, it shows blockObject
// over itself; the overlay takes the taps, since Click does not look at the block. The owner
// (the reward controller) decides when it is blocked and when it counts down: the count-down
// only shows real seconds, it does not unblock the button.
//
// Scene settings: "blockObject", "timerText", "button" (its taps call Click).
class RewardTimerButton final : public Platform::ComponentBase<RewardTimerButton> {
public:
    Platform::Ref<Platform::GameObject> blockObject;
    Platform::Ref<Platform::Text> timerText;
    Platform::Ref<Platform::Button> button;

    Platform::Event<> OnClick;

    template <typename V>
    void Fields(V& v) {
        v("blockObject", blockObject);
        v("timerText", timerText);
        v("button", button);
    }

    ~RewardTimerButton() override;

    void Init();
    void Click();
    void SetBlock(bool isBlock);
    void StartTimer(int duration);
    bool IsBlocked() const;
    bool TimerIsRunning() const { return _timerCorr.IsRunning(); }
    const std::string& StartText() const { return _startText; }

    // "mm:ss", minutes not capped at two digits: 120 -> "02:00", 6000 -> "100:00".
    static std::string SecondToFormat(int currentSeconds);

private:
    Platform::Routine TimerCorr(int duration);
    void SetText(const std::string& value);

    Platform::RoutineHandle _timerCorr;
    std::string _startText;
    bool _subscribed = false;
};
