/*
 * Ties each of the five physics component types to the name that scene files use for it; changing
 * a string here would stop existing scene files from finding that type.
 */
#include "platform/physics/PhysicsComponents.hpp"

#include "platform/physics/Collider.hpp"
#include "platform/physics/HingeJoint.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/scene/SceneFile.hpp"

namespace Platform {

void RegisterPhysicsComponents() {
    ComponentRegistry::Register<RigidBody>("RigidBody");
    ComponentRegistry::Register<HingeJoint>("HingeJoint");
    ComponentRegistry::Register<SphereCollider>("SphereCollider");
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
}

}  // namespace Platform
