/*
 * Passes debug lines to the current engine's service; a ray becomes a line as long as its
 * direction vector.
 */
#include "platform/render/DebugDraw.hpp"

namespace Platform {

void DebugDraw::Line(const glm::vec3& a, const glm::vec3& b, const glm::vec4& color) {
    if (Engine* engine = Engine::CurrentOrNull()) engine->Service<DebugDraw>().Add(a, b, color);
}

void DebugDraw::Ray(const glm::vec3& origin, const glm::vec3& direction, const glm::vec4& color) {
    Line(origin, origin + direction, color);
}

}  // namespace Platform
