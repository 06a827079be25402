#pragma once

#include "platform/animation/AnimatorController.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

// The local placement of one model part.
struct PartPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// The running state of one model's state machine: parameter values, the playing state and the
// cross-fade into it. Plain data driven by Advance, so it behaves the same with or without a
// scene, and a run repeats exactly for the same sequence of calls and time steps.
//
// Each Advance first looks for a transition (only while no cross-fade runs: triggers set during
// one wait for it to end), then moves the clocks on and reports the events the playing state's
// clip passed. Events of the state being faded out are not reported.
class AnimatorPlayback {
public:
    explicit AnimatorPlayback(std::shared_ptr<const AnimatorController> controller);

    const AnimatorController& Controller() const { return *_controller; }
    const std::shared_ptr<const AnimatorController>& SharedController() const { return _controller; }

    void SetTrigger(int parameter);
    void ResetTrigger(int parameter);
    bool IsTriggerSet(int parameter) const;
    void SetFloat(int parameter, float value);
    float GetFloat(int parameter) const;

    // Jumps to a state at once, without a cross-fade (its events from the start are reported by
    // the next Advance).
    void Play(int state);

    // `events` receives the functions of the events passed, in order.
    void Advance(float seconds, std::vector<const AnimationEvent*>& events);
    // The blended pose of every part of the controller; parts a clip does not move keep `rest`.
    void Evaluate(const std::vector<PartPose>& rest, std::vector<PartPose>& out);

    int CurrentState() const { return _current; }
    // Passes played of the current state's clip (1.5 = halfway through the second loop).
    float NormalizedTime() const { return _time; }
    bool IsInTransition() const { return _previous >= 0; }
    int PreviousState() const { return _previous; }

private:
    bool TryStartTransition();
    void StartState(int state);
    float StateSpeed(int state) const;
    void SampleState(int state, float time, std::vector<PartPose>& pose) const;
    void CollectEvents(int state, float from, float to, std::vector<const AnimationEvent*>& events) const;

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<float> _values;  // floats, and 1 for a set trigger
    int _setTriggers = 0;        // how many triggers are set
    int _current = 0;
    float _time = 0.0f;
    bool _entered = false;  // the current state's first Advance has happened
    int _previous = -1;
    float _previousTime = 0.0f;
    float _fadeElapsed = 0.0f;
    float _fadeDuration = 0.0f;
    std::vector<PartPose> _scratch;
};

}  // namespace Platform
