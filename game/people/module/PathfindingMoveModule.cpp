#include "game/people/module/PathfindingMoveModule.hpp"

#include "game/types/DebugX.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/path/AvoidanceController.hpp"
#include "platform/path/CapsuleMover.hpp"
#include "platform/path/PathRequester.hpp"
#include "platform/render/DebugDraw.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/tween/Tween.hpp"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Game::People::Module {
namespace {

using Morlun::Types::DebugX;
using Morlun::Types::MoveTargetPoint;

// A direction's unit vector, or zero for one too short to have a direction (so that standing
// still never turns into a step along a made-up direction).
glm::vec3 Normalized(const glm::vec3& v) {
    float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

// The rotation whose forward (+Z) is `forward` and whose up leans to `up`.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 direction = glm::normalize(forward);
    glm::vec3 upAxis = std::fabs(glm::dot(direction, glm::normalize(up))) > 0.9999f ? glm::vec3(0, 0, 1) : up;
    glm::vec3 right = glm::normalize(glm::cross(upAxis, direction));
    glm::vec3 trueUp = glm::cross(direction, right);
    return glm::quat_cast(glm::mat3(right, trueUp, direction));
}

std::string FloatText(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.7g", static_cast<double>(value));
    return text;
}

}  // namespace

PathfindingMoveModule::~PathfindingMoveModule() {
    if (_path) _path->Release(this);
}

void PathfindingMoveModule::Init() {
    _maxSpeed = speed;
    WaitForStopOnce = Morlun::Types::YieldSimpleEvent();
}

void PathfindingMoveModule::SetTarget(const MoveTargetPoint& target, float targetAvoidance) {
    Message("Set Target", DebugX::Yellow);
    if (_moveCor.IsRunning()) StopCoroutine(_moveCor);
    _moveCor = Platform::RoutineHandle();
    // Killed without completing, so the cancelled move's end actions never run.
    if (_lookAtTween) _lookAtTween->Kill(false);
    _lookAtTween.reset();
    _pathIsComplete = false;
    _moveCor = StartCoroutine(SetTargetCorr(target, targetAvoidance));
}

Platform::WaitUntil PathfindingMoveModule::WaitForCompletePath() {
    // A module destroyed meanwhile ends the wait rather than holding its waiter for ever.
    Platform::Ref<PathfindingMoveModule> self(this);
    return Platform::WaitUntil([self] {
        PathfindingMoveModule* module = self.Get();
        return !module || module->_pathIsComplete;
    });
}

Platform::Routine PathfindingMoveModule::SetTargetCorr(MoveTargetPoint target, float targetAvoidance) {
    // A request of an earlier move may still be in flight. The awaiters are named: g++ 12
    // destroys one made inside the co_await expression twice.
    if (!_canSearchAgain) {
        Platform::WaitUntil searchable([this] { return _canSearchAgain; });
        co_await searchable;
    }
    RecalculatePath(target);
    if (!_canSearchAgain) {
        Platform::WaitUntil searchable([this] { return _canSearchAgain; });
        co_await searchable;
    }
    co_await MoveToTargetLogicCorr(target, targetAvoidance);
    _moveCor = Platform::RoutineHandle();
}

void PathfindingMoveModule::RecalculatePath(const MoveTargetPoint& target) {
    Message("Recalculate Path...", DebugX::Yellow);
    _canSearchAgain = false;
    _nextRepath = Platform::Time::Seconds() + repathRate * (0.5f + Platform::Random::Value());
    Platform::PathRequester* requester = pathRequester.Get();
    if (!requester) {
        // Without a requester no answer would ever come: answer at once with a failed path.
        Platform::Log::Error("PathfindingMoveModule on '" + Name() + "' has no path requester");
        auto failed = std::make_shared<Platform::GridPath>();
        failed->error = true;
        failed->startPoint = GetTransform().Position();
        failed->endPoint = target.MovePosition();
        OnRecalculatePathComplete(failed);
        return;
    }
    Platform::Ref<PathfindingMoveModule> self(this);
    requester->StartPath(GetTransform().Position(), target.MovePosition(), [self](const Platform::PathPtr& path) {
        if (PathfindingMoveModule* module = self.Get()) module->OnRecalculatePathComplete(path);
    });
}

void PathfindingMoveModule::OnRecalculatePathComplete(const Platform::PathPtr& path) {
    Message("Path recalculated!", DebugX::Green);
    _canSearchAgain = true;
    if (_path) _path->Release(this);
    _path = path;
    _path->Claim(this);
    if (path->error) {
        _vectorPath.reset();
        _wp = 0;
        return;
    }
    glm::vec3 p2 = GetTransform().Position();
    glm::vec3 p1 = path->startPoint;
    p1.y = p2.y;
    float d = glm::length(p2 - p1);
    _wp = 0;
    _vectorPath = path->vectorPath;
    const std::vector<glm::vec3>& points = *_vectorPath;
    if (!(moveNextDist > 0.0f) || points.empty()) return;
    // Skip the waypoints the agent passed while the path was being computed. The step factor is
    // t itself rather than t / d, so the probe runs past the agent when d is above 1: kept as the
    // walking behaviour is tuned to it.
    const int last = static_cast<int>(points.size()) - 1;
    for (float t = 0.0f; t <= d; t += 0.6f * moveNextDist) {
        glm::vec3 pos = p1 + (p2 - p1) * t;
        --_wp;
        do {
            ++_wp;
        } while (glm::length(To2D(pos) - To2D(points[static_cast<size_t>(_wp)])) < moveNextDist && _wp != last);
    }
}

