#pragma once

#include "platform/animation/AnimatorPlayback.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class SceneNode;
class Transform;

// Plays an animation state machine on a model: the parts its clips name (paths below this
// object) are posed every frame from the playing state and the cross-fade into it, and the
// clips' events call functions of the AnimationEventReceiver components on this object. Driven
// by game time in Update, so a headless run with a seed poses and calls the same on the same
// frames.
//
// When it wakes it finds its parts and keeps their placement as the rest pose: a property no
// clip of the playing states moves stays at rest. A part that is missing is reported once and
// left out. Unknown parameter names are reported once per name and change nothing.
//
// Scene settings: "controller" (a controller file relative to the scene file, or the controller
// itself as an object), "speed" (a multiplier of every state, default 1), "enabled". A clone
// plays the same controller from its default state and binds its own parts.
class Animator final : public ComponentBase<Animator> {
public:
    // How a scene gives the controller: a file name or the controller itself.
    struct ControllerSource {
        static void Read(const SceneNode& node, std::shared_ptr<const AnimatorController>& out);
    };

    std::shared_ptr<const AnimatorController> controller;
    float speed = 1.0f;

    template <typename V>
    void Fields(V& v) {
        EnabledField(v);
        v("controller", controller, Required(), ControllerSource());
        v("speed", speed, NotNegative());
    }

    void SetController(std::shared_ptr<const AnimatorController> value);
    const AnimatorController* Controller() const { return controller.get(); }

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    // Jumps to a state without a cross-fade; false (and an error) for an unknown state.
    bool Play(std::string_view stateName);

    // Empty without a controller.
    const std::string& CurrentStateName() const;
    float NormalizedTime() const { return Playback() ? Playback()->NormalizedTime() : 0.0f; }
    bool IsInTransition() const { return Playback() && Playback()->IsInTransition(); }

    // Moves the machine on by this many seconds, poses the parts and calls the events passed
    // (Update does this with the frame's game time).
    void Advance(float seconds);

    void Awake() override;
    void Update() override;

private:
    // The playback of `controller`, made when first needed (a clone gets its own).
    AnimatorPlayback* Playback() const;
    void BindParts();
    int Parameter(std::string_view name, AnimatorParameterType type) const;
    void Dispatch(const std::string& function);

    mutable std::unique_ptr<AnimatorPlayback> _playback;
    std::vector<Ref<Transform>> _parts;
    std::vector<PartPose> _rest;
    std::vector<PartPose> _pose;
    std::vector<const AnimationEvent*> _events;
    bool _awake = false;
    mutable std::set<std::string, std::less<>> _reported;
};

}  // namespace Platform
