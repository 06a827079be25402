#pragma once

#include "platform/scene/Component.hpp"

#include <glm/glm.hpp>

namespace Platform {

// A box that blocks the walkable grid while the component is enabled (a building's footprint,
// a rock). The grid reads the enabled obstacles when it updates its cells; the box is given in
// the object's local space and follows the object's position, rotation and scale.
// The box defaults to a unit cube at the origin.
class GridObstacle final : public ComponentBase<GridObstacle> {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    template <typename V>
    void Fields(V& v) {
        v("center", center);
        v("size", size);
        EnabledField(v);
    }

    const char* TypeName() const override { return "GridObstacle"; }

    // The world-space box around the rotated, scaled local box (axis aligned).
    void WorldBounds(glm::vec3& min, glm::vec3& max) const;
    // Enabled, on an active object: what the grid treats as blocked.
    bool IsBlocking() const { return IsActiveAndEnabled(); }
};

namespace Path {
// Makes "GridObstacle" available to scene files.
void RegisterComponents();
}  // namespace Path

}  // namespace Platform
