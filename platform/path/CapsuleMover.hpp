#pragma once

#include "platform/scene/Component.hpp"

#include <glm/glm.hpp>

namespace Platform {

// Moves a character's capsule, standing on the ground plane: no move takes the capsule's bottom
// below the ground's height. Move displaces by a vector; SimpleMove walks at a velocity in units
// per second over the frame's time, ignoring its vertical part, and adds gravity while the
// capsule is in the air.
//
// Scene settings: "radius" (0.5), "height" (2), "center" ([0, 1, 0], local: the default capsule
// stands on the object's origin), "groundHeight" (0), "gravity" (9.81, units per second²).
class CapsuleMover final : public ComponentBase<CapsuleMover> {
public:
    float radius = 0.5f;
    float height = 2.0f;
    glm::vec3 center{0.0f, 1.0f, 0.0f};
    float groundHeight = 0.0f;
    float gravity = 9.81f;

    template <typename V>
    void Fields(V& v) {
        v("radius", radius, Positive());
        v("height", height, Positive());
        v("center", center);
        v("groundHeight", groundHeight);
        v("gravity", gravity, NotNegative());
        v.Check(height >= 2.0f * radius, "height must be at least twice the radius");
    }

    void Move(const glm::vec3& motion);
    // True when the capsule stands on the ground after the move.
    bool SimpleMove(const glm::vec3& velocity);

    bool IsGrounded() const { return _grounded; }
    // The displacement of the last move over its frame time (SimpleMove), or of the last Move.
    glm::vec3 Velocity() const { return _velocity; }

private:
    float Bottom() const;

    bool _grounded = false;
    float _fallSpeed = 0.0f;
    glm::vec3 _velocity{0.0f};
};

}  // namespace Platform
