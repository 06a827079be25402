#include "platform/render/Camera.hpp"

#include "platform/render/Screen.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/Transform.hpp"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace Platform {

Camera* Camera::Main() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    // Asked for every fixed step by every construction table: known until the scene's shape
    // changes (a camera added, removed, enabled, disabled, activated or re-tagged changes it),
    // then looked up again in the engine's list of cameras, never in the rest of the scene.
    static const Engine* knownEngine = nullptr;
    static uint64_t knownVersion = 0;
    static Camera* known = nullptr;
    if (engine == knownEngine && engine->SceneVersion() == knownVersion) return known;
    known = engine->FindObjectOfType<Camera>(
        [](const Camera& camera) { return camera.GetGameObject().Tag() == "MainCamera"; });
    if (!known) known = engine->FindObjectOfType<Camera>();
    knownEngine = engine;
    knownVersion = engine->SceneVersion();
    return known;
}

float Camera::Aspect() const {
    const Screen& screen = Screen::Get();
    return screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
    // Scale is left out: a scaled camera object still sees the world at its true size.
    const Transform& transform = GetTransform();
    glm::mat4 rotation = glm::mat4_cast(glm::conjugate(transform.Rotation()));
    return glm::translate(rotation, -transform.Position());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // Left-handed: view space +Z is the viewing direction, as the transform's forward.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(float x, float y) const {
    const Screen& screen = Screen::Get();
    return ScreenPointToRay(x, y, screen.width, screen.height);
}

Ray Camera::ScreenPointToRay(float x, float y, int screenWidth, int screenHeight) const {
    const float width = static_cast<float>(screenWidth > 0 ? screenWidth : 1);
    const float height = static_cast<float>(screenHeight > 0 ? screenHeight : 1);
    const glm::vec2 ndc(2.0f * x / width - 1.0f, 1.0f - 2.0f * y / height);
    const glm::mat4 inverse = glm::inverse(ProjectionMatrix(width / height) * ViewMatrix());
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    // The ray starts at the camera, not on the near plane, so hits between them still count.
    Ray ray;
    ray.origin = GetTransform().Position();
    ray.direction = glm::normalize(glm::vec3(farPoint) - glm::vec3(nearPoint));
    return ray;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const Screen& screen = Screen::Get();
    return WorldToScreenPoint(world, screen.width, screen.height);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, int screenWidth, int screenHeight) const {
    const float width = static_cast<float>(screenWidth > 0 ? screenWidth : 1);
    const float height = static_cast<float>(screenHeight > 0 ? screenHeight : 1);
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = ProjectionMatrix(width / height) * view;
    // A point on the camera plane has no screen position; keep the numbers finite.
    const float w = std::abs(clip.w) < 1e-6f ? 1e-6f : clip.w;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    return {(ndc.x + 1.0f) * 0.5f * width, (1.0f - ndc.y) * 0.5f * height, view.z};
}

}  // namespace Platform
