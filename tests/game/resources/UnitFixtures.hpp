/*
 * Builds units in code for the resource tests, either as live objects or as templates, and offers
 * the tolerant comparisons those tests use.
 */
#pragma once

#include "game/resources/BaseResource.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/scene/Engine.hpp"

#include <cmath>
#include <string>

// Units made in code the way the unit templates are: a body, the unit and a visual child.
namespace UnitFixtures {

// The body must be assigned to selfBody by hand, as the unit's placement works through that field.
// The visual is added as the first child because landing straightens child 0.
inline void Build(Platform::GameObject& object, ResourceType type, bool jointed, float mass) {
    Platform::RigidBody& body = object.AddComponent<Platform::RigidBody>();
    body.SetMass(mass);
    body.SetIsKinematic(true);
    BaseResource& unit = object.AddComponent<BaseResource>();
    unit.resourceType = type;
    unit.selfBody = &body;
    unit.isNeedCreateJoint = jointed;
    Platform::GameObject::Create("Visual", &object.GetTransform());
}

inline BaseResource& MakeUnit(ResourceType type = ResourceType::Wood, bool jointed = true, float mass = 7.0f) {
    Platform::GameObject& object = Platform::GameObject::Create("Unit");
    Build(object, type, jointed, mass);
    return *object.GetComponent<BaseResource>();
}

// The template gets no visual child, so a test that reads GetChild(0) needs MakeUnit instead. The
// type's number is part of the name, which keeps templates of different types apart.
inline BaseResource& MakeTemplate(ResourceType type, bool jointed = true, float mass = 7.0f) {
    Platform::GameObject& object =
        Platform::Engine::Current().CreateTemplate(std::string("Unit") + std::to_string(int(type)));
    Platform::RigidBody& body = object.AddComponent<Platform::RigidBody>();
    body.SetMass(mass);
    body.SetIsKinematic(true);
    BaseResource& unit = object.AddComponent<BaseResource>();
    unit.resourceType = type;
    unit.selfBody = &body;
    unit.isNeedCreateJoint = jointed;
    return unit;
}

inline bool Near(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
    return glm::length(a - b) <= tolerance;
}

inline bool IsIdentity(const glm::quat& q, float tolerance = 1e-4f) {
    // A quaternion and its negative describe the same rotation, so the sign of w is ignored. For a
    // unit quaternion the default tolerance lets through turns of up to about 1.6 degrees.
    return std::abs(std::abs(q.w) - 1.0f) <= tolerance;
}

}  // namespace UnitFixtures
