#pragma once

#include "platform/physics/Ray.hpp"
#include "platform/scene/Component.hpp"

#include <glm/glm.hpp>

namespace Platform {

// A perspective camera looking along its transform's forward (+Z), +Y up, +X to the right. The
// main camera is the active one tagged "MainCamera", else the first active camera. Screen points
// are framebuffer pixels with the origin at the top-left corner, matching the interface overlay.
class Camera final : public ComponentBase<Camera> {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.53f, 0.73f, 0.90f, 1.0f};
    // With a sky gradient the background fades from backgroundColor at the top of the screen to
    // horizonColor at the bottom.
    bool skyGradient = false;
    glm::vec4 horizonColor{0.86f, 0.91f, 0.95f, 1.0f};
    template <typename V>
    void Fields(V& v) {
        EnabledField(v);
        v("fieldOfView", fieldOfView,
          Check([](float degrees) { return degrees > 1.0f && degrees < 179.0f; },
                "the field of view must lie between 1 and 179 degrees"));
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v.Check(nearClipPlane > 0.0f && farClipPlane > nearClipPlane,
                "the clip planes need 0 < nearClipPlane < farClipPlane");
        v("backgroundColor", backgroundColor);
        v("skyGradient", skyGradient);
        v("horizonColor", horizonColor);
    }

    static Camera* Main();

    // Sizes of the current Screen unless given.
    float Aspect() const;
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    glm::mat4 ProjectionMatrix() const { return ProjectionMatrix(Aspect()); }

    Ray ScreenPointToRay(float x, float y) const;
    Ray ScreenPointToRay(float x, float y, int screenWidth, int screenHeight) const;
    // x, y in pixels from the top-left; z is the distance in front of the camera along its
    // forward axis (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, int screenWidth, int screenHeight) const;
};

}  // namespace Platform
