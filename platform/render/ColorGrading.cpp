#include "platform/render/ColorGrading.hpp"

#include "platform/scene/Engine.hpp"

#include <algorithm>

namespace Platform {

ColorGrading* ColorGrading::Main() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->FindObjectOfType<ColorGrading>() : nullptr;
}

glm::vec3 ColorGrading::WhiteBalanceScale(float temperatureValue, float tintValue) {
    // A warm image has more red and less blue; tint trades green against red and blue. The
    // factors are then scaled to keep the image's luminance, so a fade of the temperature
    // shifts hue without making the scene brighter or darker.
    const float t = std::clamp(temperatureValue, -100.0f, 100.0f) / 100.0f;
    const float g = std::clamp(tintValue, -100.0f, 100.0f) / 100.0f;
    glm::vec3 scale(1.0f + 0.35f * t + 0.1f * g, 1.0f - 0.2f * g, 1.0f - 0.35f * t + 0.1f * g);
    const glm::vec3 luma(0.2126f, 0.7152f, 0.0722f);
    return scale / glm::dot(scale, luma);
}

}  // namespace Platform
