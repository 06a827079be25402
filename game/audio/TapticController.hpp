#pragma once

#include "game/audio/TapticMode.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/scene/Component.hpp"
#include "platform/tween/TweenHandle.hpp"

#include <functional>
#include <optional>

namespace Game::TapticControl {

// The gateway to the device's haptic feedback: single pulses of a kind and a repeating "long"
// vibration made of them. No kind maps to a device operation here, so every request is accepted
// and nothing vibrates; a device binding goes behind GetVibrateMethod, TriggerTaptic and
// SetTapticEnabled. Takes the player's haptics setting once the save data has loaded.
class TapticController final : public Platform::ComponentBase<TapticController> {
public:
    static inline bool IsInitialize = false;
    static inline std::optional<Platform::SequenceHandle> longVibrateTween;

    void Start() override;

    static void TriggerTaptic(TapticMode type);
    static void StartLongVibrate(TapticMode type, float interval);
    static void StopLongVibrate();
    static void SetTapticEnabled(bool enable);

private:
    // The device operation for a kind; none for every kind.
    static std::function<void()> GetVibrateMethod(TapticMode type);
    Platform::Routine StartCorr();
};

}  // namespace Game::TapticControl
