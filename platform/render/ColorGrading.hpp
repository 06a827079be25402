#pragma once

#include "platform/scene/Component.hpp"

#include <glm/glm.hpp>

namespace Platform {

// The post-processing volume's colour grading: a white balance applied to the whole world image
// in a final pass (the interface overlay is drawn after it, unchanged). Temperature and tint run
// from −100 to 100; positive temperature warms the image, positive tint leans towards magenta.
// The first active ColorGrading applies.
class ColorGrading final : public ComponentBase<ColorGrading> {
public:
    float temperature = 0.0f;
    float tint = 0.0f;
    template <typename V>
    void Fields(V& v) {
        EnabledField(v);
        v("temperature", temperature);
        v("tint", tint);
    }

    static ColorGrading* Main();

    float Temperature() const { return temperature; }
    void SetTemperature(float value) { temperature = value; }
    float Tint() const { return tint; }
    void SetTint(float value) { tint = value; }

    // Per-channel factors the final pass multiplies by; (1, 1, 1) at temperature and tint 0.
    glm::vec3 WhiteBalanceScale() const { return WhiteBalanceScale(temperature, tint); }
    static glm::vec3 WhiteBalanceScale(float temperature, float tint);
};

}  // namespace Platform
