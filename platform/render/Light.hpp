#pragma once

#include "platform/scene/Component.hpp"

#include <glm/glm.hpp>

namespace Platform {

class SceneNode;

// A directional light shining along its transform's forward. The main light is the first active
// one; the world is lit by it and the ambient light of the render settings.
class Light final : public ComponentBase<Light> {
public:
    glm::vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;

    static Light* Main();

    const char* TypeName() const override { return "Light"; }
    void Load(const SceneNode& node);

    float Intensity() const { return intensity; }
    void SetIntensity(float value) { intensity = value; }
    glm::vec3 Color() const { return color; }
    void SetColor(const glm::vec3& value) { color = value; }
    // Unit direction the light travels in (world space).
    glm::vec3 Direction() const;
};

}  // namespace Platform
