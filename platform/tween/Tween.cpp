/*
 * Builds tweens for transforms and plain values by pairing a plugin, which knows how to read and
 * write the target, with a duration, and handing both to the current TweenManager. Transform
 * tweens go through Make, which also passes the transform as the tween's target. Plugins hold the
 * transform by reference or pointer, so it has to stay alive while they may still run. Control
 * calls such as Kill are passed straight to the manager, and no state is kept here.
 */
#include "platform/tween/Tween.hpp"

#include "platform/scene/Transform.hpp"
#include "platform/tween/TransformTweenPlugins.hpp"

#include <memory>

namespace Platform {
namespace {

// Takes ownership of the plugin and moves it on to the manager. The target is passed by address,
// not copied.
TweenHandle Make(std::unique_ptr<TweenPlugin> plugin, float duration, const Transform& target) {
    return TweenManager::Current().CreateTween(std::move(plugin), duration, &target);
}

using Vec3Plugin = ValueTweenPlugin<glm::vec3>;
using QuatPlugin = ValueTweenPlugin<glm::quat>;
using FloatPlugin = ValueTweenPlugin<float>;

}  // namespace

// There is no object to read, so the getter returns the captured start value and the setter is the
// caller's own callback, which receives the interpolated values.
TweenHandle Tween::Float(float from, float to, float duration, std::function<void(float)> onStep) {
    return To<float>([from] { return from; }, std::move(onStep), to, duration);
}

TweenHandle Tween::Int(int from, int to, float duration, std::function<void(int)> onStep) {
    return To<int>([from] { return from; }, std::move(onStep), to, duration);
}

SequenceHandle Tween::Sequence() {
    return TweenManager::Current().CreateSequence();
}

// A sequence with nothing in it but an interval serves as the timer; the callback is attached to
// its step completion. The ignoreTimeScale flag goes to SetUpdate.
TweenHandle Tween::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    return Sequence().AppendInterval(delay).OnStepComplete(std::move(callback)).SetUpdate(ignoreTimeScale);
}

TweenHandle Tween::Move(Transform& t, const glm::vec3& end, float duration) {
    return Make(
        std::make_unique<Vec3Plugin>([&t] { return t.Position(); }, [&t](glm::vec3 v) { t.SetPosition(v); }, end),
        duration, t);
}

TweenHandle Tween::LocalMove(Transform& t, const glm::vec3& end, float duration) {
    return Make(std::make_unique<Vec3Plugin>([&t] { return t.LocalPosition(); },
                                             [&t](glm::vec3 v) { t.SetLocalPosition(v); }, end),
                duration, t);
}

// The axis indexes a glm::vec3, so it must be 0, 1 or 2 for x, y or z.
TweenHandle Tween::MoveAxis(Transform& t, int axis, float end, float duration) {
    return Make(std::make_unique<FloatPlugin>([&t, axis] { return t.Position()[axis]; },
                                              [&t, axis](float v) {
                                                  // The position is read afresh on each write and only
                                                  // one component is replaced, so tweens on other axes
                                                  // can move the same transform at the same time.
                                                  // Capturing the whole vector once would undo their
                                                  // movement.
                                                  glm::vec3 p = t.Position();
                                                  p[axis] = v;
                                                  t.SetPosition(p);
                                              },
                                              end),
                duration, t);
}

TweenHandle Tween::LocalMoveAxis(Transform& t, int axis, float end, float duration) {
    return Make(std::make_unique<FloatPlugin>([&t, axis] { return t.LocalPosition()[axis]; },
                                              [&t, axis](float v) {
                                                  // Same read-change-write as for the world axis, but
                                                  // in the parent's space.
                                                  glm::vec3 p = t.LocalPosition();
                                                  p[axis] = v;
                                                  t.SetLocalPosition(p);
                                              },
                                              end),
                duration, t);
}

// The offset is passed in the place of an end position, and SetRelative marks it as an amount to
// add to the start; without that call the transform would travel to the offset itself.
TweenHandle Tween::MoveBy(Transform& t, const glm::vec3& offset, float duration, bool local) {
    return (local ? LocalMove(t, offset, duration) : Move(t, offset, duration)).SetRelative();
}

// Goes through Euler angles, so the mode can decide between the short way and the full given turn.
// With Fast and an absolute end, a turn from 0 to 270 runs as -90.
TweenHandle Tween::Rotate(Transform& t, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
    return Make(std::make_unique<EulerRotationPlugin>(t, false, eulerDegrees, mode), duration, t);
}

