/*
 * Moves, turns and punches transforms by working out a start and an end when a tween begins, then
 * writing an interpolated value on each Apply. Startup must come before Apply, unless a start has
 * been set by hand, because Apply relies on the stored start and change. Rotation works either on
 * Euler angles, which can carry more than half a turn, or on quaternions for look-at. Jump adds
 * hops to a straight path, and punch steps through offsets prepared in its constructor.
 */
#include "platform/tween/TransformTweenPlugins.hpp"

#include "platform/scene/Transform.hpp"

#include <cmath>

namespace Platform {
namespace {

// fmod keeps the sign and leaves a value between -360 and 360, so one correction is enough: 270
// becomes -90 and -200 becomes 160. Exactly 180 or -180 stays as it is.
float WrapDegrees(float angle) {
    angle = std::fmod(angle, 360.0f);
    if (angle > 180.0f) angle -= 360.0f;
    if (angle < -180.0f) angle += 360.0f;
    return angle;
}

glm::vec3 Snap(const glm::vec3& v) {
    return glm::vec3(std::round(v.x), std::round(v.y), std::round(v.z));
}

}  // namespace

// The direction must not be zero, since it is normalised here; LookAtPlugin::Startup checks this
// before calling.
glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up) {
    glm::vec3 forward = glm::normalize(direction);
    glm::vec3 upAxis = glm::normalize(up);
    // With +Y up, a direction straight up or down makes the cross product below vanish, and
    // normalising it would give no usable axis, so +Z takes over as the up hint.
    if (std::fabs(glm::dot(forward, upAxis)) > 0.9999f) upAxis = glm::vec3(0, 0, 1);
    glm::vec3 right = glm::normalize(glm::cross(upAxis, forward));
    glm::vec3 trueUp = glm::cross(forward, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, forward)));
}

// ---------------------------------------------------------------- Euler rotation

glm::quat EulerRotationPlugin::Read() const {
    return _local ? _transform->LocalRotation() : _transform->Rotation();
}

void EulerRotationPlugin::Write(const glm::quat& rotation) const {
    if (_local)
        _transform->SetLocalRotation(rotation);
    else
        _transform->SetRotation(rotation);
}

// Must run again whenever the start or end changes, since Apply reads only the stored change. An
// absolute Fast turn takes the short way: from 350 to 10 the difference is -340, wrapped to 20.
void EulerRotationPlugin::ResolveChange() {
    if (_mode == RotateMode::WorldAxisAdd || _mode == RotateMode::LocalAxisAdd) {
        // The end angles are an amount to add, whatever the relative flag says.
        _change = _end;
        return;
    }
    _change = _end - _start;
    if (_mode == RotateMode::Fast && !_relative)
        _change = glm::vec3(WrapDegrees(_change.x), WrapDegrees(_change.y), WrapDegrees(_change.z));
}

// Folds a relative end into an absolute one once, with _relative guarding against adding the start
// again. From 30 degrees, a relative 360 gives an end of 390 and an unwrapped change of 360.
void EulerRotationPlugin::Startup(bool relative) {
    if (!_startLocked) {
        _startRotation = Read();
        _start = Transform::QuatToEuler(_startRotation);
    }
    // A relative turn is taken as given (a relative 360 is a full turn), never wrapped.
    if (relative && !_relative && _mode != RotateMode::WorldAxisAdd && _mode != RotateMode::LocalAxisAdd) {
        _relative = true;
        _end = _start + _end;
    }
    ResolveChange();
}

void EulerRotationPlugin::Apply(const TweenApply& at) {
    // Completed loops add whole changes on top of the eased part: a change of 90 at eased 0.5 with
    // loops at 2 gives 225 degrees.
    glm::vec3 angles = _change * (at.eased + static_cast<float>(at.loops));
    // The order of multiplication picks the axes: the added turn on the left uses the outer axes
    // (the parent's for a local tween), on the right the transform's own turned axes.
    switch (_mode) {
        case RotateMode::WorldAxisAdd:
            Write(Transform::EulerToQuat(angles) * _startRotation);
            break;
        case RotateMode::LocalAxisAdd:
            Write(_startRotation * Transform::EulerToQuat(angles));
            break;
        default:
            Write(Transform::EulerToQuat(_start + angles));
            break;
    }
}

// Swaps the roles: the given end becomes the start and the current angles become the end. The
// start is locked so Startup does not read it again, and it is written at once so the transform
// shows it right away.
bool EulerRotationPlugin::SetFrom(bool relative) {
    glm::vec3 current = Transform::QuatToEuler(Read());
    _start = relative ? current + _end : _end;
    _startRotation = Transform::EulerToQuat(_start);
    _end = current;
    _startLocked = true;
    _relative = false;
    ResolveChange();
    Write(_startRotation);
    return true;
}

void EulerRotationPlugin::ChangeStart(const glm::vec3& value) {
    _start = value;
    _startRotation = Transform::EulerToQuat(value);
    _startLocked = true;
    ResolveChange();
}

// The new end is absolute, so _relative is cleared and a Fast turn may be wrapped again.
void EulerRotationPlugin::ChangeEnd(const glm::vec3& value, bool snapStartValue) {
    _end = value;
    _relative = false;
    if (snapStartValue) {
        _startRotation = Read();
        _start = Transform::QuatToEuler(_startRotation);
        _startLocked = true;
    }
    ResolveChange();
}

