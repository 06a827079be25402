#pragma once

#include "platform/tween/TweenHandle.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/tween/TweenOptions.hpp"
#include "platform/tween/TweenPlugin.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Platform {

class Transform;

// The tweening library as game code calls it: makes tweens and sequences on the current engine's
// TweenManager and kills them by target or id. Every tween plays at once (on the next tween
// update) with the default ease, out-quad (kDefaultTweenEase), unless its handle says otherwise;
// sequences default to linear.
//
//   Tween::LocalMove(unit, {0, 0, 0}, 0.3f).SetEase(Ease::Linear).OnComplete([&] { ... });
//   Tween::Sequence().Append(a).Join(b).AppendInterval(0.5f).AppendCallback(f).SetLoops(2, LoopType::Yoyo);
//   Tween::KillAll(false, {"DontKill"});
//
// Transform tweens take the transform as their target, so they end quietly when its object is
// destroyed and Tween::Kill(&transform) finds them. For a getter/setter tween of a component's
// value, give the component as target (SetTarget) for the same protection.
class Tween {
public:
    template <typename T>
    using Getter = std::function<T()>;
    template <typename T>
    using Setter = std::function<void(T)>;
    // Keeps the getter and setter out of deduction: T is the end value's type.
    template <typename T>
    struct NonDeduced {
        using Type = T;
    };

    // ---- values through a getter and a setter (colours, fill amounts, volumes, time scale, ...).
    // T is the end value's type: Tween::To<float>(...) when the end is written as 1 rather than 1.0f.
    template <typename T>
    static TweenHandle To(typename NonDeduced<Getter<T>>::Type getter, typename NonDeduced<Setter<T>>::Type setter,
                          const T& end, float duration) {
        return TweenManager::Current().CreateTween(
            std::make_unique<ValueTweenPlugin<T>>(std::move(getter), std::move(setter), end), duration);
    }
    // A value from `from` to `to`, handed to onStep at every update.
    static TweenHandle Float(float from, float to, float duration, std::function<void(float)> onStep);
    // An integer (rounded to the nearest) from `from` to `to`, handed to onStep at every update.
    static TweenHandle Int(int from, int to, float duration, std::function<void(int)> onStep);
    static SequenceHandle Sequence();
    // Calls back after `delay` seconds, of real time unless ignoreTimeScale is false (as in
    // common tweening libraries). A sequence: SetLoops repeats the call.
    static TweenHandle DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);

    // ---- transforms
    static TweenHandle Move(Transform& transform, const glm::vec3& end, float duration);
    static TweenHandle LocalMove(Transform& transform, const glm::vec3& end, float duration);
    // One coordinate (0 = x, 1 = y, 2 = z); the others stay free for other tweens.
    static TweenHandle MoveAxis(Transform& transform, int axis, float end, float duration);
    static TweenHandle LocalMoveAxis(Transform& transform, int axis, float end, float duration);
    static TweenHandle LocalMoveY(Transform& transform, float end, float duration) {
        return LocalMoveAxis(transform, 1, end, duration);
    }
    // A relative move: by `offset` from wherever the transform is when the tween starts.
    static TweenHandle MoveBy(Transform& transform, const glm::vec3& offset, float duration, bool local = false);
    static TweenHandle Rotate(Transform& transform, const glm::vec3& eulerDegrees, float duration,
                              RotateMode mode = RotateMode::Fast);
    static TweenHandle LocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration,
                                   RotateMode mode = RotateMode::Fast);
    static TweenHandle RotateQuaternion(Transform& transform, const glm::quat& end, float duration);
    static TweenHandle LocalRotateQuaternion(Transform& transform, const glm::quat& end, float duration);
    static TweenHandle Scale(Transform& transform, const glm::vec3& end, float duration);
    static TweenHandle Scale(Transform& transform, float end, float duration) {
        return Scale(transform, glm::vec3(end), duration);
    }
    // Hops to `end` (world or local position) in `jumps` arcs of height `power`.
    static TweenHandle Jump(Transform& transform, const glm::vec3& end, float power, int jumps, float duration,
                            bool snapping = false);
    static TweenHandle LocalJump(Transform& transform, const glm::vec3& end, float power, int jumps, float duration,
                                 bool snapping = false);
    // Swings out along `punch` and back to where it was, `vibrato` swings a second, the opposite
    // swings scaled by `elasticity` (0 to 1). Local position, local Euler angles, local scale.
    static TweenHandle PunchPosition(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                                     float elasticity = 1);
    static TweenHandle PunchRotation(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                                     float elasticity = 1);
    static TweenHandle PunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                                  float elasticity = 1);
    // Turns to face `point`; AxisConstraint::Y turns only about the vertical axis.
    static TweenHandle LookAt(Transform& transform, const glm::vec3& point, float duration,
                              AxisConstraint axis = AxisConstraint::None, const glm::vec3& up = glm::vec3(0, 1, 0));

    // ---- control. Kills reach top-level tweens (a sequence, not the tweens inside it); with
    // `complete` each first runs to its end. Return how many were killed.
    template <typename T, typename = std::enable_if_t<!std::is_same_v<std::remove_cv_t<T>, char>>>
    static int Kill(const T* target, bool complete = false) {
        return TweenManager::Current().KillByTarget(Key(target), complete);
    }
    static int Kill(std::string_view id, bool complete = false);
    // Every tween except those whose id is listed ("DontKill").
    static int KillAll(bool complete = false, const std::vector<std::string>& exceptIds = {});
    template <typename T, typename = std::enable_if_t<!std::is_same_v<std::remove_cv_t<T>, char>>>
    static bool IsTweening(const T* target) {
        return TweenManager::Current().IsTweening(Key(target));
    }
    static bool IsTweening(std::string_view id);

    // Room set aside for simultaneous tweens and sequences (the game: 1000 and 600).
    static void SetTweensCapacity(int tweeners, int sequences);
    static TweenManager& Manager() { return TweenManager::Current(); }

private:
    template <typename T>
    static const void* Key(const T* target) {
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<const Object*>(target);
        else
            return target;
    }
};

}  // namespace Platform