float PathfindingMoveModule::CalculateRemainingDistance(glm::vec3& waypoint) {
    const std::vector<glm::vec3>& points = *_vectorPath;
    const int last = static_cast<int>(points.size()) - 1;
    const glm::vec3 pos = GetTransform().Position();
    const glm::vec2 pos2 = To2D(pos);
    while (_wp == 0 || (glm::length(To2D(points[static_cast<size_t>(_wp)]) - pos2) < moveNextDist && _wp != last))
        ++_wp;
    const glm::vec3 a = points[static_cast<size_t>(_wp - 1)];
    const glm::vec3 b = points[static_cast<size_t>(_wp)];
    // Where segment a→b leaves the look-ahead circle around the agent, in the movement plane.
    const glm::vec2 a2 = To2D(a), b2 = To2D(b);
    const float length = glm::length(b2 - a2);
    float f = 1.0f;
    if (length > 0.00001f) {
        glm::vec2 u = (b2 - a2) / length;
        glm::vec2 fromPos = a2 - pos2;
        float s = glm::dot(fromPos, u);
        float discriminant = s * s - (glm::dot(fromPos, fromPos) - moveNextDist * moveNextDist);
        discriminant = std::max(discriminant, 0.0f);
        f = (-s + std::sqrt(discriminant)) / length;
    }
    f = std::clamp(f, 0.0f, 1.0f);
    waypoint = a + (b - a) * f;
    float remaining = glm::length(To2D(waypoint) - pos2) + glm::length(To2D(waypoint) - b2);
    for (int i = _wp; i < last; ++i)
        remaining += glm::length(To2D(points[static_cast<size_t>(i + 1)]) - To2D(points[static_cast<size_t>(i)]));
    return remaining;
}

glm::vec3 PathfindingMoveModule::GetMovementDelta() {
    const glm::vec3 pos = GetTransform().Position();
    Platform::AvoidanceController* avoidance = avoidanceController.Get();
    if (HasWalkablePath()) {
        glm::vec3 waypoint;
        _remainingDistance = CalculateRemainingDistance(waypoint);
        glm::vec3 dir = Normalized(waypoint - pos);
        float share = slowdownDistance > 0.0f ? _remainingDistance / slowdownDistance : 1.0f;
        SetCurrentSpeed(std::clamp(share, 0.0f, 1.0f) * _maxSpeed);
        if (avoidance) avoidance->SetTarget(pos + dir * _remainingDistance, _lastSpeed, _maxSpeed);
        Platform::DebugDraw::Line(pos, waypoint, pathColor);
        if (!avoidance) return dir * _lastSpeed * Platform::Time::DeltaTime();
    } else {
        if (!avoidance) return glm::vec3(0.0f);
        avoidance->SetTarget(pos, _maxSpeed, _maxSpeed);
    }
    return avoidance->CalculateMovementDelta(pos, Platform::Time::DeltaTime());
}

void PathfindingMoveModule::MoveAgent(const glm::vec3& movementDelta) {
    const float dt = Platform::Time::DeltaTime();
    Platform::Transform& transform = GetTransform();
    if (dt > 0.0f && glm::length(movementDelta) / dt > 0.01f) {
        glm::quat target = LookRotation(movementDelta, PlaneUp());
        if (avoidanceController && avoidanceController->Plane() == Platform::MovementPlane::XY)
            target = target * Platform::Transform::EulerToQuat(glm::vec3(-90.0f, 180.0f, 0.0f));
        transform.SetRotation(glm::slerp(transform.Rotation(), target, std::clamp(dt * rotationSpeed, 0.0f, 1.0f)));
    }
    // The avoidance decides the direction, the module's own desired speed the pace.
    glm::vec3 velocity = Normalized(movementDelta) * _lastSpeed;
    if (Platform::CapsuleMover* mover = moveController.Get())
        mover->SimpleMove(velocity);
    else
        transform.SetPosition(transform.Position() + velocity * dt);
}