TweenHandle Tween::LocalRotate(Transform& t, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
    return Make(std::make_unique<EulerRotationPlugin>(t, true, eulerDegrees, mode), duration, t);
}

// The end is an orientation, not an amount of turning: 0 and 360 degrees describe the same one, so
// full spins need Rotate with a suitable mode instead.
TweenHandle Tween::RotateQuaternion(Transform& t, const glm::quat& end, float duration) {
    return Make(
        std::make_unique<QuatPlugin>([&t] { return t.Rotation(); }, [&t](glm::quat q) { t.SetRotation(q); }, end),
        duration, t);
}

TweenHandle Tween::LocalRotateQuaternion(Transform& t, const glm::quat& end, float duration) {
    return Make(std::make_unique<QuatPlugin>([&t] { return t.LocalRotation(); },
                                             [&t](glm::quat q) { t.SetLocalRotation(q); }, end),
                duration, t);
}

// Animates the local scale, so the parent's scale still applies on top.
TweenHandle Tween::Scale(Transform& t, const glm::vec3& end, float duration) {
    return Make(
        std::make_unique<Vec3Plugin>([&t] { return t.LocalScale(); }, [&t](glm::vec3 v) { t.SetLocalScale(v); }, end),
        duration, t);
}

// The end is a world position. Snapping rounds each written position to whole units, hop height
// included, so a low hop may not show.
TweenHandle Tween::Jump(Transform& t, const glm::vec3& end, float power, int jumps, float duration, bool snapping) {
    return Make(std::make_unique<JumpPlugin>(t, false, end, power, jumps, snapping), duration, t);
}

// Works in the parent's space, so the hops rise along the parent's +Y and follow it if it is
// tilted.
TweenHandle Tween::LocalJump(Transform& t, const glm::vec3& end, float power, int jumps, float duration,
                             bool snapping) {
    return Make(std::make_unique<JumpPlugin>(t, true, end, power, jumps, snapping), duration, t);
}

// The duration is needed twice: the plugin derives the number of swings from it, while Make sets
// how long the tween lasts. Different values would change the swing rate. The offsets are added to
// the local position read at startup.
TweenHandle Tween::PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return Make(
        std::make_unique<PunchPlugin>([&t] { return t.LocalPosition(); }, [&t](glm::vec3 v) { t.SetLocalPosition(v); },
                                      punch, duration, vibrato, elasticity),
        duration, t);
}

// The punch is in degrees and is added to the local Euler angles, component by component, rather
// than composed as a rotation.
TweenHandle Tween::PunchRotation(Transform& t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return Make(std::make_unique<PunchPlugin>([&t] { return t.LocalEulerAngles(); },
                                              [&t](glm::vec3 v) { t.SetLocalEulerAngles(v); }, punch, duration, vibrato,
                                              elasticity),
                duration, t);
}

// The punch is an offset, not a factor: a punch of 0.2 on a scale of 1 peaks at 1.2.
TweenHandle Tween::PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return Make(
        std::make_unique<PunchPlugin>([&t] { return t.LocalScale(); }, [&t](glm::vec3 v) { t.SetLocalScale(v); }, punch,
                                      duration, vibrato, elasticity),
        duration, t);
}

// The point is copied and the direction is fixed at startup, so a transform that moves during the
// tween still ends with the rotation worked out at the beginning.
TweenHandle Tween::LookAt(Transform& t, const glm::vec3& point, float duration, AxisConstraint axis,
                          const glm::vec3& up) {
    return Make(std::make_unique<LookAtPlugin>(t, point, axis, up), duration, t);
}

// The result is the manager's own int, passed back unchanged, as it is for KillAll.
int Tween::Kill(std::string_view id, bool complete) {
    return TweenManager::Current().KillById(id, complete);
}

int Tween::KillAll(bool complete, const std::vector<std::string>& exceptIds) {
    return TweenManager::Current().KillAll(complete, exceptIds);
}

bool Tween::IsTweening(std::string_view id) {
    return TweenManager::Current().IsTweeningId(id);
}

void Tween::SetTweensCapacity(int tweeners, int sequences) {
    TweenManager::Current().SetCapacity(tweeners, sequences);
}

}  // namespace Platform
