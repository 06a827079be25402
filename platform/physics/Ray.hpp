#pragma once

#include <glm/glm.hpp>

namespace Platform {

// A point and a direction in world space (the direction has unit length). Shared by the camera
// (screen points to rays) and the colliders (rays to hits).
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Platform
