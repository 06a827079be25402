/*
 * Moves the listed bodies and then the listed joints once per fixed step, driven by a handler on
 * the engine's physics phase. Bodies and joints add and remove themselves, and the lists hold Refs
 * that can become empty, so every walk and count tests them. Bodies go first so that a joint reads
 * its pivot and applies its swing after this step's falling is done.
 */
#include "platform/physics/PhysicsWorld.hpp"

#include "platform/physics/Collider.hpp"
#include "platform/physics/HingeJoint.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/scene/SceneFile.hpp"

#include <algorithm>

namespace Platform {

namespace {

// Drops every entry for the item and, in the same pass, entries whose object is already gone, so
// dead Refs do not pile up.
template <typename T>
void EraseRef(std::vector<Ref<T>>& list, const T& item) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [&item](const Ref<T>& ref) { return !ref || ref.Get() == &item; }),
        list.end());
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : _engine(engine) {
    // The handler captures this, so the destructor has to take it off the engine before the world
    // goes away.
    _handler =
        _engine.AddPhaseHandler(FramePhase::Physics, [this] { Step(static_cast<float>(_engine.FixedDeltaTime())); });
}

PhysicsWorld::~PhysicsWorld() {
    _engine.RemovePhaseHandler(_handler);
}

void PhysicsWorld::AddBody(RigidBody& body) {
    _bodies.emplace_back(&body);
}
void PhysicsWorld::RemoveBody(RigidBody& body) {
    EraseRef(_bodies, body);
}
void PhysicsWorld::AddJoint(HingeJoint& joint) {
    _joints.emplace_back(&joint);
}
void PhysicsWorld::RemoveJoint(HingeJoint& joint) {
    EraseRef(_joints, joint);
}

size_t PhysicsWorld::DynamicBodyCount() const {
    return static_cast<size_t>(std::count_if(_bodies.begin(), _bodies.end(), [](const auto& b) { return bool(b); }));
}

size_t PhysicsWorld::JointCount() const {
    return static_cast<size_t>(std::count_if(_joints.begin(), _joints.end(), [](const auto& j) { return bool(j); }));
}

void PhysicsWorld::Step(float dt) {
    // Copies: a break handler or a destroyed object may change the lists while they are walked.
    std::vector<Ref<RigidBody>> bodies = _bodies;
    for (const Ref<RigidBody>& ref : bodies) {
        RigidBody* body = ref.Get();
        if (!body || body->IsKinematic()) continue;
        // Velocity changes before position, so the new velocity already counts in this step: from
        // rest without drag, a dt of 0.02 gives -0.1962 vertically and a move of -0.003924.
        if (body->useGravity) body->velocity += gravity * dt;
        // Implicit drag: never reverses the velocity however large dt is.
        body->velocity /= 1.0f + std::max(body->drag, 0.0f) * dt;
        body->GetTransform().Translate(body->velocity * dt, true);
    }
    std::vector<Ref<HingeJoint>> joints = _joints;
    for (const Ref<HingeJoint>& ref : joints)
        if (HingeJoint* joint = ref.Get()) joint->Step(dt, gravity);
}

void Physics::RegisterComponents() {
    ComponentRegistry::Register<RigidBody>("RigidBody");
    ComponentRegistry::Register<HingeJoint>("HingeJoint");
    ComponentRegistry::Register<SphereCollider>("SphereCollider");
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
}

}  // namespace Platform