Platform::Routine PathfindingMoveModule::MoveToTargetLogicCorr(MoveTargetPoint target, float targetAvoidance) {
    // A failed search or a path too short to walk ends the move at once, with its final turn, so
    // that every wait on WaitForCompletePath ends.
    if (!HasWalkablePath()) {
        Message("No path to walk", DebugX::Red);
        EndMove(target, false);
        co_return;
    }
    glm::vec3 waypoint;
    _remainingDistance = CalculateRemainingDistance(waypoint);
    const bool needMove = _remainingDistance > notMoveDistance + targetAvoidance;
    Message("Remaining Distance: " + FloatText(_remainingDistance), DebugX::Green);
    if (!needMove) {
        Message("Target in range. Not move", DebugX::Yellow);
        EndMove(target, false);
        co_return;
    }
    Message("Start Move", DebugX::Green);
    OnStartMove.Invoke();
    glm::vec3 lastPosition = GetTransform().Position();
    float notMoveTime = 0.0f;
    // A walker that keeps moving without getting closer (circling a worker who stands on its
    // target point, re-pathing again and again) gives up as a blocked one does.
    float closest = _remainingDistance;
    float noProgressTime = 0.0f;
    for (bool first = true;; first = false) {
        if (!first) {
            if (_remainingDistance < closest - _minProgress) {
                closest = _remainingDistance;
                noProgressTime = 0.0f;
            } else {
                noProgressTime += Platform::Time::DeltaTime();
                if (noProgressTime >= _maxNoProgressTime) {
                    Message("Long move time!", DebugX::Magenta);
                    EndMove(target, needMove);
                    co_return;
                }
            }
            glm::vec3 position = GetTransform().Position();
            float moved = glm::length(glm::vec2(position.x - lastPosition.x, position.z - lastPosition.z));
            lastPosition = position;
            const float dt = Platform::Time::DeltaTime();
            if (moved < dt * _notMoveDelta) {
                notMoveTime += dt;
                if (notMoveTime >= _maxNotMoveTime) {
                    Message("Long move time!", DebugX::Magenta);
                    EndMove(target, needMove);
                    co_return;
                }
            } else {
                notMoveTime = 0.0f;
            }
        }
        if (!(_remainingDistance > trashold + targetAvoidance)) break;
        // A repath is taken over when it arrives; meanwhile the agent walks on the old path.
        if (Platform::Time::Seconds() >= _nextRepath && _canSearchAgain) RecalculatePath(target);
        MoveAgent(GetMovementDelta());
        co_await Platform::NextFrame{};
    }
    EndMove(target, needMove);
}

void PathfindingMoveModule::EndMove(const MoveTargetPoint& target, bool wasMove) {
    _remainingDistance = 0.0f;
    SetCurrentSpeed(0.0f);
    if (_lookAtTween) _lookAtTween->Kill(false);
    _lookAtTween = Platform::Tween::LookAt(GetTransform(), target.LookTarget(), 0.3f, Platform::AxisConstraint::Y,
                                           glm::vec3(0.0f, 1.0f, 0.0f));
    _lookAtTween->OnComplete([this, wasMove] {
        _lookAtTween.reset();
        Message("End move", DebugX::Green);
        WaitForStopOnce.Invoke();
        if (wasMove) OnEndMove.Invoke();
        _pathIsComplete = true;
    });
}

void PathfindingMoveModule::SetCurrentSpeed(float value) {
    if (std::fabs(_lastSpeed - value) > 0.1f) OnChangeSpeed.Invoke(_maxSpeed > 0.0f ? value / _maxSpeed : 0.0f);
    _lastSpeed = value;
}

void PathfindingMoveModule::Update() {
    // An idle character settles on the ground.
    if (_moveCor.IsRunning()) return;
    Platform::CapsuleMover* mover = moveController.Get();
    if (!mover) return;
    // Standing on the ground where the last settling step left it, a character pressed down again
    // would only be put back where it is, and every part of its model would derive its world
    // placement anew: with most of the tribe waiting or resting that was a sizeable share of a
    // headless frame. It is settled again once anything has moved it.
    if (_settledAt && mover->IsGrounded() && GetTransform().Position() == *_settledAt) return;
    mover->Move(glm::vec3(0.0f, -9.8f * Platform::Time::DeltaTime(), 0.0f));
    _settledAt = GetTransform().Position();
}

void PathfindingMoveModule::Message(const std::string& message, const glm::vec4& color) {
    std::string text = DebugX::ColorPart("[MoveModule]", DebugX::Cyan) + ": " + DebugX::ColorPart(message, color);
    OnSendMessage.Invoke(text);
}

glm::vec2 PathfindingMoveModule::To2D(const glm::vec3& v) const {
    if (Platform::AvoidanceController* avoidance = avoidanceController.Get()) return avoidance->To2D(v);
    return glm::vec2(v.x, v.z);
}

glm::vec3 PathfindingMoveModule::PlaneUp() const {
    // An X-Y plane faces the viewer along -Z.
    if (avoidanceController && avoidanceController->Plane() == Platform::MovementPlane::XY)
        return glm::vec3(0.0f, 0.0f, -1.0f);
    return glm::vec3(0.0f, 1.0f, 0.0f);
}

}  // namespace Game::People::Module
