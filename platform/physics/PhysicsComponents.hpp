#pragma once

namespace Platform {

// Makes the physics components available to scene files: "RigidBody", "HingeJoint",
// "SphereCollider", "BoxCollider", "CapsuleCollider".
void RegisterPhysicsComponents();

}  // namespace Platform
