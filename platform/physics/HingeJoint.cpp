#include "platform/physics/HingeJoint.hpp"

#include "platform/physics/PhysicsWorld.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;
// The shortest lever the dynamics use: a body centred on its pivot would otherwise have no
// inertia and spin without bound.
constexpr float kMinimumLever = 0.25f;
// A holder that jumps (re-parented, teleported) must not fling its bodies: its acceleration is
// taken as at most this, and a jump further than kMaximumPivotJump restarts the history.
constexpr float kMaximumAcceleration = 60.0f;
constexpr float kMaximumPivotJump = 1.0f;
constexpr float kMaximumAngularVelocity = 40.0f;  // radians per second

bool SameVec(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::equal(a, b));
}
bool SameQuat(const glm::quat& a, const glm::quat& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace

void HingeJoint::OnEnable() {
    if (_registered || _broken) return;
    GetGameObject().GetEngine().Service<PhysicsWorld>().AddJoint(*this);
    _registered = true;
}

void HingeJoint::OnDisable() {
    if (!_registered) return;
    RemoveSwing();
    GetGameObject().GetEngine().Service<PhysicsWorld>().RemoveJoint(*this);
    _registered = false;
    _pivotSamples = 0;
}

void HingeJoint::OnDestroy() {
    OnDisable();
}

void HingeJoint::RemoveSwing() {
    RigidBody* body = connectedBody.Get();
    if (!body) {
        _hasPose = false;
        return;
    }
    Transform& moved = body->GetTransform();
    bool untouched = _hasPose && moved.Parent() == _poseParent &&
                     SameVec(moved.LocalPosition(), _writtenLocalPosition) &&
                     SameQuat(moved.LocalRotation(), _writtenLocalRotation);
    if (untouched) {
        moved.SetLocalPosition(_baseLocalPosition);
        moved.SetLocalRotation(_baseLocalRotation);
    }
    // Otherwise code has placed the body since the last step: that placement is the new base.
    _poseParent = moved.Parent();
    _baseLocalPosition = moved.LocalPosition();
    _baseLocalRotation = moved.LocalRotation();
    _hasPose = false;
}

void HingeJoint::ApplySwing(const glm::vec3& pivot, const glm::vec3& axisWorld) {
    RigidBody* body = connectedBody.Get();
    if (!body) return;
    Transform& moved = body->GetTransform();
    if (glm::length(axisWorld) > 1e-6f && _angle != 0.0f) {
        glm::quat turn = glm::angleAxis(_angle * kRadiansPerDegree, glm::normalize(axisWorld));
        moved.SetPositionAndRotation(pivot + turn * (moved.Position() - pivot),
                                     glm::normalize(turn * moved.Rotation()));
    }
    _hasPose = true;
    _writtenLocalPosition = moved.LocalPosition();
    _writtenLocalRotation = moved.LocalRotation();
}

void HingeJoint::Step(float dt, const glm::vec3& gravity) {
    if (_broken || dt <= 0.0f) return;
    RigidBody* body = connectedBody.Get();
    if (!body || !body->GetGameObject().ActiveInHierarchy()) return;
    RemoveSwing();

    Transform& holder = GetTransform();
    glm::vec3 pivot = holder.TransformPoint(anchor);
    glm::vec3 acceleration(0.0f);
    if (_pivotSamples > 0 && glm::length(pivot - _lastPivot) > kMaximumPivotJump) _pivotSamples = 0;
    if (_pivotSamples > 0) {
        glm::vec3 pivotVelocity = (pivot - _lastPivot) / dt;
        if (_pivotSamples > 1) acceleration = (pivotVelocity - _lastPivotVelocity) / dt;
        _lastPivotVelocity = pivotVelocity;
    }
    _lastPivot = pivot;
    _pivotSamples = std::min(_pivotSamples + 1, 2);
    float accelerationLength = glm::length(acceleration);
    if (accelerationLength > kMaximumAcceleration) acceleration *= kMaximumAcceleration / accelerationLength;

    // The body as a point mass at its origin on a lever from the pivot; in the holder's frame it
    // feels gravity and the opposite of the holder's acceleration.
    float mass = body->Mass();
    glm::vec3 lever = body->GetTransform().Position() - pivot;
    float leverLength = std::max(glm::length(lever), kMinimumLever);
    float inertia = mass * leverLength * leverLength;
    glm::vec3 load = mass * (gravity - acceleration);
    glm::vec3 axisWorld = holder.TransformDirection(axis);
    float axisLength = glm::length(axisWorld);
    float driveTorque = axisLength > 1e-6f ? glm::dot(axisWorld / axisLength, glm::cross(lever, load)) : 0.0f;

    float theta = _angle * kRadiansPerDegree;
    float omega = _angularVelocity * kRadiansPerDegree;
    float stiffness = useSpring ? spring.spring / inertia : 0.0f;
    float damping = useSpring ? spring.damper / inertia : 0.0f;
    float target = spring.targetPosition * kRadiansPerDegree;
    float springTorque = useSpring ? spring.spring * (target - theta) - spring.damper * omega : 0.0f;

    float reaction = glm::length(load) + std::abs(springTorque) / leverLength;
    if (breakForce <= 0.0f || reaction > breakForce) {
        Break();
        return;
    }

    // Backward Euler on the spring and damper: stable for any stiffness and any step.
    omega = (omega + dt * (driveTorque / inertia - stiffness * (theta - target))) /
            (1.0f + dt * damping + dt * dt * stiffness);
    omega = std::clamp(omega, -kMaximumAngularVelocity, kMaximumAngularVelocity);
    theta += dt * omega;
    if (!std::isfinite(theta) || !std::isfinite(omega)) theta = omega = 0.0f;
    _angle = theta / kRadiansPerDegree;
    _angularVelocity = omega / kRadiansPerDegree;
    if (useLimits) {
        float low = std::min(limits.min, limits.max), high = std::max(limits.min, limits.max);
        if (_angle < low || _angle > high) {
            _angle = std::clamp(_angle, low, high);
            _angularVelocity = -_angularVelocity * std::clamp(limits.bounciness, 0.0f, 1.0f);
        }
    }
    // Nothing has been written since the pivot and the axis were read: they still hold.
    ApplySwing(pivot, axisWorld);
}

void HingeJoint::Break() {
    _broken = true;
    _angle = _angularVelocity = 0.0f;
    RemoveSwing();
    if (_registered) {
        GetGameObject().GetEngine().Service<PhysicsWorld>().RemoveJoint(*this);
        _registered = false;
    }
    OnJointBreak.Invoke();
    Destroy(*this);
}

}  // namespace Platform
