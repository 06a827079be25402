/*
 * Turns an agent's target into a displacement for the frame. It measures how fast the agent really
 * moved since its last call, derives a preferred velocity straight at the target, and lets the
 * shared simulator bend that around neighbours. SetTarget should come before the delta is asked
 * for, as the delta uses the stored target and speeds.
 */
#include "platform/path/AvoidanceController.hpp"

#include "platform/path/AvoidanceSimulator.hpp"
#include "platform/scene/Engine.hpp"

#include <cmath>

namespace Platform {

void AvoidanceController::OnEnable() {
    GetGameObject().GetEngine().Service<AvoidanceSimulator>().Add(*this);
}

void AvoidanceController::OnDisable() {
    if (AvoidanceSimulator* simulator = GetGameObject().GetEngine().FindService<AvoidanceSimulator>())
        simulator->Remove(*this);
    // Without this, a move made while disabled could be measured as velocity after enabling.
    _hasLast = false;
    _steering = false;
    _velocity = glm::vec2(0.0f);
}

void AvoidanceController::SetTarget(const glm::vec3& point, float desiredSpeed, float maxSpeed) {
    _target = To2D(point);
    _desiredSpeed = std::max(desiredSpeed, 0.0f);
    _maxSpeed = std::max(maxSpeed, 0.0f);
}

glm::vec3 AvoidanceController::CalculateMovementDelta(float deltaTime) {
    return CalculateMovementDelta(GetTransform().Position(), deltaTime);
}

glm::vec3 AvoidanceController::CalculateMovementDelta(const glm::vec3& position3, float deltaTime) {
    Engine& engine = GetGameObject().GetEngine();
    const uint64_t frame = engine.FrameCount();
    const glm::vec2 position = To2D(position3);
    // What the others see: the velocity this agent really moved at since its last frame, which
    // the owner may pace differently from the suggestion.
    if (_hasLast && _lastFrame + 1 == frame && deltaTime > 0.0f)
        _velocity = (position - _lastPosition) / deltaTime;
    else if (!_hasLast || _lastFrame + 1 < frame)
        _velocity = glm::vec2(0.0f);
    // A second call in the same frame matches neither branch above and keeps the velocity already
    // measured.
    _lastPosition = position;
    _lastFrame = frame;
    _hasLast = true;

    if (!(deltaTime > 0.0f)) return glm::vec3(0.0f);
    // Preferred: straight at the target at the desired speed, not overshooting it this frame.
    glm::vec2 toTarget = _target - position;
    float distance = glm::length(toTarget);
    // With 0.05 units left and a frame of 0.1 seconds, the speed is held to 0.5, which lands on
    // the target.
    float speed = std::min(_desiredSpeed, distance / deltaTime);
    glm::vec2 preferred = distance > 1e-6f ? toTarget / distance * speed : glm::vec2(0.0f);
    _steering = _desiredSpeed > 0.0f && distance > 1e-6f;

    AvoidanceSimulator& simulator = engine.Service<AvoidanceSimulator>();
    if (_slot < 0) simulator.Add(*this);
    // The limit is raised to the preferred speed when the maximum was set below it.
    glm::vec2 chosen = simulator.ComputeVelocity(*this, position, preferred, std::max(_maxSpeed, speed), deltaTime);
    return To3D(chosen * deltaTime, 0.0f);
}

}  // namespace Platform
