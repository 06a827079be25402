/*
 * Drives an animation state machine on a model's transforms. Waking or changing the controller
 * finds the parts and records their rest placement; each update then advances the playback,
 * evaluates a pose over that rest, writes the parts that changed and lastly calls the collected
 * events on the object's receivers. The part, rest and pose lists follow the index order of the
 * controller's part list. Names of parameters and states are looked up here and reach the playback
 * as indices.
 */
#include "platform/animation/Animator.hpp"

#include "platform/animation/AnimationEventReceiver.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"

namespace Platform {

// Drops the old playback, so the new controller starts afresh, and binds again, because part
// indices belong to one controller. Before Awake the binding is left to Awake.
void Animator::SetController(std::shared_ptr<const AnimatorController> value) {
    controller = std::move(value);
    _playback.reset();
    if (_awake) BindParts();
}

AnimatorPlayback* Animator::Playback() const {
    if (!controller) return nullptr;
    // Compares the controller pointers, so a playback made for another controller is replaced as
    // well.
    if (!_playback || _playback->SharedController() != controller)
        _playback = std::make_unique<AnimatorPlayback>(controller);
    return _playback.get();
}

void Animator::Awake() {
    _awake = true;
    BindParts();
}

void Animator::BindParts() {
    _parts.clear();
    _rest.clear();
    if (!controller) return;
    for (const AnimatorController::Part& part : controller->parts) {
        Transform* transform = part.path.empty() ? &GetTransform() : GetTransform().Find(part.path);
        if (!transform && _reported.insert("part:" + part.path).second)
            Log::Warning("Animator on \"" + GetGameObject().Name() + "\": no part \"" + part.path + "\" to animate");
        // A missing part still takes a slot, with a null reference and a default rest, so that the
        // indices stay in step with controller->parts.
        _parts.emplace_back(transform);
        PartPose rest;
        if (transform) {
            rest.position = transform->LocalPosition();
            rest.rotation = transform->LocalRotation();
            rest.scale = transform->LocalScale();
        }
        _rest.push_back(rest);
    }
}

// Gives the index only when name and type both match, else -1. An index of 0 or more proves that a
// controller is set, which is why the callers use Playback() without a null check.
int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
    if (!controller) return -1;
    const int index = controller->FindParameter(name);
    if (index >= 0 && controller->parameters[static_cast<size_t>(index)].type == type) return index;
    // The key leaves out the type: a name reported as a missing float is not reported again as a
    // missing trigger.
    std::string key = "parameter:" + std::string(name);
    if (_reported.insert(key).second)
        Log::Warning("Animator on \"" + GetGameObject().Name() + "\": no " +
                     (type == AnimatorParameterType::Float ? "float" : "trigger") + " parameter \"" +
                     std::string(name) + "\"");
    return -1;
}

void Animator::SetTrigger(std::string_view name) {
    const int index = Parameter(name, AnimatorParameterType::Trigger);
    if (index >= 0) Playback()->SetTrigger(index);
}

void Animator::ResetTrigger(std::string_view name) {
    const int index = Parameter(name, AnimatorParameterType::Trigger);
    if (index >= 0) Playback()->ResetTrigger(index);
}

void Animator::SetFloat(std::string_view name, float value) {
    const int index = Parameter(name, AnimatorParameterType::Float);
    if (index >= 0) Playback()->SetFloat(index, value);
}

float Animator::GetFloat(std::string_view name) const {
    const int index = Parameter(name, AnimatorParameterType::Float);
    return index >= 0 ? Playback()->GetFloat(index) : 0.0f;
}

bool Animator::Play(std::string_view stateName) {
    const int state = controller ? controller->FindState(stateName) : -1;
    // Having no controller counts as an unknown state too. Unlike the parameter warnings, this
    // error is logged on every failed call.
    if (state < 0) {
        Log::Error("Animator on \"" + GetGameObject().Name() + "\": no state \"" + std::string(stateName) + "\"");
        return false;
    }
    Playback()->Play(state);
    return true;
}

const std::string& Animator::CurrentStateName() const {
    static const std::string none;
    // Playback() has to run first, since it creates or renews the _playback that is read below.
    if (!Playback()) return none;
    return controller->states[static_cast<size_t>(_playback->CurrentState())].name;
}

void Animator::Advance(float seconds) {
    AnimatorPlayback* playback = Playback();
    if (!playback) return;
    _events.clear();
    // With a speed of 2, a frame of 0.02 seconds moves the machine on by 0.04.
    playback->Advance(seconds * speed, _events);
    playback->Evaluate(_rest, _pose);
    const std::vector<AnimatorController::Part>& parts = controller->parts;
    for (size_t i = 0; i < _parts.size(); ++i) {
        Transform* transform = _parts[i].Get();
        if (!transform) continue;
        // A part a clip holds still is not written: a write makes its whole subtree derive its world
        // placement again on the next read.
        if (parts[i].position && transform->LocalPosition() != _pose[i].position)
            transform->SetLocalPosition(_pose[i].position);
        if (parts[i].rotation && transform->LocalRotation() != _pose[i].rotation)
            transform->SetLocalRotation(_pose[i].rotation);
        if (parts[i].scale && transform->LocalScale() != _pose[i].scale) transform->SetLocalScale(_pose[i].scale);
    }
    if (_events.empty()) return;
    // Receivers may set triggers, play states or destroy the model: the events were collected
    // first, and a destroyed object stops the calls. The list goes back afterwards, so that its
    // room serves the next frames.
    const Ref<Animator> self(this);
    std::vector<const AnimationEvent*> events;
    events.swap(_events);
    for (const AnimationEvent* event : events) {
        if (!self) return;
        Dispatch(event->function);
    }
    if (self && _events.empty()) {
        events.clear();
        _events.swap(events);
    }
}

void Animator::Dispatch(const std::string& function) {
    // The receivers as they are now: a receiver may add or remove components. The list's room is
    // kept between calls; a call made from inside a receiver finds the pool empty and uses its own.
    static thread_local std::vector<AnimationEventReceiver*> pool;
    std::vector<AnimationEventReceiver*> receivers;
    receivers.swap(pool);
    GetGameObject().GetComponents(receivers);
    bool received = false;
    // The call stands left of the ||, so the remaining receivers are still called after one has
    // answered yes.
    for (AnimationEventReceiver* receiver : receivers) received = receiver->ReceiveAnimationEvent(function) || received;
    // A nested call may have left its own list in the pool already; then this one is simply freed.
    if (pool.empty()) pool.swap(receivers);
    if (!received && _reported.insert("event:" + function).second)
        Log::Warning("Animator on \"" + GetGameObject().Name() + "\": no component receives the event \"" + function +
                     "\"");
}

void Animator::Update() {
    Advance(static_cast<float>(GetGameObject().GetEngine().DeltaTime()));
}

}  // namespace Platform
