#pragma once

#include "platform/scene/Component.hpp"

#include <glm/glm.hpp>

namespace Platform {

// A box that blocks the walkable grid while the component is enabled (a building's footprint,
// a rock). Enabling it stamps the cells its box covers then onto the scene's PathGrid; disabling
// or destroying it frees those cells again, and paths requested afterwards see the change. The
// box is given in the object's local space and follows the object's position, rotation and
// scale (a moved or resized obstacle is stamped again before the next path search).
//
// Scene settings: "center" and "size" (local, default a unit cube at the origin), "enabled".
class GridObstacle final : public ComponentBase<GridObstacle> {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    template <typename V>
    void Fields(V& v) {
        v("center", center);
        v("size", size,
          Check([](const glm::vec3& s) { return s.x >= 0 && s.y >= 0 && s.z >= 0; }, "size must not be negative"));
        EnabledField(v);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The world-space box around the rotated, scaled local box (axis aligned).
    void WorldBounds(glm::vec3& min, glm::vec3& max) const;
    // Enabled, on an active object: what the grid treats as blocked.
    bool IsBlocking() const { return IsActiveAndEnabled(); }
};

namespace Path {
// Makes GridObstacle, PathGrid, PathRequester, AvoidanceController and CapsuleMover available to
// scene files.
void RegisterComponents();
}  // namespace Path

}  // namespace Platform
