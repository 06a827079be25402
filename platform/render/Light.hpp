#pragma once

#include "platform/scene/Component.hpp"

#include <glm/glm.hpp>

namespace Platform {

// A directional light shining along its transform's forward. The main light is the first active
// one; the world is lit by it and the ambient light of the render settings.
class Light final : public ComponentBase<Light> {
public:
    enum class LightType { Directional };

    LightType lightType = LightType::Directional;  // the only kind there is
    glm::vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;
    template <typename V>
    void Fields(V& v) {
        EnabledField(v);
        v("lightType", lightType);
        v("color", color, AsColor());
        v("intensity", intensity);
    }
    friend const auto& EnumNames(LightType) {
        static const EnumName<LightType> names[] = {{"Directional", LightType::Directional}};
        return names;
    }

    static Light* Main();

    float Intensity() const { return intensity; }
    void SetIntensity(float value) { intensity = value; }
    glm::vec3 Color() const { return color; }
    void SetColor(const glm::vec3& value) { color = value; }
    // Unit direction the light travels in (world space).
    glm::vec3 Direction() const;
};

}  // namespace Platform
