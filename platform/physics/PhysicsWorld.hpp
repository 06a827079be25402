#pragma once

#include "platform/scene/Engine.hpp"
#include "platform/scene/Ref.hpp"

#include <glm/glm.hpp>

#include <vector>

namespace Platform {

class RigidBody;
class HingeJoint;

// Steps dynamic bodies and joints once per fixed step (FramePhase::Physics). Kinematic bodies are
// not listed at all, so a scene full of carried units costs only its joints.
class PhysicsWorld final : public EngineService {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void AddJoint(HingeJoint& joint);
    void RemoveJoint(HingeJoint& joint);

    size_t DynamicBodyCount() const;
    size_t JointCount() const;

    void Step(float dt);

private:
    Engine& _engine;
    Engine::PhaseHandlerId _handler = 0;
    std::vector<Ref<RigidBody>> _bodies;
    std::vector<Ref<HingeJoint>> _joints;
};

namespace Physics {
// Makes the physics components available to scene files: "RigidBody", "HingeJoint",
// "SphereCollider", "BoxCollider", "CapsuleCollider".
void RegisterComponents();
}  // namespace Physics

}  // namespace Platform
