#pragma once

#include "platform/core/Event.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/scene/Component.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <limits>

namespace Platform {

struct JointLimits {
    float min = 0.0f;  // degrees
    float max = 0.0f;  // degrees
    float bounciness = 0.0f;
    float bounceMinVelocity = 0.0f;
    float contactDistance = 0.0f;
};

struct JointSpring {
    float spring = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f;  // degrees
};

// A hinge between the body of its own object (the holder) and a connected body. The connected
// body swings about `anchor` (holder's local space) around `axis` (holder's local space) as one
// damped angular spring: the holder's acceleration and gravity push it, the spring pulls it back
// to its target angle, the limits clamp it. The swing is applied on top of wherever code puts the
// connected body, so tweens and parenting keep working and a kinematic body swings too (the
// kinematic flag only means that gravity and velocity do not carry it away).
//
// Added at run time by game code; stepped by PhysicsWorld in the fixed step. A joint whose load
// exceeds `breakForce` (or whose break force is 0) breaks on the next step: it straightens its
// body, raises OnJointBreak and destroys itself.
class HingeJoint final : public ComponentBase<HingeJoint> {
public:
    Ref<RigidBody> connectedBody;
    glm::vec3 anchor{0.0f};
    glm::vec3 axis{1.0f, 0.0f, 0.0f};
    bool useLimits = false;
    JointLimits limits;
    bool useSpring = false;
    JointSpring spring;
    bool enableCollision = false;
    float breakForce = std::numeric_limits<float>::infinity();

    Event<> OnJointBreak;

    template <typename V>
    void Fields(V& v) {
        v("connectedBody", connectedBody);
        v("anchor", anchor);
        v("axis", axis);
        v("useLimits", useLimits);
        v("min", limits.min);
        v("max", limits.max);
        v.Check(limits.min <= limits.max, "min must not be above max");
        v("useSpring", useSpring);
        v("spring", spring.spring);
        v("damper", spring.damper);
        v("targetPosition", spring.targetPosition);
        v.Check(spring.spring >= 0 && spring.damper >= 0, "spring and damper must not be negative");
        v("enableCollision", enableCollision);
        v("breakForce", breakForce);
    }

    // Current swing in degrees and its rate in degrees per second.
    float Angle() const { return _angle; }
    float Velocity() const { return _angularVelocity; }
    bool IsBroken() const { return _broken; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // One fixed step of dt seconds; called by PhysicsWorld.
    void Step(float dt, const glm::vec3& gravity);

private:
    void Break();
    // Takes the swing off the connected body, leaving it where code last put it.
    void RemoveSwing();
    // Turns the body about the pivot (world) and the holder's axis (world) it was stepped with.
    void ApplySwing(const glm::vec3& pivot, const glm::vec3& axisWorld);

    float _angle = 0.0f;
    float _angularVelocity = 0.0f;
    bool _broken = false;
    bool _registered = false;

    // The connected body's placement as code left it (local to its parent), and what the joint
    // last wrote, to tell a new placement by code from the joint's own.
    bool _hasPose = false;
    Transform* _poseParent = nullptr;
    glm::vec3 _baseLocalPosition{0.0f};
    glm::quat _baseLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _writtenLocalPosition{0.0f};
    glm::quat _writtenLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};

    // Pivot history for its acceleration.
    int _pivotSamples = 0;
    glm::vec3 _lastPivot{0.0f};
    glm::vec3 _lastPivotVelocity{0.0f};
};

}  // namespace Platform
