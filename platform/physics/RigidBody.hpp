#pragma once

#include "platform/scene/Component.hpp"

#include <glm/glm.hpp>

namespace Platform {

// A physics body on a scene object. A kinematic body is moved only by code (tweens, parents) and
// costs the physics step nothing unless a joint swings it; a dynamic body is moved by its velocity
// and gravity. There is no contact solver: the game only needs bodies to carry mass for joints
// and to fall when let go.
class RigidBody final : public ComponentBase<RigidBody> {
public:
    static constexpr float kMinimumMass = 1e-4f;

    bool useGravity = true;
    glm::vec3 velocity{0.0f};
    // Fraction of velocity lost per second.
    float drag = 0.0f;

    // A clone registers itself when it is enabled; its velocity starts at rest.
    template <typename V>
    void Fields(V& v) {
        v("mass", _mass, Above(0));
        v("isKinematic", _isKinematic);
        v("useGravity", useGravity);
        v("drag", drag, NotNegative());
    }

    float Mass() const { return _mass; }
    // Masses at or below zero would break the joint dynamics; they are raised to a tiny mass.
    void SetMass(float mass);
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Register();

    float _mass = 1.0f;
    bool _isKinematic = false;
    bool _registered = false;
};

}  // namespace Platform
