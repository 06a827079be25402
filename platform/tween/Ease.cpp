/*
 * Turns normalised time into animation progress and looks curves up by name. EaseEvaluate settles
 * both ends first, then picks a formula; bounce and elastic go through helpers written for the
 * "out" form, and their "in" and "in-out" forms are mirrored or half-scaled from it. Everything
 * here works from its arguments and constants alone, so calls can come in any order.
 */
#include "platform/tween/Ease.hpp"

#include <cctype>
#include <cmath>
#include <string>
#include <utility>

namespace Platform {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi / 2;
constexpr float kBackOvershoot = 1.70158f;
constexpr float kElasticPeriod = 0.3f;

// Four parabolas with the same steepness, each shifted to its own centre and raised so that
// neighbours meet at 1. The added constants and the shifts belong together: changing one alone
// makes the curve jump. For t = 0.5 the second arc applies: 0.5 - 0.5455 = -0.0455, squared and
// scaled gives 0.0156, plus 0.75 is about 0.766.
float OutBounce(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float InBounce(float t) {
    // The "in" form is the "out" form run backwards and flipped: f(t) = 1 - out(1 - t).
    return 1 - OutBounce(1 - t);
}

float OutElastic(float t) {
    if (t <= 0) return 0;
    // The raw formula gives about 1.0005 at t = 1, so the end value has to be returned explicitly.
    if (t >= 1) return 1;
    // A quarter-period shift starts the sine at -1, which cancels the + 1 and makes the curve
    // leave from 0.
    const float s = kElasticPeriod / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / kElasticPeriod) + 1;
}

}  // namespace

float EaseEvaluate(Ease ease, float t) {
    // Besides clamping, these returns make the ends exact: the InExpo formula would give about
    // 0.001 at t = 0, and OutExpo about 0.999 at t = 1.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2);
        case Ease::InOutQuad:
            // In-out curves join two halves that must agree at t = 0.5. Here 2 * 0.25 = 0.5 on the
            // left, and -0.5 + 2 - 1 = 0.5 on the right.
            return t < 0.5f ? 2 * t * t : -2 * t * t + 4 * t - 1;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = 2 * t - 2;
            return 0.5f * u * u * u + 1;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = t - 1;
            return 1 - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8 * t * t * t * t;
            float u = t - 1;
            return 1 - 8 * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = t - 1;
            return u * u * u * u * u + 1;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16 * t * t * t * t * t;
            float u = 2 * t - 2;
            return 0.5f * u * u * u * u * u + 1;
        }
        case Ease::InExpo:
            return std::pow(2.0f, 10 * (t - 1));
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10) : 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: {
            float u = t - 1;
            return std::sqrt(1 - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1 - std::sqrt(1 - 4 * t * t));
            float u = 2 * t - 2;
            return 0.5f * (std::sqrt(1 - u * u) + 1);
        }
        case Ease::InBack:
            return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
        case Ease::OutBack: {
            float u = t - 1;
            // Passes 1 before settling: at t = 0.5, u = -0.5 and the result is 0.25 * 0.351 + 1,
            // about 1.088.
            return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
        }
        case Ease::InOutBack: {
            // Each half is scaled by 0.5, so a larger overshoot constant, about 2.595, is used for
            // this form alone.
            const float s = kBackOvershoot * 1.525f;
            if (t < 0.5f) {
                float u = 2 * t;
                return 0.5f * (u * u * ((s + 1) * u - s));
            }
            float u = 2 * t - 2;
            return 0.5f * (u * u * ((s + 1) * u + s) + 2);
        }
        case Ease::InElastic:
            return 1 - OutElastic(1 - t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::InOutElastic:
            return t < 0.5f ? 0.5f * (1 - OutElastic(1 - 2 * t)) : 0.5f * OutElastic(2 * t - 1) + 0.5f;
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * InBounce(2 * t) : 0.5f * OutBounce(2 * t - 1) + 0.5f;
    }
    // Reached only by a value outside the listed eases, such as a bad cast, which then plays as
    // linear.
    return t;
}

// Lower-cases the whole name and scans the table for an exact match, so "InOutCubic" finds
// "inoutcubic", while an unknown name, an empty one or one with spaces gives nullopt. Table keys
// must therefore stay lower case.
std::optional<Ease> EaseFromName(std::string_view name) {
    static const std::pair<const char*, Ease> kNames[] = {
        {"linear", Ease::Linear},           {"insine", Ease::InSine},
        {"outsine", Ease::OutSine},         {"inoutsine", Ease::InOutSine},
        {"inquad", Ease::InQuad},           {"outquad", Ease::OutQuad},
        {"inoutquad", Ease::InOutQuad},     {"incubic", Ease::InCubic},
        {"outcubic", Ease::OutCubic},       {"inoutcubic", Ease::InOutCubic},
        {"inquart", Ease::InQuart},         {"outquart", Ease::OutQuart},
        {"inoutquart", Ease::InOutQuart},   {"inquint", Ease::InQuint},
        {"outquint", Ease::OutQuint},       {"inoutquint", Ease::InOutQuint},
        {"inexpo", Ease::InExpo},           {"outexpo", Ease::OutExpo},
        {"inoutexpo", Ease::InOutExpo},     {"incirc", Ease::InCirc},
        {"outcirc", Ease::OutCirc},         {"inoutcirc", Ease::InOutCirc},
        {"inback", Ease::InBack},           {"outback", Ease::OutBack},
        {"inoutback", Ease::InOutBack},     {"inelastic", Ease::InElastic},
        {"outelastic", Ease::OutElastic},   {"inoutelastic", Ease::InOutElastic},
        {"inbounce", Ease::InBounce},       {"outbounce", Ease::OutBounce},
        {"inoutbounce", Ease::InOutBounce},
    };
    std::string lower;
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes;
    // hence the cast.
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [text, ease] : kNames)
        if (lower == text) return ease;
    return std::nullopt;
}

}  // namespace Platform
