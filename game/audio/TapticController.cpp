/*
 * Reads the haptics setting once the save data has loaded and manages one repeating vibration,
 * shared by all callers, as a looping tween sequence.
 */
#include "game/audio/TapticController.hpp"

#include "game/persistence/DataLoader.hpp"
#include "platform/tween/Tween.hpp"

namespace Game::TapticControl {

using Morlun::GameData::Loader::DataLoader;

void TapticController::Start() {
    // The flag is static and outlives the component, so a new controller must clear it until its
    // own load is done.
    IsInitialize = false;
    StartCoroutine(StartCorr());
}

Platform::Routine TapticController::StartCorr() {
    // A named awaiter: g++ 12 destroys one made inside the co_await expression twice.
    Platform::WaitUntil loaded = DataLoader::WaitForLoaded();
    co_await loaded;
    SetTapticEnabled(DataLoader::SettingDataHandler()->Value()->EnableTaptic);
    IsInitialize = true;
}

void TapticController::TriggerTaptic(TapticMode type) {
    (void)type;
}

void TapticController::SetTapticEnabled(bool enable) {
    (void)enable;
}

std::function<void()> TapticController::GetVibrateMethod(TapticMode type) {
    (void)type;
    return {};
}

void TapticController::StartLongVibrate(TapticMode type, float interval) {
    StopLongVibrate();
    std::function<void()> vibrate = GetVibrateMethod(type);
    // An empty function means the kind has no device operation. The previous vibration has already
    // been stopped by then, and no sequence is created.
    if (!vibrate) return;
    if (longVibrateTween) longVibrateTween->Kill();
    Platform::SequenceHandle sequence = Platform::Tween::Sequence();
    // One pulse, then a pause of `interval`, repeated until the sequence is killed.
    sequence.AppendCallback(vibrate).AppendInterval(interval).SetLoops(-1);
    longVibrateTween = sequence;
}

void TapticController::StopLongVibrate() {
    if (longVibrateTween) longVibrateTween->Kill();
    // Dropping the handle after the kill marks that nothing is running, so a repeated stop does
    // nothing.
    longVibrateTween.reset();
}

}  // namespace Game::TapticControl