void EulerRotationPlugin::FromValue(const glm::vec3& value) {
    ChangeStart(value);
    Write(_startRotation);
}

// ---------------------------------------------------------------- jump

glm::vec3 JumpPlugin::Read() const {
    return _local ? _transform->LocalPosition() : _transform->Position();
}

void JumpPlugin::Write(const glm::vec3& position) const {
    glm::vec3 p = _snapping ? Snap(position) : position;
    if (_local)
        _transform->SetLocalPosition(p);
    else
        _transform->SetPosition(p);
}

void JumpPlugin::Startup(bool relative) {
    if (!_startLocked) _start = Read();
    _startLocked = true;
    if (relative) _end += _start;
}

void JumpPlugin::Apply(const TweenApply& at) {
    glm::vec3 p = _start + (_end - _start) * at.eased;
    // Each hop is a parabola over its share of the eased time, peaking at `power`.
    float x = at.eased * static_cast<float>(_jumps);
    float hop = std::floor(x);
    // At eased = 1 the floor equals the jump count, and u = 0 lands exactly on the end. With two
    // jumps, eased 0.25 gives x = 0.5 and u = 0.5, so 4 * 0.5 * 0.5 = 1 and the hop is at full
    // power.
    float u = hop >= static_cast<float>(_jumps) ? 0.0f : x - hop;
    p.y += _power * 4.0f * u * (1.0f - u);
    Write(p);
}

void JumpPlugin::ChangeEnd(const glm::vec3& value, bool snapStartValue) {
    _end = value;
    if (snapStartValue) {
        _start = Read();
        _startLocked = true;
    }
}

void JumpPlugin::FromValue(const glm::vec3& value) {
    ChangeStart(value);
    Write(value);
}

// ---------------------------------------------------------------- punch

PunchPlugin::PunchPlugin(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                         const glm::vec3& punch, float duration, int vibrato, float elasticity)
    : _getter(std::move(getter)), _setter(std::move(setter)), _strength(glm::length(punch)) {
    elasticity = glm::clamp(elasticity, 0.0f, 1.0f);
    int swings = static_cast<int>(static_cast<float>(vibrato) * duration);
    // At least one swing out and one back are needed to return to the start. For example, vibrato
    // 10 over 0.5 seconds gives 5 swings, ending at 1/15, 3/15, 6/15, 10/15 and 1.
    if (swings < 2) swings = 2;
    // Later swings last longer: swing i takes a share proportional to i + 1.
    float total = 0;
    for (int i = 0; i < swings; ++i) total += static_cast<float>(i + 1);
    float strength = _strength;
    const float decay = _strength / static_cast<float>(swings);
    // A zero punch has no direction, and dividing by its length would spread NaN into the offsets.
    const glm::vec3 direction = _strength > 0 ? punch / _strength : glm::vec3(0.0f);
    float end = 0;
    for (int i = 0; i < swings; ++i) {
        end += static_cast<float>(i + 1) / total;
        // The last end is set to 1 outright because the summed shares may miss it by rounding.
        _ends.push_back(i == swings - 1 ? 1.0f : end);
        if (i == swings - 1)
            _points.push_back(glm::vec3(0.0f));
        else if (i == 0)
            _points.push_back(punch);
        else if (i % 2 != 0)
            _points.push_back(-direction * std::min(_strength, strength * elasticity));
        else
            _points.push_back(direction * std::min(_strength, strength));
        strength -= decay;
    }
}

void PunchPlugin::Startup(bool) {
    _start = _getter();
}

// Finds the swing by linear time and applies the ease inside it, from the previous offset to this
// one. Easing the whole time as well would distort the swing lengths.
void PunchPlugin::Apply(const TweenApply& at) {
    size_t i = 0;
    while (i + 1 < _ends.size() && at.linear > _ends[i]) ++i;
    float begin = i == 0 ? 0.0f : _ends[i - 1];
    float span = _ends[i] - begin;
    float local = span > 0 ? (at.linear - begin) / span : 1.0f;
    glm::vec3 from = i == 0 ? glm::vec3(0.0f) : _points[i - 1];
    _setter(_start + from + (_points[i] - from) * EaseEvaluate(at.ease, local));
}

// ---------------------------------------------------------------- look-at

void LookAtPlugin::Startup(bool) {
    _start = _transform->Rotation();
    glm::vec3 direction = _point - _transform->Position();
    switch (_axis) {
        case AxisConstraint::X:
            direction.x = 0;
            break;
        case AxisConstraint::Y:
            direction.y = 0;
            break;
        case AxisConstraint::Z:
            direction.z = 0;
            break;
        case AxisConstraint::None:
            break;
    }
    // A point at the transform's own position, or one differing only along the ignored axis,
    // leaves nothing to face, so the rotation stays put.
    _end = glm::dot(direction, direction) < 1e-12f ? _start : LookRotation(direction, _up);
}

void LookAtPlugin::Apply(const TweenApply& at) {
    _transform->SetRotation(glm::slerp(_start, _end, at.eased));
}

}  // namespace Platform
