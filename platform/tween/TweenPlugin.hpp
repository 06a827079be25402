#pragma once

#include "platform/tween/Ease.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>

namespace Platform {

// Where a tween is within its current loop when its value is applied.
struct TweenApply {
    float linear = 0;  // normalised time in the loop (mirrored on a yoyo loop that plays backwards)
    float eased = 0;   // the tween's ease at that time
    Ease ease = Ease::Linear;
    int loops = 0;  // loops already completed, for incremental loops; otherwise 0
};

// The value side of a tween: reads the start value when the tween starts up and writes the value
// for a point of the tween's time. Owned by its tween.
class TweenPlugin {
public:
    virtual ~TweenPlugin() = default;
    // Reads the start value (unless fixed by From or ChangeStartValue) and, for a relative tween,
    // turns the end value given into one relative to the start.
    virtual void Startup(bool relative) = 0;
    virtual void Apply(const TweenApply& at) = 0;
    // The distance one loop covers (units, degrees): a speed-based tween's duration is this
    // divided by the speed.
    virtual float Distance() const = 0;
    // Swaps the roles: the current value becomes the end, the given end (plus the current value
    // when relative) the start, which is applied at once. False if the tween cannot do that.
    virtual bool SetFrom(bool relative) {
        (void)relative;
        return false;
    }
};

// A plugin whose start and end are values of type T, which ChangeStartValue / ChangeEndValue and
// From(value) can replace.
template <typename T>
class TypedTweenPlugin : public TweenPlugin {
public:
    virtual void ChangeStart(const T& value) = 0;
    virtual void ChangeEnd(const T& value, bool snapStartValue) = 0;
    // Starts from the given value (applied at once) instead of the current one.
    virtual void FromValue(const T& value) = 0;
};

// How values of a type are interpolated: floats and glm vectors linearly, integers rounded to the
// nearest (ties to even), rotations along the shortest arc. Specialise for another type.
template <typename T>
struct TweenTraits {
    static T Add(const T& a, const T& b) { return a + b; }
    static T Sub(const T& a, const T& b) { return a - b; }
    static T At(const T& start, const T& end, const T& change, float eased, int loops) {
        (void)end;
        return start + change * (eased + static_cast<float>(loops));
    }
    static float Distance(const T& change) {
        if constexpr (std::is_arithmetic_v<T>)
            return static_cast<float>(std::fabs(change));
        else
            return glm::length(change);
    }
};

template <>
struct TweenTraits<double> {
    static double Add(double a, double b) { return a + b; }
    static double Sub(double a, double b) { return a - b; }
    static double At(double start, double, double change, float eased, int loops) {
        return start + change * (static_cast<double>(eased) + loops);
    }
    static float Distance(double change) { return static_cast<float>(std::fabs(change)); }
};

template <>
struct TweenTraits<int> {
    static int Add(int a, int b) { return a + b; }
    static int Sub(int a, int b) { return a - b; }
    static int At(int start, int, int change, float eased, int loops) {
        return static_cast<int>(std::nearbyint(start + change * (static_cast<double>(eased) + loops)));
    }
    static float Distance(int change) { return static_cast<float>(change < 0 ? -change : change); }
};

template <>
struct TweenTraits<glm::quat> {
    // A relative rotation is applied after the start rotation.
    static glm::quat Add(const glm::quat& start, const glm::quat& delta) { return start * delta; }
    static glm::quat Sub(const glm::quat& end, const glm::quat& start) { return glm::inverse(start) * end; }
    static glm::quat At(const glm::quat& start, const glm::quat& end, const glm::quat&, float eased, int) {
        return glm::slerp(start, end, eased);
    }
    static float Distance(const glm::quat& change) {
        float w = std::fabs(glm::clamp(change.w, -1.0f, 1.0f));
        return glm::degrees(2.0f * std::acos(w));
    }
};

// A tween of any value read and written through a getter and a setter.
template <typename T>
class ValueTweenPlugin final : public TypedTweenPlugin<T> {
public:
    using Traits = TweenTraits<T>;

    ValueTweenPlugin(std::function<T()> getter, std::function<void(T)> setter, const T& end)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(end) {}

    void Startup(bool relative) override {
        if (!_startLocked) _start = _getter();
        if (relative && !_endResolved) _end = Traits::Add(_start, _end);
        _endResolved = true;
        _change = Traits::Sub(_end, _start);
    }
    void Apply(const TweenApply& at) override { _setter(Traits::At(_start, _end, _change, at.eased, at.loops)); }
    float Distance() const override { return Traits::Distance(_change); }

    bool SetFrom(bool relative) override {
        T current = _getter();
        _start = relative ? Traits::Add(current, _end) : _end;
        _end = current;
        _startLocked = _endResolved = true;
        _change = Traits::Sub(_end, _start);
        _setter(_start);
        return true;
    }
    void ChangeStart(const T& value) override {
        _start = value;
        _startLocked = true;
        _change = Traits::Sub(_end, _start);
    }
    void ChangeEnd(const T& value, bool snapStartValue) override {
        _end = value;
        _endResolved = true;
        if (snapStartValue) {
            _start = _getter();
            _startLocked = true;
        }
        _change = Traits::Sub(_end, _start);
    }
    void FromValue(const T& value) override {
        _start = value;
        _startLocked = true;
        _setter(value);
    }

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _start{};
    T _end{};
    T _change{};
    bool _startLocked = false;
    bool _endResolved = false;
};

}  // namespace Platform
