#include "platform/animation/Animator.hpp"

#include "platform/animation/AnimationEventReceiver.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneFile.hpp"
#include "platform/scene/Transform.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace Platform {

Animator::Animator(const Animator& other) : ComponentBase<Animator>(other), speed(other.speed) {
    if (other._playback) _playback = std::make_unique<AnimatorPlayback>(other._playback->SharedController());
}

void Animator::Load(const SceneNode& node) {
    SetEnabled(node.GetBool("enabled", Enabled()));
    speed = node.GetFloat("speed", speed);
    if (speed < 0.0f) node.Child("speed").Fail("an animator's speed cannot be negative");
    const SceneNode controllerNode = node.Child("controller");
    std::shared_ptr<const AnimatorController> controller;
    try {
        if (controllerNode.Json().is_string()) {
            const std::filesystem::path base = std::filesystem::path(node.SourceName()).parent_path();
            controller = AnimatorController::LoadFile((base / controllerNode.AsString()).string());
        } else {
            controller = AnimatorController::Parse(controllerNode.Json(), "controller");
        }
    } catch (const AnimationDataError& error) {
        controllerNode.Fail(error.what());
    }
    SetController(std::move(controller));
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _playback = controller ? std::make_unique<AnimatorPlayback>(std::move(controller)) : nullptr;
    if (_awake) BindParts();
}

void Animator::Awake() {
    _awake = true;
    BindParts();
}

void Animator::BindParts() {
    _parts.clear();
    _rest.clear();
    if (!_playback) return;
    for (const AnimatorController::Part& part : _playback->Controller().parts) {
        Transform* transform = part.path.empty() ? &GetTransform() : GetTransform().Find(part.path);
        if (!transform && _reported.insert("part:" + part.path).second)
            Log::Warning("Animator on \"" + GetGameObject().Name() + "\": no part \"" + part.path + "\" to animate");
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

int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
    if (!_playback) return -1;
    const int index = _playback->Controller().FindParameter(name);
    if (index >= 0 && _playback->Controller().parameters[static_cast<size_t>(index)].type == type) return index;
    std::string key = "parameter:" + std::string(name);
    if (_reported.insert(key).second)
        Log::Warning("Animator on \"" + GetGameObject().Name() + "\": no " +
                     (type == AnimatorParameterType::Float ? "float" : "trigger") + " parameter \"" +
                     std::string(name) + "\"");
    return -1;
}

void Animator::SetTrigger(std::string_view name) {
    const int index = Parameter(name, AnimatorParameterType::Trigger);
    if (index >= 0) _playback->SetTrigger(index);
}

void Animator::ResetTrigger(std::string_view name) {
    const int index = Parameter(name, AnimatorParameterType::Trigger);
    if (index >= 0) _playback->ResetTrigger(index);
}

void Animator::SetFloat(std::string_view name, float value) {
    const int index = Parameter(name, AnimatorParameterType::Float);
    if (index >= 0) _playback->SetFloat(index, value);
}

float Animator::GetFloat(std::string_view name) const {
    const int index = Parameter(name, AnimatorParameterType::Float);
    return index >= 0 ? _playback->GetFloat(index) : 0.0f;
}

bool Animator::Play(std::string_view stateName) {
    const int state = _playback ? _playback->Controller().FindState(stateName) : -1;
    if (state < 0) {
        Log::Error("Animator on \"" + GetGameObject().Name() + "\": no state \"" + std::string(stateName) + "\"");
        return false;
    }
    _playback->Play(state);
    return true;
}

const std::string& Animator::CurrentStateName() const {
    static const std::string none;
    if (!_playback) return none;
    return _playback->Controller().states[static_cast<size_t>(_playback->CurrentState())].name;
}

void Animator::Advance(float seconds) {
    if (!_playback) return;
    _events.clear();
    _playback->Advance(seconds * speed, _events);
    _playback->Evaluate(_rest, _pose);
    const std::vector<AnimatorController::Part>& parts = _playback->Controller().parts;
    for (size_t i = 0; i < _parts.size(); ++i) {
        Transform* transform = _parts[i].Get();
        if (!transform) continue;
        if (parts[i].position) transform->SetLocalPosition(_pose[i].position);
        if (parts[i].rotation) transform->SetLocalRotation(_pose[i].rotation);
        if (parts[i].scale) transform->SetLocalScale(_pose[i].scale);
    }
    // Receivers may set triggers, play states or destroy the model: the events were collected
    // first, and a destroyed object stops the calls.
    const Ref<Animator> self(this);
    std::vector<const AnimationEvent*> events;
    events.swap(_events);
    for (const AnimationEvent* event : events) {
        if (!self) return;
        Dispatch(event->function);
    }
}

void Animator::Dispatch(const std::string& function) {
    bool received = false;
    for (AnimationEventReceiver* receiver : GetGameObject().GetComponents<AnimationEventReceiver>())
        received = receiver->ReceiveAnimationEvent(function) || received;
    if (!received && _reported.insert("event:" + function).second)
        Log::Warning("Animator on \"" + GetGameObject().Name() + "\": no component receives the event \"" + function +
                     "\"");
}

void Animator::Update() {
    Advance(static_cast<float>(GetGameObject().GetEngine().DeltaTime()));
}

}  // namespace Platform
