#pragma once

#include "platform/render/ColorGrading.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"
#include "platform/tween/TweenHandle.hpp"

// The weather: clear spells and rain take turns at random intervals for as long as the object
// exists, starting clear. Rain starts the rain effect and fades the main light and the image's
// colour temperature to their rain values; the end of the rain stops the effect and fades both
// back. The weather is not saved.
//
// Scene settings: "mainLight", "fxRain" (a ParticleSystem that does not play on awake),
// "volume" (the ColorGrading whose white-balance temperature is faded), "rainIntensity" (1.7),
// "cleanIntensity" (1.9), "rainWB" (4), "cleanWB" (−4), "isRainy" (false).
class FXController final : public Platform::ComponentBase<FXController> {
public:
    Platform::Ref<Platform::Light> mainLight;
    float rainIntensity = 1.7f;
    float cleanIntensity = 1.9f;
    float rainWB = 4.0f;
    float cleanWB = -4.0f;
    Platform::Ref<Platform::ParticleSystem> fxRain;
    Platform::Ref<Platform::ColorGrading> volume;
    bool isRainy = false;

    template <typename V>
    void Fields(V& v) {
        v("mainLight", mainLight);
        v("rainIntensity", rainIntensity);
        v("cleanIntensity", cleanIntensity);
        v("rainWB", rainWB);
        v("cleanWB", cleanWB);
        v("fxRain", fxRain);
        v("volume", volume);
        v("isRainy", isRainy);
    }

    void Start() override;

    // Starts rain (when it is not raining) or stops it (when it is); the same weather again
    // changes nothing.
    void SetRain(bool enable);
    // Fades the white-balance temperature from where it is to value over duration seconds.
    void SetWhiteBalance(float value, float duration);

    // Seconds each spell lasts: k × f, k a random integer from 60 to 179, f 2 for a clear spell
    // and 0.5 for rain.
    static float SpellSeconds(bool rainy, int k) { return static_cast<float>(k) * (rainy ? 0.5f : 2.0f); }

private:
    Platform::Routine WeatherCorr();
    void FadeLight(float intensity, float duration);

    Platform::Ref<Platform::ColorGrading> _whiteBalance;
    Platform::TweenHandle _lightTween;
    Platform::TweenHandle _whiteBalanceTween;
};
