#include "platform/scene/Component.hpp"

#include "platform/core/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"

namespace Platform {

Component::Component(const Component& other) : Object(other), _enabled(other._enabled) {}

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

const std::string& Component::Name() const {
    return _gameObject->Name();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyed && _gameObject && _gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_gameObject) _gameObject->GetEngine().NoteSceneChange();
    if (!_gameObject || !_gameObject->_inScene || !_gameObject->ActiveInHierarchy() || _destroyed) return;
    Engine& engine = _gameObject->GetEngine();
    if (enabled)
        engine.ActivateComponent(*this);
    else
        engine.DeactivateComponent(*this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    Engine& engine = _gameObject->GetEngine();
    if (!_gameObject->ActiveInHierarchy() || _destroyed) {
        Log::Error("Routine not started: '" + _gameObject->Name() + "' is inactive");
        return {};
    }
    return engine.Routines().Start(std::move(routine), _gameObject, this);
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    _gameObject->GetEngine().Routines().Stop(handle);
}

void Component::StopAllCoroutines() {
    _gameObject->GetEngine().Routines().StopStartedBy(_gameObject, this);
}

}  // namespace Platform
