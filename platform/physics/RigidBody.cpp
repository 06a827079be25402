#include "platform/physics/RigidBody.hpp"

#include "platform/physics/PhysicsWorld.hpp"
#include "platform/scene/GameObject.hpp"

namespace Platform {

void RigidBody::SetMass(float mass) {
    _mass = mass > kMinimumMass ? mass : kMinimumMass;
}

void RigidBody::SetIsKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    if (kinematic) velocity = glm::vec3(0.0f);
    Register();
}

void RigidBody::OnEnable() {
    Register();
}

void RigidBody::OnDisable() {
    Register();
}

void RigidBody::Register() {
    // Only dynamic bodies are listed, so kinematic ones are never visited by the step.
    bool wanted = !_isKinematic && IsActiveAndEnabled();
    if (wanted == _registered) return;
    PhysicsWorld& world = GetGameObject().GetEngine().Service<PhysicsWorld>();
    if (wanted)
        world.AddBody(*this);
    else
        world.RemoveBody(*this);
    _registered = wanted;
}

}  // namespace Platform

namespace Platform {}  // namespace Platform
