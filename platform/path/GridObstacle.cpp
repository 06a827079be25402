/*
 * Computes the world bounds of the obstacle's box and reports to the path service when the
 * obstacle is enabled or disabled.
 */
#include "platform/path/GridObstacle.hpp"

#include "platform/path/PathService.hpp"
#include "platform/scene/GameObject.hpp"

#include <cmath>

namespace Platform {

void GridObstacle::WorldBounds(glm::vec3& min, glm::vec3& max) const {
    const glm::mat4 world = GetTransform().LocalToWorldMatrix();
    const glm::vec3 half = size * 0.5f;
    // Starting from an inverted box lets the first corner set both bounds. All eight corners are
    // needed, since under rotation any of them can be the outermost: a unit box turned 45 degrees
    // about y spans about 1.41 in x and z.
    min = glm::vec3(INFINITY);
    max = glm::vec3(-INFINITY);
    for (int corner = 0; corner < 8; ++corner) {
        glm::vec3 local = center + glm::vec3((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                                             (corner & 4) ? half.z : -half.z);
        glm::vec3 point = glm::vec3(world * glm::vec4(local, 1.0f));
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
}

void GridObstacle::OnEnable() {
    GetGameObject().GetEngine().Service<PathService>().ObstacleEnabled(*this);
}

void GridObstacle::OnDisable() {
    if (PathService* service = GetGameObject().GetEngine().FindService<PathService>()) service->ObstacleDisabled(*this);
}

void GridObstacle::OnDestroy() {
    OnDisable();
}

}  // namespace Platform
