#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Platform {

// Easing curves: each maps normalised time t in [0, 1] to progress, 0 at t = 0 and 1 at t = 1
// (back and elastic curves overshoot on the way). The formulas are Robert Penner's, as common
// tweening libraries use them, so a ported animation keeps its feel.
//
// The library's default ease for tweens is OutQuad (kDefaultTweenEase); sequences default to
// Linear, because their children carry their own eases.
enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// What a tween plays with unless SetEase says otherwise: out-quad, as in common tweening libraries.
constexpr Ease kDefaultTweenEase = Ease::OutQuad;

// Progress along the curve at normalised time t (clamped to [0, 1]).
float EaseEvaluate(Ease ease, float t);

// The ease a scene file names ("outQuad", "InOutCubic", "linear": case does not matter).
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace Platform
