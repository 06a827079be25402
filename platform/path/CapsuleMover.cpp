#include "platform/path/CapsuleMover.hpp"

#include "platform/scene/Engine.hpp"
#include "platform/scene/Transform.hpp"

#include <algorithm>

namespace Platform {

float CapsuleMover::Bottom() const {
    const Transform& transform = GetTransform();
    return transform.Position().y + center.y * transform.LossyScale().y - std::max(height * 0.5f, radius);
}

void CapsuleMover::Move(const glm::vec3& motion) {
    Transform& transform = GetTransform();
    glm::vec3 before = transform.Position();
    glm::vec3 after = before + motion;
    transform.SetPosition(after);
    float below = groundHeight - Bottom();
    // Within a hair of the ground counts as standing on it, so a walk along the ground stays
    // grounded from frame to frame.
    _grounded = below >= -1e-4f;
    if (below > 0.0f) {
        after.y += below;
        transform.SetPosition(after);
    }
    _velocity = after - before;
}

bool CapsuleMover::SimpleMove(const glm::vec3& velocity) {
    float dt = Time::DeltaTime();
    _fallSpeed = _grounded ? 0.0f : _fallSpeed + gravity * dt;
    // Pressed against the ground while on it, so walking down a step finds the ground again.
    float vertical = _grounded ? -gravity * dt : -_fallSpeed;
    Move(glm::vec3(velocity.x, vertical, velocity.z) * dt);
    if (dt > 0.0f) _velocity /= dt;
    if (_grounded) _fallSpeed = 0.0f;
    return _grounded;
}

}  // namespace Platform
