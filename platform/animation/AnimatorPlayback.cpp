/*
 * Runs one model's state machine against a shared, read-only controller. Setters change parameter
 * values, Advance takes at most one transition, moves the clocks and collects events, and Evaluate
 * turns those clocks into a pose without moving them. State times count passes of the clip, while
 * fades count seconds. A `_previous` of 0 or more marks a running fade, and both Advance and
 * Evaluate branch on it.
 */
#include "platform/animation/AnimatorPlayback.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Platform {
namespace {

// A frame longer than this many passes of a clip reports only its last passes' events: a stall
// must not flood the receivers.
constexpr int MaxPassesPerAdvance = 64;

}  // namespace

// `_values` runs parallel to the controller's parameters, so one index serves both. Triggers start
// at 0 whatever their default value, which agrees with `_setTriggers` starting at 0.
AnimatorPlayback::AnimatorPlayback(std::shared_ptr<const AnimatorController> controller)
    : _controller(std::move(controller)) {
    assert(_controller && !_controller->states.empty() && "a playback needs a controller with states");
    for (const AnimatorParameter& parameter : _controller->parameters)
        _values.push_back(parameter.type == AnimatorParameterType::Float ? parameter.defaultValue : 0.0f);
    StartState(_controller->defaultState);
}

// Only a change from 0 to 1 raises `_setTriggers`, so setting a trigger twice counts once and a
// single reset brings the count back. TryStartTransition relies on this count to skip its scan.
void AnimatorPlayback::SetTrigger(int parameter) {
    if (parameter < 0 || parameter >= static_cast<int>(_values.size())) return;
    if (_controller->parameters[static_cast<size_t>(parameter)].type != AnimatorParameterType::Trigger) return;
    float& value = _values[static_cast<size_t>(parameter)];
    if (value == 0.0f) ++_setTriggers;
    value = 1.0f;
}

void AnimatorPlayback::ResetTrigger(int parameter) {
    if (parameter < 0 || parameter >= static_cast<int>(_values.size())) return;
    if (_controller->parameters[static_cast<size_t>(parameter)].type != AnimatorParameterType::Trigger) return;
    float& value = _values[static_cast<size_t>(parameter)];
    if (value != 0.0f) --_setTriggers;
    value = 0.0f;
}

bool AnimatorPlayback::IsTriggerSet(int parameter) const {
    return parameter >= 0 && parameter < static_cast<int>(_values.size()) &&
           _values[static_cast<size_t>(parameter)] != 0.0f;
}

void AnimatorPlayback::SetFloat(int parameter, float value) {
    if (parameter < 0 || parameter >= static_cast<int>(_values.size())) return;
    if (_controller->parameters[static_cast<size_t>(parameter)].type != AnimatorParameterType::Float) return;
    _values[static_cast<size_t>(parameter)] = value;
}

float AnimatorPlayback::GetFloat(int parameter) const {
    return parameter >= 0 && parameter < static_cast<int>(_values.size()) ? _values[static_cast<size_t>(parameter)]
                                                                          : 0.0f;
}

// Drops any running fade but leaves parameters and set triggers as they are, so the next Advance
// can already act on a waiting trigger.
void AnimatorPlayback::Play(int state) {
    if (state < 0 || state >= static_cast<int>(_controller->states.size())) return;
    _previous = -1;
    StartState(state);
}

// Clearing `_entered` makes the next Advance collect from -1 instead of 0, which lets events at
// time 0 through.
void AnimatorPlayback::StartState(int state) {
    _current = state;
    _time = 0.0f;
    _entered = false;
}

// A speed of 1.5 with a parameter value of 2 gives 3. Negative results become 0, so a state
// freezes rather than running backwards and its time never decreases.
float AnimatorPlayback::StateSpeed(int state) const {
    const AnimatorStateInfo& info = _controller->states[static_cast<size_t>(state)];
    float speed = info.speed;
    if (info.speedParameter >= 0) speed *= _values[static_cast<size_t>(info.speedParameter)];
    return std::max(speed, 0.0f);
}

// The first usable transition in list order wins, so the order of the controller's list is the
// priority. Returns false when the current state plays on.
bool AnimatorPlayback::TryStartTransition() {
    if (_setTriggers == 0 && !_controller->states[static_cast<size_t>(_current)].hasExitTime) return false;
    for (const AnimatorTransition& transition : _controller->transitions) {
        if (transition.from >= 0 && transition.from != _current) continue;
        if (transition.trigger >= 0 && !IsTriggerSet(transition.trigger)) continue;
        // An exit time of 1.5 holds the transition back while `_time` is 1.4. The trigger is not
        // yet consumed here, so it stays set and is tried again on later calls.
        if (transition.exitTime >= 0.0f && _time < transition.exitTime) continue;
        if (transition.trigger >= 0) ResetTrigger(transition.trigger);
        // The trigger is already spent at this point, but the scan goes on, so a later transition
        // may still be taken in the same call.
        if (transition.to == _current && !transition.canTransitionToSelf) continue;
        if (transition.duration > 0.0f) {
            // Save the outgoing state and its clock before StartState overwrites `_current` and
            // `_time`; the fade continues from that pose.
            _previous = _current;
            _previousTime = _time;
            _fadeElapsed = 0.0f;
            _fadeDuration = transition.duration;
        } else {
            _previous = -1;
        }
        StartState(transition.to);
        return true;
    }
    return false;
}

