#include "game/core/FXController.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/tween/Tween.hpp"

using namespace Platform;

void FXController::Start() {
    _whiteBalance = volume.Get();
    // A missing piece of the scene leaves that part of the weather out; the rest still runs.
    if (!_whiteBalance) Log::Warning("FXController on '" + Name() + "' has no volume: the colour temperature stays");
    if (!mainLight) Log::Warning("FXController on '" + Name() + "' has no mainLight: the light stays");
    if (!fxRain) Log::Warning("FXController on '" + Name() + "' has no fxRain: the rain is not shown");
    StartCoroutine(WeatherCorr());
}

Routine FXController::WeatherCorr() {
    for (;;) {
        co_await WaitForSeconds(SpellSeconds(isRainy, Random::Range(60, 180)));
        SetRain(!isRainy);
    }
}

void FXController::SetRain(bool enable) {
    if (enable == isRainy) return;
    isRainy = enable;
    if (enable) {
        if (ParticleSystem* rain = fxRain.Get()) rain->Play();
        FadeLight(rainIntensity, 5.0f);
        SetWhiteBalance(rainWB, 8.0f);
    } else {
        if (ParticleSystem* rain = fxRain.Get()) rain->Stop();
        FadeLight(cleanIntensity, 3.0f);
        SetWhiteBalance(cleanWB, 5.0f);
    }
}

// A fade still running when the weather turns is dropped where it is, and the new one starts
// from there: two fades of one value would otherwise fight until the older one ends.
void FXController::FadeLight(float intensity, float duration) {
    _lightTween.Kill();
    Light* light = mainLight.Get();
    if (!light) return;
    _lightTween = Tween::To<float>([light] { return light->Intensity(); },
                                   [light](float value) { light->SetIntensity(value); }, intensity, duration)
                      .SetTarget(light);
}

void FXController::SetWhiteBalance(float value, float duration) {
    _whiteBalanceTween.Kill();
    ColorGrading* grading = _whiteBalance.Get();
    if (!grading) return;
    _whiteBalanceTween =
        Tween::To<float>([grading] { return grading->Temperature(); },
                         [grading](float temperature) { grading->SetTemperature(temperature); }, value, duration)
            .SetTarget(grading);
}
