#pragma once

#include "platform/tween/TweenOptions.hpp"
#include "platform/tween/TweenPlugin.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <vector>

namespace Platform {

class Transform;

// Turns a transform through Euler angles (degrees), world or local, in one of the rotate modes.
class EulerRotationPlugin final : public TypedTweenPlugin<glm::vec3> {
public:
    EulerRotationPlugin(Transform& transform, bool local, const glm::vec3& end, RotateMode mode)
        : _transform(&transform), _local(local), _mode(mode), _end(end) {}

    void Startup(bool relative) override;
    void Apply(const TweenApply& at) override;
    float Distance() const override { return glm::length(_change); }
    bool SetFrom(bool relative) override;
    void ChangeStart(const glm::vec3& value) override;
    void ChangeEnd(const glm::vec3& value, bool snapStartValue) override;
    void FromValue(const glm::vec3& value) override;

private:
    glm::quat Read() const;
    void Write(const glm::quat& rotation) const;
    void ResolveChange();

    Transform* _transform;
    bool _local;
    RotateMode _mode;
    bool _relative = false;
    bool _startLocked = false;
    glm::vec3 _start{0.0f}, _end, _change{0.0f};
    glm::quat _startRotation{1, 0, 0, 0};
};

// An arc from the start position to the end position: the straight movement plus `jumps`
// parabolic hops of height `power` along +Y (of the world, or of the parent for a local jump).
class JumpPlugin final : public TypedTweenPlugin<glm::vec3> {
public:
    JumpPlugin(Transform& transform, bool local, const glm::vec3& end, float power, int jumps, bool snapping)
        : _transform(&transform),
          _local(local),
          _snapping(snapping),
          _jumps(jumps < 1 ? 1 : jumps),
          _power(power),
          _end(end) {}

    void Startup(bool relative) override;
    void Apply(const TweenApply& at) override;
    float Distance() const override { return glm::length(_end - _start); }
    void ChangeStart(const glm::vec3& value) override {
        _start = value;
        _startLocked = true;
    }
    void ChangeEnd(const glm::vec3& value, bool snapStartValue) override;
    void FromValue(const glm::vec3& value) override;

private:
    glm::vec3 Read() const;
    void Write(const glm::vec3& position) const;

    Transform* _transform;
    bool _local;
    bool _snapping;
    bool _startLocked = false;
    int _jumps;
    float _power;
    glm::vec3 _start{0.0f}, _end;
};

// A punch: from the start value out along the punch vector and back, `vibrato` times a second,
// each swing weaker (and the opposite swings scaled by the elasticity), ending at the start
// value. Each swing uses the tween's ease. Works on positions, scales and Euler angles alike.
class PunchPlugin final : public TweenPlugin {
public:
    PunchPlugin(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, const glm::vec3& punch,
                float duration, int vibrato, float elasticity);

    void Startup(bool relative) override;
    void Apply(const TweenApply& at) override;
    float Distance() const override { return _strength; }

private:
    std::function<glm::vec3()> _getter;
    std::function<void(glm::vec3)> _setter;
    glm::vec3 _start{0.0f};
    float _strength;
    std::vector<glm::vec3> _points;  // offsets from the start, one per swing; the last is zero
    std::vector<float> _ends;        // normalised end time of each swing
};

// Turns a transform (world rotation) to face a point, optionally ignoring one axis of the
// direction. The direction is taken when the tween starts.
class LookAtPlugin final : public TweenPlugin {
public:
    LookAtPlugin(Transform& transform, const glm::vec3& point, AxisConstraint axis, const glm::vec3& up)
        : _transform(&transform), _point(point), _axis(axis), _up(up) {}

    void Startup(bool relative) override;
    void Apply(const TweenApply& at) override;
    float Distance() const override { return TweenTraits<glm::quat>::Distance(glm::inverse(_start) * _end); }

private:
    Transform* _transform;
    glm::vec3 _point;
    AxisConstraint _axis;
    glm::vec3 _up;
    glm::quat _start{1, 0, 0, 0}, _end{1, 0, 0, 0};
};

// The rotation whose +Z axis points along the direction with +Y as close to `up` as possible
// (the engine's look convention).
glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up);

}  // namespace Platform