void AnimatorPlayback::Advance(float seconds, std::vector<const AnimationEvent*>& events) {
    if (_previous < 0) TryStartTransition();
    seconds = std::max(seconds, 0.0f);

    const AnimationClip& clip =
        _controller->clips[static_cast<size_t>(_controller->states[static_cast<size_t>(_current)].clip)];
    // With -1 as the lower bound, even a first step of zero seconds reports events at time 0.
    // Later steps start from the old time, so those events are not repeated.
    const float before = _entered ? _time : -1.0f;
    // Dividing by the clip length turns seconds into passes: 0.5 s at speed 1 on a 2 s clip adds
    // 0.25.
    _time += seconds * StateSpeed(_current) / clip.length;
    CollectEvents(_current, before, _time, events);
    _entered = true;

    if (_previous >= 0) {
        const AnimationClip& previousClip =
            _controller->clips[static_cast<size_t>(_controller->states[static_cast<size_t>(_previous)].clip)];
        _previousTime += seconds * StateSpeed(_previous) / previousClip.length;
        // A fade started by this same call also receives the full step, so a 0.1 s fade ends at
        // once on a 0.2 s step.
        _fadeElapsed += seconds;
        if (_fadeElapsed >= _fadeDuration) _previous = -1;
    }
}

// Events in (from, to] of the state's passes; from < 0 means the state has just begun, so events
// at its very start are included. A state that plays once reports its first pass only.
void AnimatorPlayback::CollectEvents(int state, float from, float to,
                                     std::vector<const AnimationEvent*>& events) const {
    const AnimatorStateInfo& info = _controller->states[static_cast<size_t>(state)];
    const AnimationClip& clip = _controller->clips[static_cast<size_t>(info.clip)];
    if (clip.events.empty() || to <= from) return;
    if (!info.loop) {
        // Event times are compared without a pass offset, so once the clock is beyond them they
        // cannot match again.
        for (const AnimationEvent& event : clip.events)
            if (event.time > from && event.time <= to) events.push_back(&event);
        return;
    }
    int firstPass = std::max(0, static_cast<int>(std::floor(from)));
    const int lastPass = static_cast<int>(std::floor(to));
    // For `to` = 200.3 the last pass is 200 and the first is at least 137, which makes 64 passes.
    firstPass = std::max(firstPass, lastPass - MaxPassesPerAdvance + 1);
    for (int pass = firstPass; pass <= lastPass; ++pass)
        for (const AnimationEvent& event : clip.events) {
            // Going from 0.9 to 1.2, an event at 0.1 lands on 0.1 in pass 0 and is skipped, then
            // on 1.1 in pass 1 and is reported.
            const float at = static_cast<float>(pass) + event.time;
            if (at > from && at <= to) events.push_back(&event);
        }
}

// Writes only the properties the clip's tracks are bound to, so `pose` must arrive filled with the
// rest pose and be large enough for every bound part index.
void AnimatorPlayback::SampleState(int state, float time, std::vector<PartPose>& pose) const {
    const AnimatorStateInfo& info = _controller->states[static_cast<size_t>(state)];
    const AnimationClip& clip = _controller->clips[static_cast<size_t>(info.clip)];
    // A time of 2.25 becomes 0.25 for a looping state and 1 for one that plays once, which holds
    // its last frame.
    const float t = info.loop ? time - std::floor(time) : std::min(std::max(time, 0.0f), 1.0f);
    const std::vector<AnimatorTrackBinding>& bindings = _controller->bindings[static_cast<size_t>(info.clip)];
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        PartPose& part = pose[static_cast<size_t>(bindings[i].part)];
        switch (bindings[i].property) {
            case AnimationProperty::Position:
                part.position = clip.tracks[i].SampleVector(t);
                break;
            case AnimationProperty::Rotation:
                part.rotation = clip.tracks[i].SampleRotation(t);
                break;
            case AnimationProperty::Scale:
                part.scale = clip.tracks[i].SampleVector(t);
                break;
        }
    }
}

void AnimatorPlayback::Evaluate(const std::vector<PartPose>& rest, std::vector<PartPose>& out) {
    out = rest;
    SampleState(_current, std::max(_time, 0.0f), out);
    if (_previous < 0) return;
    // Both poses start from `rest`, so a part moved by only one of the two clips blends to or from
    // its rest placement.
    _scratch = rest;
    SampleState(_previous, _previousTime, _scratch);
    // The weight belongs to the new state: 0.05 s into a 0.2 s fade gives 0.25, a quarter new and
    // three quarters old.
    const float weight = _fadeDuration > 0.0f ? std::min(_fadeElapsed / _fadeDuration, 1.0f) : 1.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        out[i].position = glm::mix(_scratch[i].position, out[i].position, weight);
        out[i].rotation = BlendRotation(_scratch[i].rotation, out[i].rotation, weight);
        out[i].scale = glm::mix(_scratch[i].scale, out[i].scale, weight);
    }
}

}  // namespace Platform
